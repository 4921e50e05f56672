/*
 * Gathers the settings keys into one list of numbers and one of texts, stores a distinct value
 * under each in a temporary ini file, then reads them all back through the start-up and dialog
 * readers. The lists are written out by hand, so a key missing from them goes unchecked.
 */
#include "settings/SettingsKeys.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dorvinex {
namespace {

using test::TempFolder;

// The position in this list fixes the value the test stores: wx gets 1000, wy 1001, and the red of
// bodyColour, sixth in line, 1005.
std::vector<NumberKey> numberKeys() {
    std::vector<NumberKey> all = {keys::wx, keys::wy, keys::sx, keys::sy, keys::noFrame};
    for (const ColourKeys& colour : {keys::bodyColour, keys::mojiColour, keys::backColour}) {
        all.insert(all.end(), {colour.red, colour.green, colour.blue});
    }
    for (const auto& alarmKeys : {keys::alarmOn, keys::alarmHour, keys::alarmMinute}) {
        all.insert(all.end(), alarmKeys.begin(), alarmKeys.end());
    }
    for (const auto& lineKeys : {keys::fontSize, keys::fontItalic}) {
        all.insert(all.end(), lineKeys.begin(), lineKeys.end());
    }
    return all;
}

std::vector<TextKey> textKeys() {
    return {keys::fontName[0], keys::fontName[1], keys::pattern[0], keys::pattern[1]};
}

// A value written under a key's written name comes back under its read name, and no two keys
// share an entry: a slip in either name would lose a setting at the next start.
TEST(SettingsKeys, EveryKeyReadsBackWhatItsWriterStoredAndNoOtherKeysValue) {
    TempFolder temp;
    Settings settings(temp / "dorvinex.ini");
    std::vector<NumberKey> numbers = numberKeys();
    std::vector<TextKey> texts = textKeys();
    // All writes come before the first read, so that a shared entry shows: if wy wrote over wx, wx
    // would read 1001 instead of 1000.
    for (size_t i = 0; i < numbers.size(); ++i) {
        store(settings, numbers[i], std::to_string(1000 + i));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        store(settings, texts[i], "text " + std::to_string(i));
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        const NumberKey& key = numbers[i];
        EXPECT_EQ(readAtStartUp(settings, key), static_cast<int32_t>(1000 + i))
            << key.section << "/" << key.readName;
        // A number key without a dialog default is checked through the start-up reader alone.
        if (key.dialogDefault) {
            EXPECT_EQ(readInDialog(settings, key), static_cast<int32_t>(1000 + i))
                << key.section << "/" << key.readName;
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(readAtStartUp(settings, texts[i]), "text " + std::to_string(i));
        EXPECT_EQ(readInDialog(settings, texts[i]), "text " + std::to_string(i));
    }
}

} // namespace
} // namespace dorvinex
