#include "design_file/design_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include "tolerance/yield_run.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lchp {

namespace {

using Json = nlohmann::ordered_json;

// ---- Names of the choices as the file writes them.

template <typename T> using Names = std::initializer_list<std::pair<T, const char*>>;

const Names<Approximation> kApproximations = {{Approximation::Butterworth, "butterworth"},
                                              {Approximation::Chebyshev, "chebyshev"}};
const Names<CutoffMeaning> kCutoffMeanings = {{CutoffMeaning::RippleEdge, "rippleEdge"},
                                              {CutoffMeaning::Minus3dB, "minus3dB"}};
const Names<LadderForm> kForms = {{LadderForm::Pi, "pi"}, {LadderForm::Tee, "tee"}};
const Names<ESeries> kSeries = {{ESeries::E6, "E6"},
                                {ESeries::E12, "E12"},
                                {ESeries::E24, "E24"},
                                {ESeries::E48, "E48"},
                                {ESeries::E96, "E96"}};
const Names<QLaw> kQLaws = {{QLaw::ConstantQ, "constantQ"},
                            {QLaw::ResistanceAtQFrequency, "resistanceAtQFrequency"}};
const Names<Distribution> kDistributions = {{Distribution::Uniform, "uniform"},
                                            {Distribution::Normal, "normal"}};
const Names<ElementKind> kKinds = {{ElementKind::Inductor, "inductor"},
                                   {ElementKind::Capacitor, "capacitor"}};
const Names<Placement> kPlacements = {{Placement::Shunt, "shunt"}, {Placement::Series, "series"}};

template <typename T> const char* NameOf(T value, Names<T> names) {
    for (const auto& [choice, name] : names) {
        if (choice == value) {
            return name;
        }
    }
    return "";
}

// ---- Writing.

Json Optional(std::optional<double> value) {
    return value ? Json(*value) : Json(nullptr);
}

Json LossJson(const PartLoss& loss) {
    return {{"q", loss.q == kIdealQ ? Json(nullptr) : Json(loss.q)},
            {"qLaw", NameOf(loss.qLaw, kQLaws)},
            {"qFrequencyHz", loss.qFrequencyHz},
            {"seriesOhm", loss.seriesR}};
}

Json RequirementsJson(const DesignRequirements& r) {
    Json stopBand = nullptr;
    if (r.stopBand) {
        stopBand = {{"edgeHz", r.stopBand->stopEdgeHz},
                    {"attenuationDb", r.stopBand->attenuationDb}};
    }
    return {{"approximation", NameOf(r.approximation, kApproximations)},
            {"rippleDb", r.rippleDb},
            {"cutoffMeaning", NameOf(r.cutoffMeaning, kCutoffMeanings)},
            {"cutoffHz", r.cutoffHz},
            {"order", r.order ? Json(*r.order) : Json(nullptr)},
            {"stopBand", stopBand},
            {"sourceOhm", r.sourceR},
            {"loadOhm", r.loadR},
            {"form", NameOf(r.form, kForms)}};
}

Json ReferenceJson(const DesignReference& computed) {
    Json elements = Json::array();
    for (const ElementReference& element : computed.elements) {
        elements.push_back({{"name", element.name},
                            {"kind", NameOf(element.kind, kKinds)},
                            {"placement", NameOf(element.placement, kPlacements)},
                            {"value", element.value},
                            {"standardValue", Optional(element.standardValue)}});
    }
    return {{"order", computed.order},
            {"elements", elements},
            {"minus3dBHz", Optional(computed.minus3dBHz)},
            {"worstReturnLossDb", computed.worstReturnLossDb},
            {"insertionLossDb", computed.insertionLossDb},
            {"lossAddedDb", computed.lossAddedDb},
            {"yieldPercent", Optional(computed.yieldPercent)}};
}

Json DocumentJson(const DesignDocument& document) {
    return {{"version", kDesignFileVersion},
            {"requirements", RequirementsJson(document.requirements)},
            {"standardSeries",
             {{"inductors", NameOf(document.series.inductors, kSeries)},
              {"capacitors", NameOf(document.series.capacitors, kSeries)}}},
            {"losses",
             {{"inductors", LossJson(document.losses.inductors)},
              {"capacitors", LossJson(document.losses.capacitors)}}},
            {"tolerances",
             {{"inductorsPercent", document.yield.tolerances.inductorPercent},
              {"capacitorsPercent", document.yield.tolerances.capacitorPercent},
              {"distribution", NameOf(document.yield.tolerances.distribution, kDistributions)},
              {"trials", document.yield.trials},
              {"seed", document.yield.seed}}},
            {"computed", document.computed ? ReferenceJson(*document.computed) : Json(nullptr)}};
}

// The shortest text that reads back to the same double; -0 keeps its sign as "-0.0", which a
// JSON reader takes for a float rather than the integer 0.
std::string DoubleText(double value) {
    if (value == 0 && std::signbit(value)) {
        return "-0.0";
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

void Emit(const Json& value, int indent, std::string& out) {
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    switch (value.type()) {
    case Json::value_t::object: {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ",\n";
            first = false;
            out += inner + Json(key).dump() + ": ";
            Emit(member, indent + 2, out);
        }
        out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
        break;
    }
    case Json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        bool first = true;
        for (const Json& member : value) {
            out += first ? "" : ",\n";
            first = false;
            out += inner;
            Emit(member, indent + 2, out);
        }
        out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
        break;
    }
    case Json::value_t::number_float:
        out += DoubleText(value.get<double>());
        break;
    default: // strings (escaped by the library), integers, booleans, null
        out += value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::strict);
        break;
    }
}

