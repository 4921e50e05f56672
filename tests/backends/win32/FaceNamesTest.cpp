// The face a line's font name asks GDI for: no display needed.
#include "backends/win32/LineFonts.h"
#include "settings/win32/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace dorvinex::win32 {
namespace {

TEST(Win32FaceNames, TheDefaultNameStandsForTheFirstJapaneseFaceInstalled) {
    struct Case {
        std::string name;
        std::vector<std::wstring> installed;
        std::wstring face;
    };
    const std::vector<std::wstring> windows = {L"Arial", L"MS PGothic", L"Yu Gothic UI", L"Meiryo"};
    const Case cases[] = {
        {"ms pゴシック", windows, L"MS PGothic"},
        {"MS Pゴシック", windows, L"MS PGothic"},
        {"ＭＳ Ｐゴシック", windows, L"MS PGothic"},
        // Windows without the optional Japanese fonts keeps Yu Gothic UI and Meiryo.
        {"ms pゴシック", {L"Arial", L"Yu Gothic UI", L"Meiryo"}, L"Yu Gothic UI"},
        {"ms pゴシック", {L"Meiryo"}, L"Meiryo"},
        // With none of them, GDI's own substitution is all there is.
        {"ms pゴシック", {L"Arial"}, L"ms pゴシック"},
        // A name the user chose stands, installed or not.
        {"Arial", windows, L"Arial"},
        {"MS PGothic", windows, L"MS PGothic"},
        {"Meiryo", windows, L"Meiryo"},
        {"ms pゴシック ", windows, L"ms pゴシック "},
        {"No Such Face", windows, L"No Such Face"},
    };
    for (const Case& c : cases) {
        auto installed = [&](std::wstring_view face) {
            return std::find(c.installed.begin(), c.installed.end(), face) != c.installed.end();
        };
        EXPECT_EQ(faceFor(c.name, installed), c.face) << c.name;
    }
}

TEST(Win32FaceNames, AnInstalledFaceIsFoundInAnyCaseAndAMissingOneIsNot) {
    std::vector<std::string> families = fontFamilyNames();
    ASSERT_FALSE(families.empty());
    for (const std::string& family : {families.front(), families.back()}) {
        std::wstring face = utf8ToWide(family);
        EXPECT_TRUE(faceInstalled(face)) << family;
        std::transform(face.begin(), face.end(), face.begin(), towupper);
        EXPECT_TRUE(faceInstalled(face)) << family << " in capitals";
    }
    EXPECT_FALSE(faceInstalled(L"No Such Face At All"));
    EXPECT_FALSE(faceInstalled(L""));
}

} // namespace
} // namespace dorvinex::win32
