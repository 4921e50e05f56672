// The screen font list as the Font Setting dialog shows it.

#include "backends/qt/LineFonts.h"

#include <QFontMetricsF>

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

// The fonts that stand in here for the default fonts (a CJK font for MS PGothic, whose line is
// nearly half an em taller) measure as the fonts they stand in for, 12 and 24 pixels high at
// the default sizes, and draw their glyphs on those fonts' baselines; another font keeps its
// own line.
TEST(LineFonts, TheDefaultFontsMeasureAsTheFontsTheyStandInFor) {
    struct Case {
        LineFont font;
        const char* caption;
        double height;
        double baseline; // below the label's top
    } cases[] = {
        {{"ms pゴシック", 9, false, false}, "01/03/30(金)", 12, 10},
        {{"times new roman", 16, false, true}, " pm 3:07", 24, 19},
        {{"Times New Roman", 16, false, true}, "pm\n3:07", 48, 19},
    };
    for (const Case& c : cases) {
        QFont font = lineFont(c.font);
        TextLines lines = textLines(c.font, font);
        LabelSize size = captionSize(font, lines, QString::fromUtf8(c.caption));
        EXPECT_DOUBLE_EQ(size.height, c.height) << c.caption;
        EXPECT_DOUBLE_EQ(lines.shift + QFontMetricsF(font).ascent(), c.baseline) << c.caption;
    }
    LineFont other{"DejaVu Sans", 12, false, false};
    QFont font = lineFont(other);
    QFontMetricsF metrics(font);
    TextLines lines = textLines(other, font);
    EXPECT_DOUBLE_EQ(captionSize(font, lines, "1\n2").height,
                     2 * metrics.height() + metrics.leading());
    EXPECT_DOUBLE_EQ(lines.shift, 0);
}

} // namespace
} // namespace dorvinex::qt
