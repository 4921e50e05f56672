#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace dorvinex::win32 {

// A caption's lines as DrawTextW takes them: CRLF between lines.
std::wstring captionForDrawing(std::string_view caption);

// The extent of a caption in the font selected into dc, in that dc's pixels: the widest line
// across, and one font height for each line down, as an auto-sizing label takes it. An empty
// caption is one line high.
SIZE captionExtent(HDC dc, std::string_view caption);

} // namespace dorvinex::win32
