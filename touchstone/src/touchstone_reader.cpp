#include "touchstone/touchstone_reader.h"

#include "filter/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace lchp {

namespace {

// Raised inside the reader only; ReadTouchstone turns it into the reading's problem.
struct Refusal {
    std::string sentence;
};

[[noreturn]] void Refuse(std::string sentence) {
    throw Refusal{std::move(sentence)};
}

[[noreturn]] void RefuseAt(std::size_t line, const std::string& sentence) {
    Refuse("Riga " + std::to_string(line) + ": " + sentence);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

// A field as a message quotes it: at most 24 bytes, anything unprintable as '?'.
std::string Quoted(std::string_view field) {
    constexpr std::size_t kShown = 24;
    std::string shown;
    for (const char c : field.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte < 0x7F ? c : '?';
    }
    return "«" + shown + (field.size() > kShown ? "…»" : "»");
}

std::string PortsText(std::size_t ports) {
    return ports == 1 ? "1 porta" : std::to_string(ports) + " porte";
}

// "[Reference] ha una sola resistenza; ne servono 2, una per porta."
std::string ReferenceCountText(std::size_t count) {
    return std::string(count == 0 ? " non ha resistenze" : " ha una sola resistenza") +
           "; ne servono 2, una per porta.";
}

std::string FrequencyText(double f) {
    return NumberToText(f) + " Hz";
}

// The fields of a line's content (the part before any comment), split at blanks. Bytes outside
// printable ASCII are refused: the format allows them in comments only.
std::vector<std::string_view> Fields(std::string_view content, std::size_t line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < content.size()) {
        const auto byte = static_cast<unsigned char>(content[i]);
        if (IsBlank(content[i])) {
            ++i;
            continue;
        }
        if (byte < 0x20 || byte >= 0x7F) {
            RefuseAt(line, "carattere non ammesso fuori da un commento (byte " +
                               std::to_string(byte) +
                               "); un file Touchstone è di solo testo ASCII.");
        }
        const std::size_t start = i;
        while (i < content.size() && !IsBlank(content[i]) &&
               static_cast<unsigned char>(content[i]) >= 0x20 &&
               static_cast<unsigned char>(content[i]) < 0x7F) {
            ++i;
        }
        fields.push_back(content.substr(start, i - start));
    }
    return fields;
}

// A decimal number with an optional sign and exponent, nothing else: no "inf", "nan" or hex.
double Number(std::string_view field, std::size_t line) {
    std::string_view digits = field;
    const bool plus = !digits.empty() && digits[0] == '+';
    if (plus) {
        digits.remove_prefix(1); // from_chars takes a minus only
    }
    const std::size_t first = !plus && !digits.empty() && digits[0] == '-' ? 1 : 0;
    const bool startsAsNumber =
        first < digits.size() &&
        (std::isdigit(static_cast<unsigned char>(digits[first])) != 0 || digits[first] == '.');
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (!startsAsNumber || end != digits.data() + digits.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        RefuseAt(line, Quoted(field) + " non è un numero.");
    }
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
        RefuseAt(line, Quoted(field) + " è fuori dall'intervallo dei numeri rappresentabili.");
    }
    return value;
}

// A whole number of at most nine digits, for the counts of the version 2 keywords.
std::size_t Count(std::string_view field, std::size_t line, const std::string& keyword) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || field.size() > 9 || error != std::errc() ||
        end != field.data() + field.size()) {
        RefuseAt(line, "dopo " + keyword + " serve un numero intero, non " + Quoted(field) + ".");
    }
    return value;
}

// The parameters of one frequency in the order a row holds them.
enum class RowOrder { Version1, Order12_21, Order21_12, Lower, Upper };

std::size_t NumbersPerRow(RowOrder order) {
    return order == RowOrder::Lower || order == RowOrder::Upper ? 7 : 9;
}

