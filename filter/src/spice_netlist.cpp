#include "filter/spice_netlist.h"

#include "filter/number_text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace lchp {

namespace {

constexpr int kMaxPoints = 1000000;
constexpr std::size_t kMaxFileName = 100;
constexpr std::string_view kDefaultTitle = "LC high-pass ladder";
constexpr std::string_view kDefaultTouchstoneStem = "ladder";
constexpr std::string_view kNothingWritten = " Nessuna netlist è stata scritta.";

using NameOf = std::function<std::string(std::size_t index)>;

// Subnormal values are refused too: a simulator may read them back as 0.
bool PositiveFinite(double value) {
    return std::isnormal(value) && value > 0;
}

bool SoundLadder(const Ladder& ladder) {
    return (ladder.cells == 1 || ladder.cells == 2) && PositiveFinite(ladder.R) &&
           PositiveFinite(ladder.L) && PositiveFinite(ladder.C) && PositiveFinite(ladder.L / 2);
}

std::optional<std::string> AnalysisProblem(const AcAnalysis& analysis) {
    if (!PositiveFinite(analysis.fStart) || !PositiveFinite(analysis.fStop)) {
        return "Le frequenze dell'analisi .ac devono essere numeri finiti maggiori di zero.";
    }
    if (analysis.fStart >= analysis.fStop) {
        return "La frequenza finale dell'analisi .ac deve superare quella iniziale.";
    }
    if (analysis.points < 1 || analysis.points > kMaxPoints) {
        return "I punti dell'analisi .ac devono essere da 1 a 1000000.";
    }
    return std::nullopt;
}

// A resistance or coefficient a simulator reads back as it is: 0, or a normal positive number.
bool ZeroOrNormal(double value) {
    return value == 0 || PositiveFinite(value);
}

// The loss of an element as a SPICE resistance value: a number, or, for a constant Q, an
// expression of the frequency ("hertz", which ngspice sets in its .ac and .sp sweeps) with the
// coefficient a: seriesR + a * hertz for an inductor (a = 2 pi L / Q), seriesR + a / hertz for a
// capacitor (a = 1 / (2 pi C Q)). Its coefficient when there is one, for the range check.
struct LossText {
    std::string text;
    double coefficient;
};

LossText LossValue(const LadderElement& element) {
    const bool inductor = element.kind == ElementKind::Inductor;
    const PartLoss& loss = element.loss;
    if (loss.q == kIdealQ || loss.qLaw == QLaw::ResistanceAtQFrequency) {
        const double omegaQ = 2 * std::numbers::pi * loss.qFrequencyHz;
        const double ohm = LossResistanceAt(inductor, element.value, loss, omegaQ).ohm;
        return {NumberToText(ohm), ohm};
    }
    const double twoPi = 2 * std::numbers::pi;
    const double coefficient =
        inductor ? twoPi * element.value / loss.q : 1 / (twoPi * element.value * loss.q);
    std::string text = "R='";
    if (loss.seriesR != 0) {
        text += NumberToText(loss.seriesR) + " + ";
    }
    text += NumberToText(coefficient) + (inductor ? " * hertz'" : " / hertz'");
    return {text, coefficient};
}

bool LossWritable(const LadderElement& element) {
    return IsIdeal(element.loss) ||
           (ZeroOrNormal(element.loss.seriesR) && PositiveFinite(LossValue(element).coefficient));
}

std::optional<std::string> NetlistProblem(const LadderNetwork& network,
                                          const AcAnalysis& analysis) {
    if (auto problem = NetworkProblem(network)) {
        return problem;
    }
    if (!PositiveFinite(network.sourceR) || !PositiveFinite(network.loadR)) {
        return "Le resistenze del generatore e di carico non possono essere così piccole in una "
               "netlist: il simulatore le leggerebbe come zero.";
    }
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        if (!PositiveFinite(network.elements[i].value)) {
            return "Il valore di " + Designator(network, i) +
                   " è troppo piccolo per una netlist: il simulatore lo leggerebbe come zero.";
        }
        if (!LossWritable(network.elements[i])) {
            return "La resistenza di perdita di " + Designator(network, i) +
                   " è fuori dal campo dei numeri che una netlist può portare.";
        }
    }
    return AnalysisProblem(analysis);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LetterOrDigit(char c) {
    return (Lower(c) >= 'a' && Lower(c) <= 'z') || (c >= '0' && c <= '9');
}

// ngspice splits a control line at blanks and takes quotes as part of a name, so a name it
// writes as given holds none of them, nor anything a shell or a path would read.
std::optional<std::string> FileNameProblem(std::string_view name) {
    const bool safe = !name.empty() && name.size() <= kMaxFileName && name.front() != '-' &&
                      name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
                          return LetterOrDigit(c) || c == '.' || c == '_' || c == '-' || c == '+';
                      });
    if (safe) {
        return std::nullopt;
    }
    return std::string("Il nome del file Touchstone deve avere da 1 a 100 caratteri tra lettere, "
                       "cifre, '.', '_', '-' e '+', senza cartella né spazi, e non cominciare con "
                       "'.' o '-'.");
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
                    std::string_view value) {
    std::string line(name);
    line.append(" ").append(from).append(" ").append(to).append(" ");
    return line.append(value) + "\n";
}

