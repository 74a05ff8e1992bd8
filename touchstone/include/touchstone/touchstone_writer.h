#pragma once

#include "filter/export_text.h"
#include "filter/ladder_network.h"

#include <string_view>
#include <vector>

namespace lchp {

// How each complex S-parameter is written: real and imaginary part ("RI"), magnitude and angle in
// degrees ("MA"), or 20 log10 of the magnitude and angle in degrees ("DB").
enum class TouchstoneFormat { RealImaginary, MagnitudeAngle, DecibelAngle };

// The S-parameters of a two-port at one frequency.
struct TouchstonePoint {
    double f; // Hz
    Scattering s;
};

// A two-port's S-parameters over frequency, with the reference resistance of each port.
struct TwoPortData {
    double referenceR1; // port 1, ohm
    double referenceR2; // port 2, ohm
    std::vector<TouchstonePoint> points;
};

// The .s2p file of the data: comment lines with the title first (bytes outside printable ASCII
// become '?', as the format allows ASCII only), then, when both references are equal, version 1
// ("# Hz S RI R 50", rows f S11 S21 S12 S22); otherwise version 2 ("[Version] 2.0", the option
// line, "[Number of Ports] 2", "[Two-Port Data Order] 12_21", "[Number of Frequencies]",
// "[Reference]" R1 R2, "[Network Data]", rows f S11 S12 S21 S22, "[End]"). Frequencies in Hz;
// every number is the shortest text that reads back to the same double, so a reader gets the very
// doubles given ("MA" and "DB" the ones computed from them). A reason instead of a file when there
// is no point, a frequency is negative, not finite or not above the one before, a reference is not
// finite and above 0, or a written number would not be finite (a non-finite S-parameter, a zero
// magnitude in "DB"): a file never holds NaN or infinity.
ExportText TouchstoneText(const TwoPortData& data, TouchstoneFormat format, std::string_view title);

} // namespace lchp
