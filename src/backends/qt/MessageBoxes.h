#pragma once

#include "forms/Backend.h"

#include <optional>
#include <string_view>

class QWidget;

namespace dorvinex::qt {

// A message box with one OK button, waiting until it is dismissed. It is modal to nothing:
// every window of the program keeps working under it.
void runMessageBox(std::string_view text, std::string_view title, MessageBoxOptions options);

// The colour dialog, modal to owner only, opened on initial with the user colour slots of
// custom; the slots come back as the user left them. The colour picked, or none.
std::optional<Colour> runColourDialog(QWidget* owner, Colour initial, CustomColours& custom);

} // namespace dorvinex::qt