std::string RowLayout(RowOrder order) {
    switch (order) {
    case RowOrder::Order12_21:
        return "la frequenza e S11, S12, S21, S22 come coppie";
    case RowOrder::Lower:
        return "la frequenza e S11, S21, S22 come coppie";
    case RowOrder::Upper:
        return "la frequenza e S11, S12, S22 come coppie";
    case RowOrder::Version1:
    case RowOrder::Order21_12:
        break;
    }
    return "la frequenza e S11, S21, S12, S22 come coppie";
}

// What a wrong count of numbers on a version 1 row suggests about the file.
std::string CountHint(std::size_t count) {
    if (count == 3) {
        return " Sembra un file a 1 porta (.s1p): serve un doppio bipolo (.s2p).";
    }
    if (count == 7 || count == 8) {
        return " Sembra un file a più di 2 porte, che scrive ogni frequenza su più righe: serve un "
               "doppio bipolo (.s2p).";
    }
    return "";
}

class Reader {
public:
    void Take(std::size_t line, std::string_view content);
    TwoPortData Finish();

private:
    // Every field of the option line, "# Hz S RI R 50" being one.
    struct Options {
        double hzPerUnit = 1e9;
        TouchstoneFormat format = TouchstoneFormat::MagnitudeAngle;
        double reference = 50;
    };
    enum class Section { Header, NetworkData, NoiseData, Information, Ended };

    void Keyword(std::size_t line, std::string_view text, bool firstContent);
    void VersionTwoKeyword(std::size_t line, const std::string& name, const std::string& shown,
                           const std::vector<std::string_view>& arguments);
    void StartNetworkData(std::size_t line);
    void OptionLine(std::size_t line, const std::vector<std::string_view>& fields);
    void NumberLine(std::size_t line, const std::vector<std::string_view>& fields);
    void VersionOneRow(std::size_t line, const std::vector<double>& values);
    void VersionTwoNumbers(std::size_t line, const std::vector<double>& values);
    void AddReferences(std::size_t line, const std::vector<std::string_view>& fields);
    void AddPoint(std::size_t line, const std::vector<double>& values);
    std::complex<double> Parameter(std::size_t line, double first, double second,
                                   const char* name) const;

    bool sawContent_ = false;
    bool version2_ = false;
    std::optional<Options> options_;
    Section section_ = Section::Header;
    Section beforeInformation_ = Section::Header;
    std::set<std::string> keywordsSeen_;
    std::optional<std::size_t> ports_;
    std::optional<RowOrder> twoPortOrder_;
    RowOrder order_ = RowOrder::Version1;
    bool lowerOrUpper_ = false;
    std::optional<std::size_t> declaredFrequencies_;
    std::size_t declaredFrequenciesLine_ = 0;
    std::vector<double> references_;
    std::size_t referenceLine_ = 0;
    bool referenceOpen_ = false;
    bool versionOneNoise_ = false;
    std::vector<double> pending_; // a version 2 row that goes on over further lines
    std::size_t pendingLine_ = 0;
    std::size_t lastPointLine_ = 0;
    std::vector<TouchstonePoint> points_;
};

void Reader::Take(std::size_t line, std::string_view content) {
    if (section_ == Section::Ended) {
        return; // what follows [End] is not part of the data
    }
    const std::vector<std::string_view> fields = Fields(content, line);
    if (fields.empty()) {
        return;
    }
    const bool firstContent = !sawContent_;
    sawContent_ = true;
    if (fields[0][0] == '[') {
        Keyword(line, content.substr(content.find('[')), firstContent);
        return;
    }
    if (section_ == Section::Information) {
        return;
    }
    if (referenceOpen_) {
        AddReferences(line, fields);
        return;
    }
    if (fields[0][0] == '#') {
        OptionLine(line, fields);
        return;
    }
    NumberLine(line, fields);
}

