#pragma once

#include "forms/Backend.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace dorvinex::qt {

// The font a line is written in. Names go through the system's font matching; a name it does
// not know falls back to a font that has the caption's glyphs.
QFont lineFont(const LineFont& font);

// The font families as the font database lists them, in its order, each family once by its
// name: a family that several foundries make comes as "Name [foundry]" once for each of them.
std::vector<std::string> familyNames(const QStringList& families);

// The names of the font families the system has, as familyNames gives them.
std::vector<std::string> fontFamilyNames();

// How the text lines of a caption stand in its label: each is lineHeight high and gap apart
// from the next, its glyphs drawn `shift` lower than the font itself would draw them below the
// line's top.
struct TextLines {
    double lineHeight = 0;
    double gap = 0;
    double shift = 0;
};

// The lines of that font as the system measures them; the default fonts' stand-ins take the
// line of the font they stand in for.
TextLines textLines(const LineFont& line, const QFont& font);

// The size a caption takes as an auto-sizing label measures it: the widest of its lines by as
// many lines as it holds, an empty caption one line high.
LabelSize captionSize(const QFont& font, const TextLines& lines, const QString& caption);

} // namespace dorvinex::qt
