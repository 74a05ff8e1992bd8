#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lchp {

// The value of the decimal number the text begins with, 0 when it begins with none. Grammar:
// blanks (space, tab), an optional sign, digits with an optional decimal separator, '.' or ','
// (at least one digit), an optional exponent (e or E, optional sign, digits); whatever follows is
// ignored: "8,2" is 8.2, "1,5e3" 1500, and "1.000,5" 1, for there are no thousands separators.
// The process locale plays no part. "nan", "inf" and hexadecimal forms read as 0, and so does a
// number beyond the double range: only finite values come out. Too small a number reads as 0 or
// a denormal.
double ReadLeadingNumber(std::string_view text);

// How many characters of text ReadLeadingNumber reads: the blanks, the sign and the number it
// begins with; 0 when it begins with no number (blanks and a sign alone are not read either).
// What follows is what the reader ignores: "1k" reads 1 character, "8,2 nF" 3.
std::size_t LeadingNumberLength(std::string_view text);

// The shortest text that reads back to the same double ("5000", "9.952229299363057e-06").
// Infinities and NaN, which a design can reach by overflow, read "infinito", "-infinito" and
// "indefinito".
std::string NumberToText(double value);

} // namespace lchp
