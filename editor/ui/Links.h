#pragma once

// Web addresses that the deck editor opens in the default browser.
namespace Links {
inline constexpr char kHomePage[] = "https://zelsolitaire.example/";
inline constexpr char kWishList[] = "https://zelsolitaire.example/wishlist";
}  // namespace Links
