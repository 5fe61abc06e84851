#pragma once

// The web and mail addresses that the game opens through the desktop. They are placeholders
// under the project's own home page (the .example domain never resolves) until the project
// has a public site; change them here and nowhere else.
namespace Links {

inline constexpr char kHomePage[] = "https://zelsolitaire.example/";
inline constexpr char kUpdateList[] = "https://zelsolitaire.example/updates.txt";
inline constexpr char kFeedback[] = "mailto:feedback@zelsolitaire.example?subject=Zel%20Solitaire";
inline constexpr char kGiftPage[] = "https://zelsolitaire.example/gift";
inline constexpr char kWishList[] = "https://zelsolitaire.example/wishlist";
inline constexpr char kDeckArtist[] = "https://zelsolitaire.example/fernhollow";

}  // namespace Links