// ---- Reading.

// Why the file cannot be read, thrown from anywhere inside the reader and caught at its top.
struct Refusal {
    std::string message;
};

[[noreturn]] void Refuse(std::string message) {
    throw Refusal{std::move(message)};
}

std::string Quoted(const std::string& path) {
    return "«" + path + "»";
}

[[noreturn]] void WrongType(const std::string& path, const char* what) {
    Refuse("Il campo " + Quoted(path) + " deve essere " + what + ".");
}

// The members of an object field, checked to be exactly the names given, in any order.
class Fields {
public:
    Fields(const Json& value, std::string path, std::initializer_list<const char*> names)
        : value_(value), path_(std::move(path)) {
        if (!value.is_object()) {
            WrongType(path_, "un oggetto");
        }
        for (const char* name : names) {
            if (!value.contains(name)) {
                Refuse("Nel file manca il campo " + Quoted(Path(name)) + ".");
            }
        }
        for (const auto& [key, member] : value.items()) {
            bool known = false;
            for (const char* name : names) {
                known = known || key == name;
            }
            if (!known) {
                Refuse("Il campo " + Quoted(Path(key)) + " non fa parte del formato " +
                       std::to_string(kDesignFileVersion) + " dei progetti.");
            }
        }
    }

    std::string Path(const std::string& name) const {
        return path_.empty() ? name : path_ + "." + name;
    }

    const Json& operator[](const char* name) const { return value_.at(name); }

    double Number(const char* name) const {
        const Json& member = value_.at(name);
        if (!member.is_number()) {
            WrongType(Path(name), "un numero");
        }
        return member.get<double>();
    }

    std::optional<double> NumberOrNull(const char* name) const {
        if (value_.at(name).is_null()) {
            return std::nullopt;
        }
        if (!value_.at(name).is_number()) {
            WrongType(Path(name), "un numero o null");
        }
        return value_.at(name).get<double>();
    }

    // A whole number from 0 to limit, written as one (not 5.0).
    std::uint64_t Whole(const char* name, std::uint64_t limit) const {
        const Json& member = value_.at(name);
        if (!member.is_number_integer()) {
            WrongType(Path(name), "un numero intero");
        }
        if (member.is_number_unsigned()) {
            const auto value = member.get<std::uint64_t>();
            if (value <= limit) {
                return value;
            }
        } else if (member.get<std::int64_t>() >= 0 &&
                   static_cast<std::uint64_t>(member.get<std::int64_t>()) <= limit) {
            return static_cast<std::uint64_t>(member.get<std::int64_t>());
        }
        Refuse("Il campo " + Quoted(Path(name)) + " deve essere un numero intero da 0 a " +
               std::to_string(limit) + ".");
    }

