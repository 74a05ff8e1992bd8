#include "touchstone/ladder_touchstone.h"

namespace lchp {

ExportText LadderTouchstone(const LadderNetwork& network, std::span<const double> frequencies,
                            TouchstoneFormat format, std::string_view title) {
    if (const auto problem = NetworkProblem(network)) {
        return Refused(*problem + " Nessun file è stato scritto.");
    }
    TwoPortData data{network.sourceR, network.loadR, {}};
    data.points.reserve(frequencies.size());
    for (const double f : frequencies) {
        data.points.push_back({f, ScatteringAt(network, f)});
    }
    return TouchstoneText(data, format, title);
}

} // namespace lchp