std::string Element(std::string_view name, std::string_view from, std::string_view to,
                    double value) {
    return Element(name, from, to, NumberToText(value));
}

// A ladder element from node from to node to: the ideal part alone, or, with losses, the part
// to a node of its own ("L1_loss") and its loss resistance ("R_L1") from there.
std::string PartLines(const LadderElement& element, const std::string& name, std::string_view from,
                      std::string_view to) {
    if (IsIdeal(element.loss)) {
        return Element(name, from, to, element.value);
    }
    const std::string inner = name + "_loss";
    return Element(name, from, inner, element.value) +
           Element("R_" + name, inner, to, LossValue(element).text);
}

// Without a series element the whole ladder stands across node "out".
std::string_view FirstNode(const LadderNetwork& network, std::string_view name) {
    const bool series = std::any_of(
        network.elements.begin(), network.elements.end(),
        [](const LadderElement& element) { return element.placement == Placement::Series; });
    return series ? name : kSpiceOutputNode;
}

// The elements from node firstNode to node "out": a shunt element from its node to ground, a
// series one from its node to the next; the node after the last series element is "out".
std::string ElementLines(const LadderNetwork& network, std::string_view firstNode,
                         const NameOf& nameOf) {
    std::size_t seriesLeft = static_cast<std::size_t>(std::count_if(
        network.elements.begin(), network.elements.end(),
        [](const LadderElement& element) { return element.placement == Placement::Series; }));
    std::size_t nodeNumber = 1;
    const auto node = [&] {
        if (seriesLeft == 0) {
            return std::string(kSpiceOutputNode);
        }
        return nodeNumber == 1 ? std::string(firstNode) : "n" + std::to_string(nodeNumber);
    };
    std::string text;
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        const std::string here = node();
        if (element.placement == Placement::Shunt) {
            text += PartLines(element, nameOf(i), here, "0");
            continue;
        }
        --seriesLeft;
        ++nodeNumber;
        text += PartLines(element, nameOf(i), here, node());
    }
    return text;
}

std::string SourceCircuit(const LadderNetwork& network, const NameOf& nameOf) {
    const std::string_view first = FirstNode(network, "n1");
    return "V1 " + std::string(kSpiceSourceNode) + " 0 DC 0 AC 1\n" +
           Element("RS", kSpiceSourceNode, first, network.sourceR) +
           ElementLines(network, first, nameOf) +
           Element("RL", kSpiceOutputNode, "0", network.loadR);
}

std::string Sweep(const AcAnalysis& analysis) {
    return std::string(analysis.logarithmic ? "dec " : "lin ") + std::to_string(analysis.points) +
           " " + NumberToText(analysis.fStart) + " " + NumberToText(analysis.fStop) + "\n";
}

// Without an output request ngspice -b runs nothing; vp is in radians.
std::string PrintLine() {
    return ".print ac vdb(" + std::string(kSpiceOutputNode) + ") vp(" +
           std::string(kSpiceOutputNode) + ")\n";
}

std::string PortsComment(const LadderNetwork& network, std::string_view file) {
    std::string text = "* Porta 1: V1, resistenza di sorgente " + NumberToText(network.sourceR) +
                       " ohm; porta 2: V2, resistenza di carico " + NumberToText(network.loadR) +
                       " ohm.\n* ngspice -b esegue .ac e .sp, scrive i parametri S in " +
                       std::string(file) + " ed esce.\n";
    if (network.sourceR != network.loadR) {
        text += "* La riga delle opzioni di " + std::string(file) +
                " riporta solo il riferimento della porta 1 (Rbase); quello della porta 2 e' " +
                NumberToText(network.loadR) + " ohm.\n";
    }
    return text;
}

