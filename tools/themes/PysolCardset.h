#pragma once

#include <string>

class Deck;

// A PySolFC cardset folder (see PysolConfig for its config.txt and file names), read through
// the card library's decoders.
class PysolCardset {
 public:
  // The most entries of the folder looked at.
  static constexpr size_t kMaxFolderEntries = 10000;

  // Puts the cardset's 52 faces and its back, each scaled to width x height, into `deck`
  // (values and suits set), and placeholder k (0-3: clubs, diamonds, hearts, spades) from
  // the suit's empty-foundation picture where the cardset has one; placeholders it has none
  // for are left empty. File names are matched without regard to case. False, `deck`
  // untouched, with what is wrong in `error`: config.txt missing or refused, pictures
  // missing (named) or unreadable (named), no back.
  static bool Draw(const std::string& folder, int width, int height, Deck& deck, std::string& error);
};