    std::string Text(const char* name) const {
        if (!value_.at(name).is_string()) {
            WrongType(Path(name), "un testo");
        }
        return value_.at(name).get<std::string>();
    }

    template <typename T> T Choice(const char* name, Names<T> names) const {
        const std::string text = Text(name);
        std::string list;
        for (const auto& [choice, choiceName] : names) {
            if (text == choiceName) {
                return choice;
            }
            list += std::string(list.empty() ? "" : ", ") + "\"" + choiceName + "\"";
        }
        Refuse("Il campo " + Quoted(Path(name)) + " deve essere uno tra " + list + ".");
    }

private:
    const Json& value_;
    std::string path_;
};

PartLoss ReadLoss(const Fields& losses, const char* kind) {
    const Fields loss(losses[kind], losses.Path(kind), {"q", "qLaw", "qFrequencyHz", "seriesOhm"});
    return {loss.NumberOrNull("q").value_or(kIdealQ), loss.Choice("qLaw", kQLaws),
            loss.Number("qFrequencyHz"), loss.Number("seriesOhm")};
}

DesignRequirements ReadRequirements(const Json& value) {
    const Fields r(value, "requirements",
                   {"approximation", "rippleDb", "cutoffMeaning", "cutoffHz", "order", "stopBand",
                    "sourceOhm", "loadOhm", "form"});
    DesignRequirements requirements;
    requirements.approximation = r.Choice("approximation", kApproximations);
    requirements.rippleDb = r.Number("rippleDb");
    requirements.cutoffMeaning = r.Choice("cutoffMeaning", kCutoffMeanings);
    requirements.cutoffHz = r.Number("cutoffHz");
    requirements.order = r["order"].is_null()
                             ? std::nullopt
                             : std::optional(static_cast<int>(r.Whole("order", kMaxOrder)));
    if (!r["stopBand"].is_null()) {
        if (!r["stopBand"].is_object()) {
            WrongType(r.Path("stopBand"), "un oggetto o null");
        }
        const Fields stop(r["stopBand"], r.Path("stopBand"), {"edgeHz", "attenuationDb"});
        requirements.stopBand =
            StopBandRequirement{stop.Number("edgeHz"), stop.Number("attenuationDb")};
    } else {
        requirements.stopBand = std::nullopt;
    }
    requirements.sourceR = r.Number("sourceOhm");
    requirements.loadR = r.Number("loadOhm");
    requirements.form = r.Choice("form", kForms);
    return requirements;
}

DesignReference ReadReference(const Json& value) {
    const Fields c(value, "computed",
                   {"order", "elements", "minus3dBHz", "worstReturnLossDb", "insertionLossDb",
                    "lossAddedDb", "yieldPercent"});
    DesignReference computed;
    computed.order = static_cast<int>(c.Whole("order", kMaxOrder));
    if (!c["elements"].is_array()) {
        WrongType(c.Path("elements"), "un elenco");
    }
    if (c["elements"].size() > static_cast<std::size_t>(kMaxOrder)) {
        Refuse("Il campo " + Quoted(c.Path("elements")) + " ha più di " +
               std::to_string(kMaxOrder) + " componenti.");
    }
    for (std::size_t i = 0; i < c["elements"].size(); ++i) {
        const Fields e(c["elements"][i], c.Path("elements") + "[" + std::to_string(i) + "]",
                       {"name", "kind", "placement", "value", "standardValue"});
        computed.elements.push_back({e.Text("name"), e.Choice("kind", kKinds),
                                     e.Choice("placement", kPlacements), e.Number("value"),
                                     e.NumberOrNull("standardValue")});
    }
    computed.minus3dBHz = c.NumberOrNull("minus3dBHz");
    computed.worstReturnLossDb = c.Number("worstReturnLossDb");
    computed.insertionLossDb = c.Number("insertionLossDb");
    computed.lossAddedDb = c.Number("lossAddedDb");
    computed.yieldPercent = c.NumberOrNull("yieldPercent");
    return computed;
}

