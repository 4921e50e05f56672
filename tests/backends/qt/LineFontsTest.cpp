// The screen font list as the Font Setting dialog shows it.

#include "backends/qt/LineFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvinex::qt {
namespace {

TEST(LineFonts, EachFamilyOnceByItsNameInTheDatabasesOrder) {
    struct Case {
        QStringList families;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        // Two foundries of one family: one entry, where the first stood.
        {{"Arial", "C059 [UKWN]", "C059 [urw]", "DejaVu Sans"}, {"Arial", "C059", "DejaVu Sans"}},
        // The order is the database's, not sorted again.
        {{"Zapf [urw]", "Arial", "Zapf [UKWN]"}, {"Zapf", "Arial"}},
        // A family whose own name holds brackets keeps them unless they close the name.
        {{"Noto [Mono] Sans", "Foundry-less[x]"}, {"Noto [Mono] Sans", "Foundry-less[x]"}},
        {{QString::fromUtf8("ＭＳ Ｐゴシック [ricoh]")}, {"ＭＳ Ｐゴシック"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(familyNames(c.families), c.names) << c.families.join(", ").toStdString();
    }
}

} // namespace
} // namespace dorvinex::qt
