#include "backends/qt/LineFonts.h"

#include "backends/qt/QtText.h"
#include "face/LineMetrics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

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

TextLines textLines(const LineFont& line, const QFont& font) {
    QFontMetricsF metrics(font);
    // The em in the whole pixels the font was matched at, as the system's metrics have it.
    if (std::optional<LineBox> box = defaultFontLine(line.name, QFontInfo(font).pixelSize())) {
        return {static_cast<double>(box->height()), 0, box->ascent - metrics.ascent()};
    }
    return {metrics.height(), metrics.leading(), 0};
}

LabelSize captionSize(const QFont& font, const TextLines& lines, const QString& caption) {
    QFontMetricsF metrics(font);
    const QStringList parts = caption.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& part : parts) {
        width = std::max(width, metrics.horizontalAdvance(part));
    }
    double count = static_cast<double>(parts.size());
    return {width, lines.lineHeight * count + lines.gap * (count - 1)};
}

} // namespace dorvinex::qt