void Reader::Keyword(std::size_t line, std::string_view text, bool firstContent) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
        RefuseAt(line, "una parola chiave si chiude con «]».");
    }
    std::string name;
    for (const char c : text.substr(1, close - 1)) {
        if (!IsBlank(c)) {
            name += Lower(c);
        } else if (!name.empty() && name.back() != ' ') {
            name += ' ';
        }
    }
    if (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    const std::string shown = "[" + std::string(text.substr(1, close - 1)) + "]";
    if (section_ == Section::Information) {
        if (name == "end information") {
            section_ = beforeInformation_;
        }
        return;
    }
    if (firstContent && name == "version") {
        version2_ = true;
    }
    if (!version2_) {
        RefuseAt(line, name == "version"
                           ? "[Version] deve essere la prima riga del file, prima di ogni altra."
                           : Quoted(shown) + " è una parola chiave della versione 2: il file deve "
                                             "cominciare con «[Version] 2.0».");
    }
    if (referenceOpen_) {
        RefuseAt(line, "[Reference] della riga " + std::to_string(referenceLine_) +
                           ReferenceCountText(references_.size()));
    }
    if (name != "begin information" && name != "end information" &&
        !keywordsSeen_.insert(name).second) {
        RefuseAt(line, Quoted(shown) + " compare per la seconda volta.");
    }
    const std::vector<std::string_view> arguments = Fields(text.substr(close + 1), line);
    VersionTwoKeyword(line, name, shown, arguments);
}

void Reader::VersionTwoKeyword(std::size_t line, const std::string& name, const std::string& shown,
                               const std::vector<std::string_view>& arguments) {
    const bool inData = section_ == Section::NetworkData || section_ == Section::NoiseData;
    const auto single = [&](const std::string& keyword) {
        if (arguments.size() != 1) {
            RefuseAt(line, keyword + " vuole un solo valore.");
        }
        return arguments[0];
    };
    if (name == "begin information") {
        beforeInformation_ = section_;
        section_ = Section::Information;
    } else if (name == "end information") {
        RefuseAt(line, "[End Information] senza [Begin Information].");
    } else if (name == "end") {
        if (section_ == Section::Header) {
            RefuseAt(line, "[End] prima di [Network Data]: il file non ha dati di rete.");
        }
        if (!pending_.empty()) {
            RefuseAt(pendingLine_, "la frequenza si interrompe dopo " +
                                       std::to_string(pending_.size()) + " numeri; ne servono " +
                                       std::to_string(NumbersPerRow(order_)) + ".");
        }
        section_ = Section::Ended;
    } else if (name == "noise data") {
        if (section_ != Section::NetworkData) {
            RefuseAt(line, "[Noise Data] viene dopo i dati di rete.");
        }
        if (!pending_.empty()) {
            RefuseAt(pendingLine_, "la frequenza si interrompe dopo " +
                                       std::to_string(pending_.size()) + " numeri; ne servono " +
                                       std::to_string(NumbersPerRow(order_)) + ".");
        }
        section_ = Section::NoiseData;
    } else if (inData) {
        RefuseAt(line, Quoted(shown) + " va prima di [Network Data].");
    } else if (name == "version") {
        const std::string_view version = single("[Version]");
        if (version != "2.0" && version != "2.1") {
            RefuseAt(line, "versione " + Quoted(version) +
                               " non riconosciuta; si leggono le versioni 1, 2.0 e 2.1.");
        }
    } else if (name == "number of ports") {
        ports_ = Count(single("[Number of Ports]"), line, "[Number of Ports]");
        if (*ports_ != 2) {
            RefuseAt(line,
                     "il file è a " + PortsText(*ports_) + "; serve un doppio bipolo (2 porte).");
        }
    } else if (name == "two-port data order") {
        const std::string order = Lowered(single("[Two-Port Data Order]"));
        if (order != "12_21" && order != "21_12") {
            RefuseAt(line, "[Two-Port Data Order] vale 12_21 o 21_12.");
        }
        twoPortOrder_ = order == "12_21" ? RowOrder::Order12_21 : RowOrder::Order21_12;
    } else if (name == "number of frequencies") {
        declaredFrequencies_ =
            Count(single("[Number of Frequencies]"), line, "[Number of Frequencies]");
        declaredFrequenciesLine_ = line;
        if (*declaredFrequencies_ == 0) {
            RefuseAt(line, "[Number of Frequencies] deve essere almeno 1.");
        }
    } else if (name == "number of noise frequencies") {
        Count(single("[Number of Noise Frequencies]"), line, "[Number of Noise Frequencies]");
    } else if (name == "reference") {
        referenceLine_ = line;
        referenceOpen_ = true;
        AddReferences(line, arguments);
    } else if (name == "matrix format") {
        const std::string format = Lowered(single("[Matrix Format]"));
        if (format != "full" && format != "lower" && format != "upper") {
            RefuseAt(line, "[Matrix Format] vale Full, Lower o Upper.");
        }
        lowerOrUpper_ = format != "full";
        if (lowerOrUpper_) {
            order_ = format == "lower" ? RowOrder::Lower : RowOrder::Upper;
        }
    } else if (name == "network data") {
        StartNetworkData(line);
    } else if (name == "mixed-mode order") {
        RefuseAt(line, "i parametri in modo misto non si leggono: serve un doppio bipolo.");
    } else {
        RefuseAt(line, "parola chiave " + Quoted(shown) + " sconosciuta.");
    }
}

