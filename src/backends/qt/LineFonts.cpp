#include "backends/qt/LineFonts.h"

#include "backends/qt/QtText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace dorvinex::qt {

namespace {

// The upper line's default font is a Japanese Windows font. Where it is not installed, the
// common Japanese fonts of Linux desktops stand in, so the weekday's glyphs show in a face
// made for them rather than in whatever the generic fallback finds first.
void addJapaneseStandIns() {
    static const bool added = [] {
        QFont::insertSubstitutions(QString::fromUtf8("ms pゴシック"),
                                   {"Noto Sans CJK JP", "IPAPGothic", "VL PGothic", "Sans Serif"});
        return true;
    }();
    (void)added;
}

} // namespace

QFont lineFont(const LineFont& font) {
    addJapaneseStandIns();
    QFont result(QString::fromStdString(font.name));
    result.setPointSizeF(font.size > 0 ? font.size : 1);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

std::vector<std::string> familyNames(const QStringList& families) {
    std::vector<std::string> names;
    QSet<QString> seen;
    for (QString family : families) {
        if (family.endsWith(QLatin1Char(']'))) {
            qsizetype foundry = family.lastIndexOf(QLatin1String(" ["));
            if (foundry > 0) {
                family.truncate(foundry);
            }
        }
        if (!seen.contains(family)) {
            seen.insert(family);
            names.push_back(utf8Text(family));
        }
    }
    return names;
}

std::vector<std::string> fontFamilyNames() {
    return familyNames(QFontDatabase::families());
}

LabelSize captionSize(const QFont& font, const QString& caption) {
    QFontMetricsF metrics(font);
    const QStringList lines = caption.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    double height = metrics.height() * static_cast<double>(lines.size()) +
                    metrics.leading() * static_cast<double>(lines.size() - 1);
    return {width, height};
}

} // namespace dorvinex::qt
