#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lchp {

// points frequencies (Hz) from low to high, both ends included, evenly spaced on a linear axis or
// in constant ratio on a logarithmic one. Empty when points < 2, when an end is not finite, when
// low >= high, or on a logarithmic axis when low <= 0.
std::vector<double> FrequencyGrid(double low, double high, int points, bool logarithmic);

// Labelled ticks of a logarithmic axis, at most maxLabels (at least 2) of them between low and
// high: the densest of 1 to 9 times the powers of ten, 1, 2 and 5 times them, the powers alone and
// every k-th power that keeps to maxLabels, from the power of ten at or below low to the one at or
// above high. A view narrower than a decade in which fewer than 3 of those fall (2,6 to
// 4,6 MHz) gets evenly spaced round values instead when more of them fall in it, 1, 2 or 5 times
// a power of ten apart, one beyond each end included where it is above 0. Every tick is above 0.
// Empty for a range a logarithmic axis cannot show (low <= 0, non-finite, low >= high).
std::vector<double> LogTicks(double low, double high, int maxLabels = 8);

// Unlabelled ticks between them: 1 to 9 times each power of ten over up to eight decades, none
// beyond. Empty where LogTicks is.
std::vector<double> LogSubTicks(double low, double high);

// An axis label: value with an SI prefix and unit, at most 4 significant digits and no trailing
// zeros, decimal comma, U+2212 for a minus sign: 1.5e6, "Hz" -> "1,5 MHz"; 1e5 -> "100 kHz";
// 2.5e-7, "s" -> "250 ns"; 0 -> "0 Hz"; -2e6 -> "−2 MHz". A non-finite value gives its word
// ("infinito", "indefinito") alone.
std::string SiTickLabel(double value, std::string_view unit);

} // namespace lchp
