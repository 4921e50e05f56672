#pragma once

#include "settings/Settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvinex {

// One entry of the settings file as the clock reads and writes it. Readers and writers spell
// some keys differently: written with a trailing blank and read without, or read under the
// written spelling. The store matches and stores names without their surrounding blanks, so
// both spellings reach the one entry.
template <typename Value>
struct SettingsKey {
    std::string_view section;
    std::string_view readName;    // the key as the readers pass it
    std::string_view writtenName; // the key as the writers pass it, trailing blank and all
    Value startUpDefault;         // what the start-up read gives when the file has no entry
    // What a dialog's load step gives when the file has no entry; none where no dialog reads it.
    std::optional<Value> dialogDefault;
};

using NumberKey = SettingsKey<int32_t>;        // read with rini
using TextKey = SettingsKey<std::string_view>; // read with rinis

// The red, green and blue components of one colour.
struct ColourKeys {
    NumberKey red;
    NumberKey green;
    NumberKey blue;
};

// Every key the clock stores, in the order start-up reads them. Index 0 of a line's keys is the
// upper line, of an alarm's keys alarm 1. Two columns of defaults, because start-up and the
// dialogs' load steps each read the keys the dialogs hold; they differ for the lower pattern
// alone, which has a leading blank at start-up only.
namespace keys {

// clang-format off
//                                    section       read     written  start-up  dialog
inline constexpr NumberKey wx         {"wx",         "wx",    "wx",    50,       {}};
inline constexpr NumberKey wy         {"wy",         "wy",    "wy",    50,       {}};
inline constexpr NumberKey sx         {"sx",         "sx",    "sx",    126,      {}};
inline constexpr NumberKey sy         {"sy",         "sy",    "sy",    52,       {}};
// The body colour alone is read under the written names.
inline constexpr ColourKeys bodyColour{{"Body color", "red  ", "red  ", 79,      {}},
                                       {"Body color", "green", "green", 79,      {}},
                                       {"Body color", "blue ", "blue ", 79,      {}}};
inline constexpr ColourKeys mojiColour{{"moji color", "red",   "red  ", 0,       {}},
                                       {"moji color", "green", "green", 0,       {}},
                                       {"moji color", "blue",  "blue ", 0,       {}}};
inline constexpr ColourKeys backColour{{"Back color", "red",   "red  ", 247,     {}},
                                       {"Back color", "green", "green", 160,     {}},
                                       {"Back color", "blue",  "blue ", 2,       {}}};
inline constexpr NumberKey noFrame    {"no frame",   "nf",    "nf",    0,        {}};
inline constexpr std::array<NumberKey, 4> alarmOn{{
                                      {"timer",      "cc1",   "cc1",   0,        0},
                                      {"timer",      "cc2",   "cc2",   0,        0},
                                      {"timer",      "cc3",   "cc3",   0,        0},
                                      {"timer",      "cc4",   "cc4",   0,        0}}};
inline constexpr std::array<NumberKey, 4> alarmHour{{
                                      {"timer",      "ct1",   "ct1",   0,        0},
                                      {"timer",      "ct2",   "ct2",   7,        7},
                                      {"timer",      "ct3",   "ct3",   12,       12},
                                      {"timer",      "ct4",   "ct4",   15,       15}}};
inline constexpr std::array<NumberKey, 4> alarmMinute{{
                                      {"timer",      "cm1",   "cm1",   0,        0},
                                      {"timer",      "cm2",   "cm2",   0,        0},
                                      {"timer",      "cm3",   "cm3",   0,        0},
                                      {"timer",      "cm4",   "cm4",   0,        0}}};
inline constexpr std::array<NumberKey, 2> fontSize{{
                                      {"font size",  "up",    "up ",   9,        9},
                                      {"font size",  "down",  "down ", 16,       16}}};
inline constexpr std::array<TextKey, 2> fontName{{
                                      {"font",       "up",    "up ",   "ms pゴシック",    "ms pゴシック"},
                                      {"font",       "down",  "down ", "times new roman", "times new roman"}}};
inline constexpr std::array<TextKey, 2> pattern{{
                                      {"text",       "up",    "up ",   "yy/mm/dd(aaa)",   "yy/mm/dd(aaa)"},
                                      {"text",       "down",  "down ", " am/pm h:mm",     "am/pm h:mm"}}};
inline constexpr std::array<NumberKey, 2> fontItalic{{
                                      {"font ita",   "up",    "up ",   0,        0},
                                      {"font ita",   "down",  "down ", 1,        1}}};
// clang-format on

} // namespace keys

// The entry's value as start-up reads it, its start-up default where the file has none.
int32_t readAtStartUp(const Settings& settings, const NumberKey& key);
std::string readAtStartUp(const Settings& settings, const TextKey& key);

// The entry's value as a dialog's load step reads it, with the dialog's default. A key that no
// dialog reads has no such default, and asking for it stops the program.
int32_t readInDialog(const Settings& settings, const NumberKey& key);
std::string readInDialog(const Settings& settings, const TextKey& key);

// Writes value to the entry under the key's written name.
template <typename Value>
void store(const Settings& settings, const SettingsKey<Value>& key, std::string_view value) {
    settings.wini(key.section, key.writtenName, value);
}

} // namespace dorvinex