void CheckVersion(const Json& root) {
    if (!root.contains("version")) {
        Refuse("Nel file manca il campo «version»: non è un progetto di questo programma.");
    }
    const Json& version = root.at("version");
    if (!version.is_number_integer()) {
        WrongType("version", "un numero intero");
    }
    const bool later = version.is_number_unsigned()
                           ? version.get<std::uint64_t>() > kDesignFileVersion
                           : version.get<std::int64_t>() > kDesignFileVersion;
    if (later) {
        Refuse("Il progetto è stato salvato da una versione più recente del programma (formato " +
               version.dump() + "); questa versione legge il formato " +
               std::to_string(kDesignFileVersion) + ". Aggiornare il programma per aprirlo.");
    }
    if (version.get<std::int64_t>() < 1) {
        Refuse("Il campo «version» vale " + version.dump() +
               ", ma i formati dei progetti cominciano da 1.");
    }
}

DesignDocument ReadDocument(const Json& root) {
    if (!root.is_object()) {
        Refuse("Il file non è un progetto: il testo JSON non è un oggetto.");
    }
    CheckVersion(root);
    const Fields top(
        root, "",
        {"version", "requirements", "standardSeries", "losses", "tolerances", "computed"});
    DesignDocument document;
    document.requirements = ReadRequirements(top["requirements"]);
    const Fields series(top["standardSeries"], "standardSeries", {"inductors", "capacitors"});
    document.series = {series.Choice("inductors", kSeries), series.Choice("capacitors", kSeries)};
    const Fields losses(top["losses"], "losses", {"inductors", "capacitors"});
    document.losses = {ReadLoss(losses, "inductors"), ReadLoss(losses, "capacitors")};
    const Fields t(top["tolerances"], "tolerances",
                   {"inductorsPercent", "capacitorsPercent", "distribution", "trials", "seed"});
    document.yield.tolerances = {t.Number("inductorsPercent"), t.Number("capacitorsPercent"),
                                 t.Choice("distribution", kDistributions)};
    document.yield.trials = static_cast<std::size_t>(t.Whole("trials", kMaxTrials));
    document.yield.seed = t.Whole("seed", std::numeric_limits<std::uint64_t>::max());
    if (!top["computed"].is_null()) {
        document.computed = ReadReference(top["computed"]);
    }
    if (const auto problem = DocumentProblem(document)) {
        Refuse(*problem);
    }
    return document;
}

// Line and column (from 1, in bytes) of a byte position, for the message about damaged text.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t position) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Parses the text, refusing an object that names a field twice (the library would keep the last
// silently, and the user could not tell which one the design took).
Json Parse(std::string_view text) {
    std::vector<std::set<std::string>> keys;
    std::optional<std::string> repeated;
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end && !keys.empty()) {
            keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty() && !repeated) {
            const std::string key = parsed.get<std::string>();
            if (!keys.back().insert(key).second) {
                repeated = key;
            }
        }
        return true;
    };
    try {
        Json root = Json::parse(text.begin(), text.end(), watch);
        if (repeated) {
            Refuse("Il campo «" + *repeated + "» compare più di una volta nello stesso oggetto.");
        }
        return root;
    } catch (const Json::parse_error& error) {
        const auto [line, column] = LineAndColumn(text, error.byte == 0 ? 0 : error.byte - 1);
        Refuse("Il file non è un progetto leggibile: il testo JSON è interrotto o danneggiato "
               "alla riga " +
               std::to_string(line) + ", colonna " + std::to_string(column) + ".");
    }
}

} // namespace

ExportText DesignFileText(const DesignDocument& document) {
    if (const auto problem = DocumentProblem(document)) {
        return Refused(*problem + " Nessun progetto è stato scritto.");
    }
    std::string text;
    Emit(DocumentJson(document), 0, text);
    return Exported(text + "\n");
}

DesignFileReading ReadDesignFile(std::string_view text) {
    if (text.size() > kMaxDesignFileBytes) {
        return {std::nullopt, "Il file è troppo grande per essere un progetto (più di " +
                                  std::to_string(kMaxDesignFileBytes / 1024) + " kB)."};
    }
    try {
        return {ReadDocument(Parse(text)), {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.message};
    } catch (const std::exception&) {
        return {std::nullopt, "Il file non è un progetto leggibile."};
    }
}

} // namespace lchp
