#include "backends/win32/LineFonts.h"

#include "backends/win32/Dpi.h"
#include "settings/win32/WideText.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace dorvinex::win32 {

namespace {

int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) {
    *reinterpret_cast<bool*>(param) = true;
    return 0;
}

// ASCII letters in lower case; the rest, full-width letters among them, as it is.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

bool faceInstalled(std::wstring_view face) {
    if (face.empty() || face.size() >= LF_FACESIZE) {
        return false;
    }
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// Face names match without regard to case, as GDI matches them.
std::wstring faceFor(std::string_view name, const FaceInstalled& installed) {
    static constexpr std::string_view defaultNames[] = {"ms pゴシック", "ＭＳ Ｐゴシック"};
    static constexpr std::wstring_view japaneseFaces[] = {L"MS PGothic", L"Yu Gothic UI",
                                                          L"Meiryo"};
    std::string lower = asciiLower(name);
    if (std::find(std::begin(defaultNames), std::end(defaultNames), lower) !=
        std::end(defaultNames)) {
        for (std::wstring_view face : japaneseFaces) {
            if (installed(face)) {
                return std::wstring(face);
            }
        }
    }
    return utf8ToWide(name);
}

OwnedFont createLineFont(const LineFont& font, UINT dpi) {
    LOGFONTW description{};
    description.lfHeight = fontHeight(font.size, dpi);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.italic ? TRUE : FALSE;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wstring name = faceFor(font.name);
    name.copy(description.lfFaceName, LF_FACESIZE - 1);
    return OwnedFont(CreateFontIndirectW(&description));
}

HFONT LineFonts::get(const LineFont& font, UINT dpi) {
    for (size_t i = 0; i < made.size(); ++i) {
        if (made[i].handle && made[i].dpi == dpi && made[i].font == font) {
            lastUsed = i;
            return made[i].handle.get();
        }
    }
    // A line's font changed: the one not used last makes way, as the other line still uses
    // the one that was.
    size_t slot = made[0].handle ? 1 - lastUsed : 0;
    made[slot] = {font, dpi, createLineFont(font, dpi)};
    lastUsed = slot;
    return made[slot].handle.get();
}

namespace {

int CALLBACK collectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto& names = *reinterpret_cast<std::vector<std::string>*>(param);
    std::wstring_view face = font->lfFaceName;
    // Vertical faces of East Asian fonts have their names begin with "@".
    if (face.empty() || face.front() == L'@') {
        return 1;
    }
    std::string name = wideToUtf8(face);
    // Each family comes once for every character set it covers.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
    }
    return 1;
}

} // namespace

std::vector<std::string> fontFamilyNames() {
    std::vector<std::string> names;
    HDC screen = GetDC(nullptr);
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &all, collectFamily, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, screen);
    return names;
}

} // namespace dorvinex::win32
