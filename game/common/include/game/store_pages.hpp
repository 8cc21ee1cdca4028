#pragma once
// The maker's pages at the store: its developer page and the pages of its other four games,
// which the menu's and the settings' buttons open.

namespace game::store_pages {

inline constexpr const char* kDeveloper = "https://store.example.com/developer/wave-works";
inline constexpr const char* kMarrowick = "https://store.example.com/apps/marrowick";
inline constexpr const char* kFennow = "https://store.example.com/apps/fennow";
inline constexpr const char* kBrindle = "https://store.example.com/apps/brindle";
inline constexpr const char* kTamsel = "https://store.example.com/apps/tamsel";

}  // namespace game::store_pages
