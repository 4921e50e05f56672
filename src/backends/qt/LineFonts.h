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

// The size a caption takes as an auto-sizing label measures it: the widest of its lines by as
// many lines as it holds, an empty caption one line high.
LabelSize captionSize(const QFont& font, const QString& caption);

} // namespace dorvinex::qt
