#include "window/value_tooltip.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"
#include "filter/number_text.h"

namespace lchp {

namespace {

std::string StandardLine(std::string_view series, const StandardValue& standard,
                         std::string_view unit) {
    const std::string deviation = FixedText(standard.deviationPercent, 1, kMinusSign);
    const bool positive = standard.deviationPercent > 0 && deviation != "0,0";
    return std::string(series) + ": " + EngineeringText(standard.value, unit) + " (" +
           (positive ? "+" : "") + deviation + " %)";
}

std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// Whether a number the reader matched has a nonzero digit before its exponent: read as 0, it
// was beyond the range of a double.
bool HasNonzeroMantissa(std::string_view number) {
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    return mantissa.find_first_of("123456789") != std::string_view::npos;
}

} // namespace

std::string InputTooltip(std::string_view text) {
    if (text.empty()) {
        return "Vuoto: letto come 0";
    }
    const std::size_t length = LeadingNumberLength(text);
    const double value = ReadLeadingNumber(text);
    std::string tooltip = Quoted(text) + " letto come " + ShortestText(value);
    if (length == 0) {
        return tooltip + ": nessun numero all'inizio, " + Quoted(text) + " ignorato";
    }
    std::string notes;
    if (value == 0 && HasNonzeroMantissa(text.substr(0, length))) {
        notes = "numero fuori dall'intervallo rappresentabile";
    }
    if (length < text.size()) {
        notes += (notes.empty() ? "" : ", ") + Quoted(text.substr(length)) + " ignorato";
    }
    return notes.empty() ? tooltip : tooltip + ": " + notes;
}

std::string ValueTooltip(std::string_view name, double value, std::string_view unit) {
    std::string text = std::string(name) + " = " + EngineeringText(value, unit);
    const auto e12 = NearestStandard(value, ESeries::E12);
    const auto e24 = NearestStandard(value, ESeries::E24);
    if (e12 && e24) {
        text += '\n';
        text += StandardLine("E12", *e12, unit);
        text += '\n';
        text += StandardLine("E24", *e24, unit);
    }
    return text;
}

} // namespace lchp