void Reader::StartNetworkData(std::size_t line) {
    const auto missing = [&](const char* keyword) {
        RefuseAt(line, std::string("prima di [Network Data] manca ") + keyword + ".");
    };
    if (!options_) {
        missing("la riga delle opzioni («# Hz S RI R 50»)");
    }
    if (!ports_) {
        missing("[Number of Ports]");
    }
    if (!twoPortOrder_ && !lowerOrUpper_) {
        missing("[Two-Port Data Order]");
    }
    if (!declaredFrequencies_) {
        missing("[Number of Frequencies]");
    }
    if (!lowerOrUpper_) {
        order_ = *twoPortOrder_;
    }
    section_ = Section::NetworkData;
}

void Reader::OptionLine(std::size_t line, const std::vector<std::string_view>& fields) {
    if (options_) {
        if (version2_) {
            RefuseAt(line, "seconda riga delle opzioni; la versione 2 ne ammette una.");
        }
        return; // version 1: only the first one counts
    }
    if (version2_ && section_ != Section::Header) {
        RefuseAt(line, "la riga delle opzioni va prima di [Network Data].");
    }
    std::vector<std::string_view> words = fields;
    words[0].remove_prefix(1);
    if (words[0].empty()) {
        words.erase(words.begin());
    }
    Options options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string word = Lowered(words[i]);
        if (word == "hz" || word == "khz" || word == "mhz" || word == "ghz") {
            options.hzPerUnit = word == "hz" ? 1 : word == "khz" ? 1e3 : word == "mhz" ? 1e6 : 1e9;
        } else if (word == "ri" || word == "ma" || word == "db") {
            options.format = word == "ri"   ? TouchstoneFormat::RealImaginary
                             : word == "ma" ? TouchstoneFormat::MagnitudeAngle
                                            : TouchstoneFormat::DecibelAngle;
        } else if (word == "y" || word == "z" || word == "h" || word == "g") {
            RefuseAt(line, "il file contiene parametri " +
                               std::string(1, static_cast<char>(word[0] - 'a' + 'A')) +
                               "; si leggono solo parametri S.");
        } else if (word == "r") {
            if (i + 1 == words.size()) {
                RefuseAt(line, "dopo R serve la resistenza di riferimento in ohm.");
            }
            options.reference = Number(words[++i], line);
            if (!(options.reference > 0)) {
                RefuseAt(line, "la resistenza di riferimento deve essere maggiore di zero.");
            }
        } else if (word != "s") {
            RefuseAt(line, Quoted(words[i]) +
                               " non è un'opzione di Touchstone (unità Hz, kHz, MHz, GHz; "
                               "parametro S; formato RI, MA, DB; R e la resistenza).");
        }
    }
    options_ = options;
}

