#include "analysis/si_text.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"

#include <cmath>

namespace lchp {

std::string SiText(double value, std::string_view unit) {
    std::string text = EngineeringText(value, unit);
    if (std::isfinite(value) && text.starts_with('-')) {
        text.replace(0, 1, kMinusSign);
    }
    return text;
}

} // namespace lchp
