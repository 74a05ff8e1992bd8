// Fuzzes the Touchstone reader: whatever the bytes, it gives data or one sentence, never both, and
// the data it gives is sound (finite numbers, frequencies rising, references above 0). Written
// again by the writer and read back, that data must come out the same to the bit.

#include "print_input.h"
#include "touchstone/touchstone_reader.h"
#include "touchstone/touchstone_writer.h"

#include <bit>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Fail(std::string_view text, const char* what) {
    lchp::PrintInput(text);
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

bool Finite(std::complex<double> z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool Same(std::complex<double> a, std::complex<double> b) {
    return Same(a.real(), b.real()) && Same(a.imag(), b.imag());
}

bool Sound(const lchp::TwoPortData& data) {
    if (!(std::isfinite(data.referenceR1) && data.referenceR1 > 0 &&
          std::isfinite(data.referenceR2) && data.referenceR2 > 0) ||
        data.points.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const lchp::TouchstonePoint& point = data.points[i];
        const bool rising = i == 0 || point.f > data.points[i - 1].f;
        if (!std::isfinite(point.f) || point.f < 0 || !rising || !Finite(point.s.s11) ||
            !Finite(point.s.s21) || !Finite(point.s.s12) || !Finite(point.s.s22)) {
            return false;
        }
    }
    return true;
}

bool SameData(const lchp::TwoPortData& a, const lchp::TwoPortData& b) {
    if (!Same(a.referenceR1, b.referenceR1) || !Same(a.referenceR2, b.referenceR2) ||
        a.points.size() != b.points.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const lchp::TouchstonePoint& p = a.points[i];
        const lchp::TouchstonePoint& q = b.points[i];
        if (!Same(p.f, q.f) || !Same(p.s.s11, q.s.s11) || !Same(p.s.s21, q.s.s21) ||
            !Same(p.s.s12, q.s.s12) || !Same(p.s.s22, q.s.s22)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lchp::TouchstoneReading reading = lchp::ReadTouchstone(text, "misura.s2p");
    if (reading.data.has_value() == !reading.problem.empty()) {
        Fail(text, "data came with a problem, or neither came");
    }
    if (!reading.data) {
        return 0;
    }
    if (!Sound(*reading.data)) {
        Fail(text,
             "the data read holds a non-finite number, a falling frequency or a bad reference");
    }
    const lchp::ExportText written =
        lchp::TouchstoneText(*reading.data, lchp::TouchstoneFormat::RealImaginary, "again");
    if (!written.content) {
        Fail(text, "the writer refused data the reader gave");
    }
    const lchp::TouchstoneReading again = lchp::ReadTouchstone(*written.content, "again.s2p");
    if (!again.data || !SameData(*again.data, *reading.data)) {
        Fail(text, "the data written and read again is not the same");
    }
    return 0;
}
