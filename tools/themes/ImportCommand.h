#pragma once

#include <string>
#include <vector>

// `zeldeck import THEME OUT.deck [--size WxH]`: a card theme (see ThemeImporter) drawn at
// 176 x 260, or WxH, and written as a deck file. `args` are the words after "import".
// Returns the process's exit status: 0, 1 with a message on standard error when the theme is
// refused or the deck cannot be written (an existing OUT.deck is then untouched), 2 for
// wrong usage. Runs Qt without a display.
int RunImportCommand(const std::vector<std::string>& args);
