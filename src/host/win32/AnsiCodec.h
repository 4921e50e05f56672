#pragma once

#include "settings/TextCodec.h"

namespace dorvinex {

// The settings file's text form on Windows: the ANSI code page, as files of earlier versions
// were written, and CRLF line breaks in a new file. A character the code page lacks is
// written as its default character ("?").
TextCodec ansiCodePageCodec();

} // namespace dorvinex
