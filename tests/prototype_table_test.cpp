// The prototype values against published tables, each value typed in as printed: the closed
// forms must land within one unit of the last printed digit where a table is correctly rounded.
// Half a unit would be the rounding alone, but even those tables' last digits are not all
// correctly rounded: a few entries sit up to 0.56 of a unit from the exact values. Older tables
// stray further, and say how far where they are checked.

#include "synthesis/prototype.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace lchp {
namespace {

// One unit of the last digit of a printed number: "0.7654" -> 0.0001, "1.848" -> 0.001.
double LastDigit(const std::string& printed) {
    const std::size_t point = printed.find('.');
    const auto decimals =
        point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
    return std::pow(10.0, -decimals);
}

std::vector<std::string> Words(const char* line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Within `units` of the last printed digit.
void ExpectPrinted(const std::vector<double>& g, const std::vector<std::string>& printed,
                   double units = 1) {
    ASSERT_EQ(g.size(), printed.size());
    for (std::size_t k = 0; k < g.size(); ++k) {
        EXPECT_NEAR(g[k], std::stod(printed[k]), units * LastDigit(printed[k]))
            << "g" << k + 1 << " printed " << printed[k];
    }
}

// Maximally flat prototypes, equal terminations, as printed (four significant figures) in
// Matthaei, Young and Jones, "Microwave Filters, Impedance-Matching Networks, and Coupling
// Structures" (1964), Table 4.05-1(a).
TEST(PrototypeTableTest, ButterworthHandbookTable) {
    const char* rows[] = {
        "2.000",
        "1.414 1.414",
        "1.000 2.000 1.000",
        "0.7654 1.848 1.848 0.7654",
        "0.6180 1.618 2.000 1.618 0.6180",
        "0.5176 1.414 1.932 1.932 1.414 0.5176",
        "0.4450 1.247 1.802 2.000 1.802 1.247 0.4450",
        "0.3902 1.111 1.663 1.962 1.962 1.663 1.111 0.3902",
        "0.3473 1.000 1.532 1.879 2.000 1.879 1.532 1.000 0.3473",
        "0.3129 0.9080 1.414 1.782 1.975 1.975 1.782 1.414 0.9080 0.3129",
    };
    for (int order = 1; order <= 10; ++order) {
        SCOPED_TRACE(order);
        const auto g = PrototypeValues(Approximation::Butterworth, order, 0, 1);
        ASSERT_TRUE(g);
        ExpectPrinted(*g, Words(rows[order - 1]));
    }
}

// Equal-ripple prototypes with a shunt capacitor first, as printed in RF Cafe's table of
// "Chebyshev Filter Lowpass Prototype Element Values" (capacitor input, 1 ohm source): g1 to gN
// and then the load. An even order ends on a load below 1 ohm, the handbooks' coth^2(beta / 4)
// read as a conductance.
TEST(PrototypeTableTest, ChebyshevPublishedTable) {
    struct Row {
        double rippleDb;
        const char* values; // g1 ... gN load
    };
    const Row rows[] = {
        {0.01, "0.4489 0.4078 0.9085"},
        {0.01, "0.6292 0.9703 0.6292 1"},
        {0.01, "0.7129 1.2004 1.3213 0.6476 0.9085"},
        {0.01, "0.7563 1.3049 1.5773 1.3049 0.7563 1"},
        {0.01, "0.7814 1.3600 1.6897 1.5350 1.4970 0.7098 0.9085"},
        {0.01, "0.7970 1.3924 1.7481 1.6331 1.7481 1.3924 0.7970 1"},
        {0.01, "0.8073 1.4131 1.7824 1.6833 1.8529 1.6193 1.5555 0.7334 0.9085"},
        {0.01, "0.8145 1.4271 1.8044 1.7125 1.9058 1.7125 1.8044 1.4271 0.8145 1"},
        {0.1, "0.8431 0.6220 0.7378"},
        {0.1, "1.0316 1.1474 1.0316 1"},
        {0.1, "1.1088 1.3062 1.7704 0.8181 0.7378"},
        {0.1, "1.1468 1.3712 1.9750 1.3712 1.1468 1"},
        {0.1, "1.1681 1.4040 2.0562 1.5171 1.9029 0.8618 0.7378"},
        {0.1, "1.1812 1.4228 2.0967 1.5734 2.0967 1.4228 1.1812 1"},
        {0.1, "1.1898 1.4346 2.1199 1.6010 2.1700 1.5641 1.9445 0.8778 0.7378"},
        {0.1, "1.1957 1.4426 2.1346 1.6167 2.2054 1.6167 2.1346 1.4426 1.1957 1"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> printed = Words(row.values);
        const std::string load = printed.back();
        printed.pop_back();
        const auto order = static_cast<int>(printed.size());
        SCOPED_TRACE(testing::Message() << row.rippleDb << " dB, N = " << order);
        const double loadR = order % 2 == 0 ? 1 / EvenOrderChebyshevLoad(row.rippleDb) : 1.0;
        if (order % 2 == 0) {
            EXPECT_NEAR(loadR, std::stod(load), LastDigit(load));
        }
        const auto g = PrototypeValues(Approximation::Chebyshev, order, row.rippleDb, loadR);
        ASSERT_TRUE(g);
        ExpectPrinted(*g, printed);
    }
}

// Equal-ripple prototypes as printed (four decimals) in Pozar, "Microwave Engineering", Table 8.4:
// g1 to gN and then g(N+1), which an even order gives as the load's conductance, the same
// coth^2(beta / 4) the table above prints as a resistance. This table's own entries stray up to
// six units of their last digit from the exact values: its 3 dB load prints 5.8095 where
// coth^2(beta / 4) is 5.80890, and its 3 dB, N = 5 middle value 4.5381 where the recurrence gives
// 4.53755. Seven units still tell a wrong recurrence, order or load from the table's rounding.
constexpr double kHandbookUnits = 7;
TEST(PrototypeTableTest, ChebyshevMicrowaveHandbookTable) {
    struct Row {
        double rippleDb;
        const char* values; // g1 ... gN g(N+1)
    };
    const Row rows[] = {
        {0.5, "0.6986 1.0000"},
        {0.5, "1.4029 0.7071 1.9841"},
        {0.5, "1.5963 1.0967 1.5963 1.0000"},
        {0.5, "1.6703 1.1926 2.3661 0.8419 1.9841"},
        {0.5, "1.7058 1.2296 2.5408 1.2296 1.7058 1.0000"},
        {0.5, "1.7254 1.2479 2.6064 1.3137 2.4758 0.8696 1.9841"},
        {0.5, "1.7372 1.2583 2.6381 1.3444 2.6381 1.2583 1.7372 1.0000"},
        {0.5, "1.7451 1.2647 2.6564 1.3590 2.6964 1.3389 2.5093 0.8796 1.9841"},
        {0.5, "1.7504 1.2690 2.6678 1.3673 2.7239 1.3673 2.6678 1.2690 1.7504 1.0000"},
        {0.5, "1.7543 1.2721 2.6754 1.3725 2.7392 1.3806 2.7231 1.3485 2.5239 0.8842 1.9841"},
        {3.0, "1.9953 1.0000"},
        {3.0, "3.1013 0.5339 5.8095"},
        {3.0, "3.3487 0.7117 3.3487 1.0000"},
        {3.0, "3.4389 0.7483 4.3471 0.5920 5.8095"},
        {3.0, "3.4817 0.7618 4.5381 0.7618 3.4817 1.0000"},
        {3.0, "3.5045 0.7685 4.6061 0.7929 4.4641 0.6033 5.8095"},
        {3.0, "3.5182 0.7723 4.6386 0.8039 4.6386 0.7723 3.5182 1.0000"},
        {3.0, "3.5277 0.7745 4.6575 0.8089 4.6990 0.8018 4.4990 0.6073 5.8095"},
        {3.0, "3.5340 0.7760 4.6692 0.8118 4.7272 0.8118 4.6692 0.7760 3.5340 1.0000"},
        {3.0, "3.5384 0.7771 4.6768 0.8136 4.7425 0.8164 4.7260 0.8051 4.5142 0.6091 5.8095"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> printed = Words(row.values);
        const std::string last = printed.back();
        printed.pop_back();
        const auto order = static_cast<int>(printed.size());
        SCOPED_TRACE(testing::Message() << row.rippleDb << " dB, N = " << order);
        const double loadConductance = order % 2 == 0 ? EvenOrderChebyshevLoad(row.rippleDb) : 1.0;
        EXPECT_NEAR(loadConductance, std::stod(last), kHandbookUnits * LastDigit(last));
        const auto g =
            PrototypeValues(Approximation::Chebyshev, order, row.rippleDb, 1 / loadConductance);
        ASSERT_TRUE(g);
        ExpectPrinted(*g, printed, kHandbookUnits);
    }
}

// The 1 dB equal-ripple prototypes of odd order, equal terminations, as printed in Matthaei, Young
// and Jones, section 4.05, whose N = 7 ends stray 1.6 units from the exact 2.16656.
TEST(PrototypeTableTest, ChebyshevOneDecibelOddOrders) {
    const char* rows[] = {
        "2.0236 0.9941 2.0236",
        "2.1349 1.0911 3.0009 1.0911 2.1349",
        "2.1664 1.1116 3.0936 1.1735 3.0936 1.1116 2.1664",
    };
    for (const char* row : rows) {
        const std::vector<std::string> printed = Words(row);
        const auto order = static_cast<int>(printed.size());
        SCOPED_TRACE(order);
        const auto g = PrototypeValues(Approximation::Chebyshev, order, 1.0, 1);
        ASSERT_TRUE(g);
        ExpectPrinted(*g, printed, kHandbookUnits);
    }
}

// The first-order equal-ripple prototype is a single capacitor 2 / sinh(beta / 2), the same
// figure every handbook table opens with.
TEST(PrototypeTableTest, ChebyshevFirstOrder) {
    struct Row {
        double rippleDb;
        const char* g1;
    };
    const Row rows[] = {
        {0.01, "0.0960"}, {0.1, "0.3052"}, {0.5, "0.6986"}, {1.0, "1.0177"}, {3.0, "1.9953"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rippleDb);
        const auto g = PrototypeValues(Approximation::Chebyshev, 1, row.rippleDb, 1);
        ASSERT_TRUE(g);
        ExpectPrinted(*g, {row.g1});
    }
}

} // namespace
} // namespace lchp
