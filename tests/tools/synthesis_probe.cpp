// The synthesis as a command, for the scipy comparison (tests/scripts/scipy_oracle_test.py):
//   synthesis_probe level butterworth|chebyshev ORDER RIPPLE_DB X...
//     S21 in dB of the design with its cut-off at 1 MHz, at f = X MHz, one per line. Odd orders
//     and Butterworth between 50 and 50 ohm; even-order Chebyshev on the load that passes the
//     ripple peaks at 0 dB, as the textbook response does.
//   synthesis_probe order butterworth|chebyshev RIPPLE_DB FP FS AS
//     the least order meeting the stop band, or "none".
// Exit status 2 with a sentence on stderr for arguments it cannot use.

#include "filter/ladder_network.h"
#include "synthesis/high_pass_design.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace lchp;

constexpr double kCutoffHz = 1e6;

int Usage(const char* why) {
    std::fprintf(stderr, "synthesis_probe: %s\n", why);
    return 2;
}

std::optional<double> Number(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

std::optional<Approximation> ApproximationNamed(const std::string& name) {
    if (name == "butterworth") {
        return Approximation::Butterworth;
    }
    if (name == "chebyshev") {
        return Approximation::Chebyshev;
    }
    return std::nullopt;
}

int Level(Approximation approximation, int argc, char** argv) {
    const std::optional<double> order = Number(argv[3]);
    const std::optional<double> ripple = Number(argv[4]);
    if (!order || !ripple) {
        return Usage("order and ripple must be numbers");
    }
    HighPassRequest request;
    request.approximation = approximation;
    request.order = static_cast<int>(*order);
    request.rippleDb = *ripple;
    request.cutoffHz = kCutoffHz;
    if (approximation == Approximation::Chebyshev && request.order % 2 == 0) {
        request.loadR = request.sourceR / EvenOrderChebyshevLoad(*ripple);
    }
    const DesignOutcome outcome = DesignHighPass(request);
    if (!outcome.design) {
        return Usage(outcome.problem->message.c_str());
    }
    for (int i = 5; i < argc; ++i) {
        const std::optional<double> x = Number(argv[i]);
        if (!x) {
            return Usage("frequencies must be numbers");
        }
        std::printf("%.17g\n", NetworkSampleAt(outcome.design->network, *x * kCutoffHz).s21Db);
    }
    return 0;
}

int Order(Approximation approximation, char** argv) {
    const std::optional<double> ripple = Number(argv[3]);
    const std::optional<double> fp = Number(argv[4]);
    const std::optional<double> fs = Number(argv[5]);
    const std::optional<double> as = Number(argv[6]);
    if (!ripple || !fp || !fs || !as) {
        return Usage("ripple, fp, fs and As must be numbers");
    }
    HighPassRequest request;
    request.approximation = approximation;
    request.rippleDb = *ripple;
    request.cutoffHz = *fp;
    request.stopBand = StopBandRequirement{*fs, *as};
    const std::optional<int> order = LeastOrderMeeting(request);
    if (order) {
        std::printf("%d\n", *order);
    } else {
        std::printf("none\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        return Usage("usage: level KIND ORDER RIPPLE X... | order KIND RIPPLE FP FS AS");
    }
    const std::string mode = argv[1];
    const std::optional<Approximation> approximation = ApproximationNamed(argv[2]);
    if (!approximation) {
        return Usage("the kind is butterworth or chebyshev");
    }
    if (mode == "level") {
        return Level(*approximation, argc, argv);
    }
    if (mode == "order" && argc == 7) {
        return Order(*approximation, argv);
    }
    return Usage("usage: level KIND ORDER RIPPLE X... | order KIND RIPPLE FP FS AS");
}