std::string PortCircuit(const LadderNetwork& network, const NameOf& nameOf) {
    const std::string_view first = FirstNode(network, kSpiceSourceNode);
    return "V1 " + std::string(first) + " 0 DC 0 AC 1 portnum 1 z0 " +
           NumberToText(network.sourceR) + "\n" + ElementLines(network, first, nameOf) + "V2 " +
           std::string(kSpiceOutputNode) + " 0 DC 0 AC 0 portnum 2 z0 " +
           NumberToText(network.loadR) + "\n";
}

// With a .control block ngspice -b runs only what the block says (a .print line would start a
// second, failing run of the .sp analysis) and ends with status 1 unless the block quits;
// rawfileprec 16 gives wrs2p 17 significant digits.
std::string ControlBlock(std::string_view file) {
    return ".control\nset rawfileprec=16\nrun\nwrs2p " + std::string(file) + "\nquit\n.endc\n";
}

} // namespace

std::optional<std::string> SpiceNetlist(const Ladder& ladder, const AcAnalysis& analysis,
                                        std::string_view title) {
    const std::optional<LadderNetwork> network = ClassicLadderNetwork(ladder);
    if (!network || !SoundLadder(ladder) || AnalysisProblem(analysis)) {
        return std::nullopt;
    }
    // The classic names count each kind on its own: L1 C1 L2 C2 L3.
    const NameOf classicName = [&](std::size_t index) {
        const ElementKind kind = network->elements[index].kind;
        const auto number = std::count_if(
            network->elements.begin(), network->elements.begin() + std::ptrdiff_t(index) + 1,
            [kind](const LadderElement& element) { return element.kind == kind; });
        return (kind == ElementKind::Inductor ? "L" : "C") + std::to_string(number);
    };
    return TitleLine(title) + "\n" + SourceCircuit(*network, classicName) + ".ac " +
           Sweep(analysis) + PrintLine() + ".end\n";
}

ExportText SpiceNetlist(const LadderNetwork& network, const AcAnalysis& analysis,
                        std::string_view title) {
    if (const auto problem = NetlistProblem(network, analysis)) {
        return Refused(*problem + std::string(kNothingWritten));
    }
    const NameOf designator = [&](std::size_t index) { return Designator(network, index); };
    return Exported(TitleLine(title) + "\n" + SourceCircuit(network, designator) + ".ac " +
                    Sweep(analysis) + PrintLine() + ".end\n");
}

ExportText SpiceScatteringNetlist(const LadderNetwork& network, const AcAnalysis& analysis,
                                  std::string_view title, std::string_view touchstoneFile) {
    auto problem = NetlistProblem(network, analysis);
    if (!problem) {
        problem = FileNameProblem(touchstoneFile);
    }
    if (problem) {
        return Refused(*problem + std::string(kNothingWritten));
    }
    std::string file(touchstoneFile);
    std::transform(file.begin(), file.end(), file.begin(), Lower);
    const NameOf designator = [&](std::size_t index) { return Designator(network, index); };
    return Exported(TitleLine(title) + "\n" + PortsComment(network, file) +
                    PortCircuit(network, designator) + ".ac " + Sweep(analysis) + ".sp " +
                    Sweep(analysis) + ".csparam Rbase=" + NumberToText(network.sourceR) + "\n" +
                    ControlBlock(file) + ".end\n");
}

std::string TouchstoneNameFor(std::string_view netlistFile) {
    const std::size_t slash = netlistFile.find_last_of('/');
    std::string_view name =
        slash == std::string_view::npos ? netlistFile : netlistFile.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    std::string stem;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xC0) {
            continue; // one '_' for the whole UTF-8 sequence
        }
        stem += LetterOrDigit(c) ? Lower(c) : '_';
    }
    if (stem.find_first_not_of('_') == std::string::npos) {
        stem = kDefaultTouchstoneStem;
    }
    stem.resize(std::min(stem.size(), kMaxFileName - 4));
    return stem + ".s2p";
}

} // namespace lchp