void Reader::AddReferences(std::size_t line, const std::vector<std::string_view>& fields) {
    for (const std::string_view field : fields) {
        if (references_.size() == 2) {
            RefuseAt(line, "[Reference] ha più di 2 resistenze; ne servono 2, una per porta.");
        }
        const double value = Number(field, line);
        if (!(value > 0)) {
            RefuseAt(line, "una resistenza di riferimento deve essere maggiore di zero.");
        }
        references_.push_back(value);
    }
    referenceOpen_ = references_.size() < 2;
}

void Reader::NumberLine(std::size_t line, const std::vector<std::string_view>& fields) {
    if (version2_) {
        if (section_ == Section::NoiseData) {
            return;
        }
        if (section_ != Section::NetworkData) {
            RefuseAt(line, "numeri prima di [Network Data].");
        }
    } else if (!options_) {
        RefuseAt(line, "dati prima della riga delle opzioni; un file Touchstone la scrive prima "
                       "dei dati, per esempio «# Hz S RI R 50».");
    }
    std::vector<double> values;
    values.reserve(fields.size());
    for (const std::string_view field : fields) {
        values.push_back(Number(field, line));
    }
    if (version2_) {
        VersionTwoNumbers(line, values);
    } else {
        VersionOneRow(line, values);
    }
}

void Reader::VersionOneRow(std::size_t line, const std::vector<double>& values) {
    // Noise parameters follow the network data, five numbers a row, the first row starting at a
    // frequency not above the last one.
    const bool noiseStarts = values.size() == 5 && !points_.empty() &&
                             !(values[0] * options_->hzPerUnit > points_.back().f);
    if (versionOneNoise_ || noiseStarts) {
        if (values.size() != 5) {
            RefuseAt(line, std::to_string(values.size()) +
                               " numeri tra i dati di rumore, che ne hanno 5 per riga.");
        }
        versionOneNoise_ = true;
        return;
    }
    if (values.size() != 9) {
        RefuseAt(line, std::to_string(values.size()) +
                           " numeri; una riga di dati a 2 porte ne ha 9 (" +
                           RowLayout(RowOrder::Version1) + ")." + CountHint(values.size()));
    }
    AddPoint(line, values);
}

void Reader::VersionTwoNumbers(std::size_t line, const std::vector<double>& values) {
    const std::size_t needed = NumbersPerRow(order_);
    if (pending_.empty()) {
        pendingLine_ = line;
    }
    if (pending_.size() + values.size() > needed) {
        const std::string total = std::to_string(pending_.size() + values.size());
        RefuseAt(line, (pendingLine_ == line
                            ? total + " numeri"
                            : "la frequenza cominciata alla riga " + std::to_string(pendingLine_) +
                                  " arriva a " + total + " numeri") +
                           "; una frequenza di un doppio bipolo ne ha " + std::to_string(needed) +
                           " (" + RowLayout(order_) +
                           ") e ogni frequenza comincia una riga nuova.");
    }
    pending_.insert(pending_.end(), values.begin(), values.end());
    if (pending_.size() == needed) {
        AddPoint(pendingLine_, pending_);
        pending_.clear();
    }
}

std::complex<double> Reader::Parameter(std::size_t line, double first, double second,
                                       const char* name) const {
    if (options_->format == TouchstoneFormat::RealImaginary) {
        return {first, second};
    }
    const double magnitude =
        options_->format == TouchstoneFormat::DecibelAngle ? std::pow(10.0, first / 20) : first;
    if (!std::isfinite(magnitude)) {
        RefuseAt(line, std::string(name) + " di " + NumberToText(first) +
                           " dB è fuori dall'intervallo dei numeri rappresentabili.");
    }
    const double radians = second * std::numbers::pi / 180;
    return {magnitude * std::cos(radians), magnitude * std::sin(radians)};
}

