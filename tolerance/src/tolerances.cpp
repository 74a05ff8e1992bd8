#include "tolerance/tolerances.h"

#include "tolerance/trial_stream.h"

#include <cmath>

namespace lchp {

namespace {

constexpr double kNormalCut = 3;

bool SoundPercent(double percent) {
    return std::isfinite(percent) && percent >= 0 && percent < 100;
}

// A relative deviation in [-1, 1] of the distribution, before the tolerance scales it.
double DrawDeviation(TrialStream& stream, Distribution distribution) {
    if (distribution == Distribution::Uniform) {
        return 2 * stream.NextUniform() - 1;
    }
    for (;;) {
        const double z = stream.NextNormal();
        if (std::abs(z) <= kNormalCut) {
            return z / kNormalCut;
        }
    }
}

} // namespace

double TolerancePercentFor(ElementKind kind, const Tolerances& tolerances) {
    return kind == ElementKind::Inductor ? tolerances.inductorPercent : tolerances.capacitorPercent;
}

std::optional<std::string> TolerancesProblem(const Tolerances& tolerances) {
    constexpr const char* kRule = " deve essere un numero da 0 a meno di 100 %.";
    if (!SoundPercent(tolerances.inductorPercent)) {
        return std::string("La tolleranza degli induttori") + kRule;
    }
    if (!SoundPercent(tolerances.capacitorPercent)) {
        return std::string("La tolleranza dei condensatori") + kRule;
    }
    return std::nullopt;
}

void DrawTrialNetwork(const LadderNetwork& nominal, const Tolerances& tolerances,
                      std::uint64_t seed, std::uint64_t trial, LadderNetwork& drawn) {
    drawn = nominal;
    TrialStream stream(seed, trial);
    for (LadderElement& element : drawn.elements) {
        const double t = TolerancePercentFor(element.kind, tolerances) / 100;
        const double deviation = DrawDeviation(stream, tolerances.distribution);
        element.value = element.value * (1 + t * deviation);
    }
}

} // namespace lchp
