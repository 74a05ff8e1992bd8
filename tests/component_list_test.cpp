#include "filter/component_list.h"

#include <gtest/gtest.h>
#include <limits>

namespace lchp {
namespace {

const LadderNetwork kPi{50,
                        50,
                        {{ElementKind::Inductor, Placement::Shunt, 1.5915494309189535e-06},
                         {ElementKind::Capacitor, Placement::Series, 3.2e-10},
                         {ElementKind::Inductor, Placement::Shunt, 0.5}}};

TEST(ComponentListTest, OneRowPerElementInBothStyles) {
    struct Row {
        const char* name;
        CsvDecimals style;
        const char* text;
    };
    const Row rows[] = {
        {"decimal point", CsvDecimals::DecimalPoint,
         "sigla,componente,collegamento,valore,u.m.\n"
         "L1,induttore,parallelo,1.5915494309189535e-06,H\n"
         "C2,condensatore,serie,3.2e-10,F\n"
         "L3,induttore,parallelo,0.5,H\n"},
        {"decimal comma", CsvDecimals::DecimalComma,
         "sigla;componente;collegamento;valore;u.m.\n"
         "L1;induttore;parallelo;1,5915494309189535e-06;H\n"
         "C2;condensatore;serie;3,2e-10;F\n"
         "L3;induttore;parallelo;0,5;H\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportText csv = ComponentListCsv(kPi, row.style);
        ASSERT_TRUE(csv.content) << csv.reason;
        EXPECT_EQ(*csv.content, row.text);
    }
    const ExportText empty = ComponentListCsv({50, 75, {}}, CsvDecimals::DecimalPoint);
    ASSERT_TRUE(empty.content) << empty.reason;
    EXPECT_EQ(*empty.content, "sigla,componente,collegamento,valore,u.m.\n");
}

TEST(ComponentListTest, NoListOfAnUnsoundLadder) {
    struct Row {
        const char* name;
        LadderNetwork network;
    };
    LadderNetwork nanValue = kPi;
    nanValue.elements[1].value = std::numeric_limits<double>::quiet_NaN();
    LadderNetwork negativeValue = kPi;
    negativeValue.elements[2].value = -1e-6;
    const Row rows[] = {
        {"NaN capacitor", nanValue},
        {"negative inductor", negativeValue},
        {"zero source", {0, 50, kPi.elements}},
        {"infinite load", {50, std::numeric_limits<double>::infinity(), kPi.elements}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string> problem = NetworkProblem(row.network);
        ASSERT_TRUE(problem);
        for (const CsvDecimals style : {CsvDecimals::DecimalPoint, CsvDecimals::DecimalComma}) {
            const ExportText csv = ComponentListCsv(row.network, style);
            EXPECT_FALSE(csv.content) << *csv.content;
            EXPECT_EQ(csv.reason.rfind(*problem, 0), 0U) << csv.reason;
        }
    }
}

} // namespace
} // namespace lchp
