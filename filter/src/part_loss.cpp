#include "filter/part_loss.h"

#include <numbers>

namespace lchp {

LossResistance LossResistanceAt(bool inductor, double value, const PartLoss& loss, double omega) {
    if (loss.q == kIdealQ) {
        return {loss.seriesR, 0};
    }
    const bool constantQ = loss.qLaw == QLaw::ConstantQ;
    const double at = constantQ ? omega : 2 * std::numbers::pi * loss.qFrequencyHz;
    const double fromQ = inductor ? at * value / loss.q : 1 / (at * value * loss.q);
    double perOmega = 0;
    if (constantQ) {
        perOmega = inductor ? value / loss.q : -fromQ / omega;
    }
    return {loss.seriesR + fromQ, perOmega};
}

} // namespace lchp
