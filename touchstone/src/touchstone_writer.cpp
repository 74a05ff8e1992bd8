#include "touchstone/touchstone_writer.h"

#include "filter/number_text.h"

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <string>

namespace lchp {

namespace {

constexpr std::string_view kDefaultTitle = "LC high-pass ladder";

// The four parameters in the order a row holds them, with their names for a reason.
struct Entry {
    const char* name;
    std::complex<double> Scattering::*member;
};
constexpr std::array<Entry, 4> kOrderVersion1{{{"S11", &Scattering::s11},
                                               {"S21", &Scattering::s21},
                                               {"S12", &Scattering::s12},
                                               {"S22", &Scattering::s22}}};
constexpr std::array<Entry, 4> kOrderVersion2{{{"S11", &Scattering::s11},
                                               {"S12", &Scattering::s12},
                                               {"S21", &Scattering::s21},
                                               {"S22", &Scattering::s22}}};

std::string_view FormatName(TouchstoneFormat format) {
    switch (format) {
    case TouchstoneFormat::MagnitudeAngle:
        return "MA";
    case TouchstoneFormat::DecibelAngle:
        return "DB";
    case TouchstoneFormat::RealImaginary:
        break;
    }
    return "RI";
}

bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// One comment line; a UTF-8 sequence or a control character becomes one '?'.
std::string CommentLine(std::string_view title) {
    std::string line = "! ";
    bool printed = false;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xC0) {
            continue; // continuation of a sequence already marked
        }
        const bool plain = byte >= 0x20 && byte < 0x7F;
        line += plain ? c : '?';
        printed = printed || (plain && c != ' ');
    }
    return printed ? line + "\n" : "! " + std::string(kDefaultTitle) + "\n";
}

std::string FrequencyText(double f) {
    return NumberToText(f) + " Hz";
}

// The two numbers of one parameter in the format; nullopt where one would not be finite.
std::optional<std::array<double, 2>> Pair(std::complex<double> s, TouchstoneFormat format) {
    if (!std::isfinite(s.real()) || !std::isfinite(s.imag())) {
        return std::nullopt;
    }
    if (format == TouchstoneFormat::RealImaginary) {
        return std::array{s.real(), s.imag()};
    }
    const double magnitude = std::abs(s);
    const double degrees = std::arg(s) * 180 / std::numbers::pi;
    const double first =
        format == TouchstoneFormat::DecibelAngle ? 20 * std::log10(magnitude) : magnitude;
    if (!std::isfinite(first)) {
        return std::nullopt;
    }
    return std::array{first, degrees};
}

std::string UnwritableReason(const char* name, double f, TouchstoneFormat format) {
    std::string reason = std::string(name) + " a " + FrequencyText(f) + " ";
    reason += format == TouchstoneFormat::DecibelAngle
                  ? "è nullo o non finito e non si scrive in dB: scegliere il formato RI o MA."
                  : "non è un numero finito.";
    return reason + " Nessun file è stato scritto.";
}

std::optional<std::string> DataProblem(const TwoPortData& data) {
    if (!PositiveFinite(data.referenceR1) || !PositiveFinite(data.referenceR2)) {
        const int port = PositiveFinite(data.referenceR1) ? 2 : 1;
        return "La resistenza di riferimento della porta " + std::to_string(port) +
               " deve essere un numero finito maggiore di zero. Nessun file è stato scritto.";
    }
    if (data.points.empty()) {
        return std::string("Nessuna frequenza da scrivere. Nessun file è stato scritto.");
    }
    double previous = -1;
    for (const TouchstonePoint& point : data.points) {
        if (!std::isfinite(point.f) || point.f < 0) {
            return "Le frequenze devono essere numeri finiti non negativi (" +
                   NumberToText(point.f) + "). Nessun file è stato scritto.";
        }
        if (point.f <= previous) {
            return "Le frequenze devono crescere: " + FrequencyText(point.f) + " segue " +
                   FrequencyText(previous) + ". Nessun file è stato scritto.";
        }
        previous = point.f;
    }
    return std::nullopt;
}

std::string Header(const TwoPortData& data, TouchstoneFormat format, bool version2) {
    std::string option =
        "# Hz S " + std::string(FormatName(format)) + " R " + NumberToText(data.referenceR1) + "\n";
    if (!version2) {
        return option;
    }
    return "[Version] 2.0\n" + option +
           "[Number of Ports] 2\n"
           "[Two-Port Data Order] 12_21\n"
           "[Number of Frequencies] " +
           std::to_string(data.points.size()) + "\n[Reference] " + NumberToText(data.referenceR1) +
           " " + NumberToText(data.referenceR2) + "\n[Network Data]\n";
}

} // namespace

ExportText TouchstoneText(const TwoPortData& data, TouchstoneFormat format,
                          std::string_view title) {
    if (const auto problem = DataProblem(data)) {
        return Refused(*problem);
    }
    const bool version2 = data.referenceR1 != data.referenceR2;
    const auto& order = version2 ? kOrderVersion2 : kOrderVersion1;
    std::string text = CommentLine(title) + Header(data, format, version2);
    for (const TouchstonePoint& point : data.points) {
        text += NumberToText(point.f);
        for (const Entry& entry : order) {
            const auto pair = Pair(point.s.*entry.member, format);
            if (!pair) {
                return Refused(UnwritableReason(entry.name, point.f, format));
            }
            text.append(" ").append(NumberToText((*pair)[0]));
            text.append(" ").append(NumberToText((*pair)[1]));
        }
        text += "\n";
    }
    if (version2) {
        text += "[End]\n";
    }
    return Exported(std::move(text));
}

} // namespace lchp
