#pragma once

#include "touchstone/touchstone_writer.h"

#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// What reading a Touchstone file gives: the two-port's data, or why the file cannot be used.
struct TouchstoneReading {
    std::optional<TwoPortData> data; // frequencies in Hz, strictly ascending, every number finite
    std::string problem;             // one Italian sentence, naming the line, when data is empty
};

// The S-parameters of a two-port from the text of a Touchstone file, version 1 or 2 (2.0, 2.1).
// Understood: comments ('!' to the end of the line), the option line ("# Hz S RI R 50": unit Hz,
// kHz, MHz or GHz, parameter S, format RI, MA or DB, the reference resistance; any order, any
// case, the defaults GHz, MA, R 50 for what it leaves out), and in version 2 [Version],
// [Number of Ports], [Two-Port Data Order], [Number of Frequencies], [Reference] (on one line or
// more), [Matrix Format] (Full; Lower and Upper for a reciprocal two-port), [Network Data],
// [Noise Data], [Begin Information] ... [End Information] and [End]. Version 1 rows are
// "f S11 S21 S12 S22" on one line each; version 2 rows follow [Two-Port Data Order] and may go on
// over several lines, each frequency starting a new line. Noise data is skipped. Line ends LF or
// CRLF. The reading never depends on the process locale.
// fileName is used for its extension only: ".s1p", ".s3p" ... (a port count other than 2) are
// refused at once; any other name goes by the content.
// Refused, with the line named: a missing or unknown option, parameters other than S, a row with
// the wrong count of numbers (with a word on 1-port and multi-port files), a field that is not a
// finite decimal number, a negative frequency or one not above the one before, a reference not
// above 0, a port count other than 2, a missing [End] or a frequency count other than declared,
// bytes outside printable ASCII outside comments, no data at all.
TouchstoneReading ReadTouchstone(std::string_view text, std::string_view fileName);

} // namespace lchp
