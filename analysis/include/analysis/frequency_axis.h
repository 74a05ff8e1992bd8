#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lchp {

// points frequencies (Hz) from low to high, both ends included, evenly spaced on a linear axis or
// in constant ratio on a logarithmic one. Empty when points < 2, when an end is not finite, when
// low >= high, or on a logarithmic axis when low <= 0.
std::vector<double> FrequencyGrid(double low, double high, int points, bool logarithmic);

// Labelled ticks of a logarithmic axis from the power of ten at or below low to the one at or
// above high: 1, 2 and 5 times the powers of ten over up to three decades, the powers of ten over
// up to twelve, every k-th power (k a multiple of whole decades) beyond. Empty for a range a
// logarithmic axis cannot show (low <= 0, non-finite, low >= high).
std::vector<double> LogTicks(double low, double high);

// Unlabelled ticks between them: 1 to 9 times each power of ten over up to eight decades, none
// beyond. Empty where LogTicks is.
std::vector<double> LogSubTicks(double low, double high);

// An axis label: value with an SI prefix and unit, at most 4 significant digits and no trailing
// zeros, decimal comma: 1.5e6, "Hz" -> "1,5 MHz"; 1e5 -> "100 kHz"; 2.5e-7, "s" -> "250 ns";
// 0 -> "0 Hz". A non-finite value gives its word ("infinito", "indefinito") alone.
std::string SiTickLabel(double value, std::string_view unit);

} // namespace lchp
