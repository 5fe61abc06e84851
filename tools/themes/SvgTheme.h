#pragma once

#include <memory>
#include <string>

class Deck;
class QSvgRenderer;

// A card theme in one SVG document, as both desktops ship them: every card one element,
// named "1_club" .. "king_spade" (KDE) or "club_1" .. "spade_king" (GNOME), the back "back".
// Drawing needs a QGuiApplication (text in a document needs the font database).
class SvgTheme {
 public:
  // The largest file read, and the largest document a compressed (.svgz) file may inflate to.
  static constexpr size_t kMaxFileBytes = size_t(64) << 20;
  static constexpr size_t kMaxDocumentBytes = size_t(256) << 20;

  SvgTheme();
  ~SvgTheme();
  SvgTheme(const SvgTheme&) = delete;
  SvgTheme& operator=(const SvgTheme&) = delete;

  // Reads an SVG document, gzip-compressed or not. False, with what is wrong in `error`,
  // when the file cannot be read, is larger than kMaxFileBytes, inflates past
  // kMaxDocumentBytes, or is no valid SVG document.
  bool Load(const std::string& fileName, std::string& error);
  // Draws the 52 faces and the back, each element stretched to width x height over white,
  // into `deck` (values and suits set). False, `deck` untouched, naming the cards whose
  // element is missing or has no finite, non-empty extent.
  bool Draw(int width, int height, Deck& deck, std::string& error) const;

 private:
  std::unique_ptr<QSvgRenderer> renderer_;
  std::string fileName_;
};