void Reader::AddPoint(std::size_t line, const std::vector<double>& values) {
    const double f = values[0] * options_->hzPerUnit;
    if (!std::isfinite(f)) {
        RefuseAt(line, "la frequenza " + Quoted(NumberToText(values[0])) +
                           " è fuori dall'intervallo dei numeri rappresentabili.");
    }
    if (f < 0) {
        RefuseAt(line, "la frequenza " + FrequencyText(f) + " è negativa.");
    }
    if (!points_.empty() && !(f > points_.back().f)) {
        RefuseAt(line, "la frequenza " + FrequencyText(f) + " non è maggiore della precedente (" +
                           FrequencyText(points_.back().f) + ", riga " +
                           std::to_string(lastPointLine_) + "); le frequenze devono crescere.");
    }
    const auto at = [&](std::size_t pair, const char* name) {
        return Parameter(line, values[1 + 2 * pair], values[2 + 2 * pair], name);
    };
    Scattering s;
    switch (order_) {
    case RowOrder::Version1:
    case RowOrder::Order21_12:
        s = {at(0, "S11"), at(1, "S21"), at(2, "S12"), at(3, "S22")};
        break;
    case RowOrder::Order12_21:
        s = {at(0, "S11"), at(2, "S21"), at(1, "S12"), at(3, "S22")};
        break;
    case RowOrder::Lower:
        s = {at(0, "S11"), at(1, "S21"), at(1, "S21"), at(2, "S22")};
        break;
    case RowOrder::Upper:
        s = {at(0, "S11"), at(1, "S12"), at(1, "S12"), at(2, "S22")};
        break;
    }
    points_.push_back({f, s});
    lastPointLine_ = line;
}

TwoPortData Reader::Finish() {
    if (referenceOpen_) {
        RefuseAt(referenceLine_, "[Reference]" + ReferenceCountText(references_.size()));
    }
    if (!options_) {
        Refuse("Il file non ha la riga delle opzioni (per esempio «# Hz S RI R 50»): non è un "
               "file Touchstone.");
    }
    if (version2_) {
        if (section_ == Section::Header || section_ == Section::Information) {
            Refuse("Il file non ha la sezione [Network Data].");
        }
        if (!pending_.empty()) {
            RefuseAt(pendingLine_, "la frequenza si interrompe dopo " +
                                       std::to_string(pending_.size()) + " numeri; ne servono " +
                                       std::to_string(NumbersPerRow(order_)) +
                                       ": il file sembra troncato.");
        }
        if (section_ != Section::Ended) {
            Refuse("Il file finisce senza [End]: sembra troncato.");
        }
        if (points_.size() != *declaredFrequencies_) {
            Refuse("Il file dichiara " + std::to_string(*declaredFrequencies_) +
                   " frequenze (riga " + std::to_string(declaredFrequenciesLine_) +
                   ") ma ne contiene " + std::to_string(points_.size()) + ".");
        }
    }
    if (points_.empty()) {
        Refuse("Il file non contiene dati di rete.");
    }
    TwoPortData data{options_->reference, options_->reference, std::move(points_)};
    if (references_.size() == 2) {
        data.referenceR1 = references_[0];
        data.referenceR2 = references_[1];
    }
    return data;
}

// The port count an extension ".s<n>p" names; nullopt for any other name.
std::optional<std::size_t> PortsOfExtension(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    const std::string_view base =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string extension = Lowered(base.substr(dot + 1));
    if (extension.size() < 3 || extension.size() > 6 || extension.front() != 's' ||
        extension.back() != 'p') {
        return std::nullopt;
    }
    std::size_t ports = 0;
    const char* first = extension.data() + 1;
    const char* last = extension.data() + extension.size() - 1;
    const auto [end, error] = std::from_chars(first, last, ports);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return ports;
}

} // namespace

TouchstoneReading ReadTouchstone(std::string_view text, std::string_view fileName) {
    if (const auto ports = PortsOfExtension(fileName); ports && *ports != 2) {
        return {std::nullopt, "Il file è a " + PortsText(*ports) + " (estensione .s" +
                                  std::to_string(*ports) +
                                  "p); serve un doppio bipolo, un file .s2p."};
    }
    try {
        Reader reader;
        std::size_t line = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            ++line;
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view whole = text.substr(start, end - start);
            reader.Take(line, whole.substr(0, whole.find('!')));
            start = end + 1;
        }
        return {reader.Finish(), {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.sentence};
    }
}

} // namespace lchp
