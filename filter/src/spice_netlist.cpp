#include "filter/spice_netlist.h"

#include <charconv>
#include <cmath>

namespace lchp {

namespace {

constexpr int kMaxPoints = 1000000;
constexpr std::string_view kDefaultTitle = "LC high-pass ladder";

// Subnormal values are refused too: a simulator may read them back as 0.
bool PositiveFinite(double value) {
    return std::isnormal(value) && value > 0;
}

bool SoundLadder(const Ladder& ladder) {
    return (ladder.cells == 1 || ladder.cells == 2) && PositiveFinite(ladder.R) &&
           PositiveFinite(ladder.L) && PositiveFinite(ladder.C) && PositiveFinite(ladder.L / 2);
}

bool SoundAnalysis(const AcAnalysis& analysis) {
    return PositiveFinite(analysis.fStart) && PositiveFinite(analysis.fStop) &&
           analysis.fStart < analysis.fStop && analysis.points >= 1 &&
           analysis.points <= kMaxPoints;
}

// The shortest text that reads back to the same double; callers pass finite values only.
std::string Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

// The first line of a netlist is its title: one line, no control characters.
std::string TitleLine(std::string_view title) {
    std::string line;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        line += (byte < 0x20 || byte == 0x7f) ? ' ' : c;
    }
    if (line.find_first_not_of(' ') == std::string::npos) {
        return std::string(kDefaultTitle);
    }
    // ngspice takes a first line beginning "*ng_script" for a script, and warns at a directive:
    // a leading blank keeps such a title a title.
    if (line.front() == '*' || line.front() == '.') {
        return " " + line;
    }
    return line;
}

std::string Element(std::string_view name, std::string_view from, std::string_view to,
                    double value) {
    std::string line(name);
    line.append(" ").append(from).append(" ").append(to).append(" ").append(Number(value));
    return line + "\n";
}

std::string Circuit(const Ladder& ladder) {
    std::string text = "V1 " + std::string(kSpiceSourceNode) + " 0 DC 0 AC 1\n";
    text += Element("RS", kSpiceSourceNode, "n1", ladder.R);
    text += Element("L1", "n1", "0", ladder.L);
    if (ladder.cells == 2) {
        text += Element("C1", "n1", "n2", ladder.C);
        text += Element("L2", "n2", "0", ladder.L / 2);
        text += Element("C2", "n2", kSpiceOutputNode, ladder.C);
        text += Element("L3", kSpiceOutputNode, "0", ladder.L);
    } else {
        text += Element("C1", "n1", kSpiceOutputNode, ladder.C);
        text += Element("L2", kSpiceOutputNode, "0", ladder.L);
    }
    text += Element("RL", kSpiceOutputNode, "0", ladder.R);
    return text;
}

std::string AcLine(const AcAnalysis& analysis) {
    return std::string(".ac ") + (analysis.logarithmic ? "dec " : "lin ") +
           std::to_string(analysis.points) + " " + Number(analysis.fStart) + " " +
           Number(analysis.fStop) + "\n";
}

// Without an output request ngspice -b runs nothing; vp is in radians.
std::string PrintLine() {
    return ".print ac vdb(" + std::string(kSpiceOutputNode) + ") vp(" +
           std::string(kSpiceOutputNode) + ")\n";
}

} // namespace

std::optional<std::string> SpiceNetlist(const Ladder& ladder, const AcAnalysis& analysis,
                                        std::string_view title) {
    if (!SoundLadder(ladder) || !SoundAnalysis(analysis)) {
        return std::nullopt;
    }
    return TitleLine(title) + "\n" + Circuit(ladder) + AcLine(analysis) + PrintLine() + ".end\n";
}

} // namespace lchp
