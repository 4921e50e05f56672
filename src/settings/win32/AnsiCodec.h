#pragma once

#include "settings/TextCodec.h"

namespace dorvinex {

// The settings file's text form on Windows: the ANSI code page, as files of earlier versions
// were written, and CRLF line breaks in a new file. A character the code page lacks comes out
// as its default character ("?") or its nearest letter; the store sees that the text does not
// come back and writes the file as UTF-8 instead.
TextCodec ansiCodePageCodec();

} // namespace dorvinex
