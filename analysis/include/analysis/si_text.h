#pragma once

#include <string>
#include <string_view>

namespace lchp {

// EngineeringText for the analysis' texts: the same digits, prefix and unit, with U+2212 as the
// minus sign of a negative finite value, as the panels write it: -2e6, "Hz" -> "−2,000 MHz".
std::string SiText(double value, std::string_view unit);

} // namespace lchp
