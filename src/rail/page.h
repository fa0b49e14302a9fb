#pragma once
// The pages of the main window, as the rail lists them and the window shows
// them. Settings and About are overlays and never the current page.
#include <cstddef>
#include <cstdint>
#include <iterator>

enum class Page : std::uint8_t {
  Library = 0,
  Catalog = 1,
  Checklists = 2,
  Workshop = 3,
  News = 4,
  Articles = 5,
  Games = 6,
  Contact = 7,
  Account = 8,
  Settings = 9,
  About = 10,
};
inline const char* page_title(Page page) {
  constexpr const char* titles[] = {"Library", "Catalog", "Checklists", "Workshop", "News", "Articles",
                                    "Games",   "Contact", "Account",    "Settings", "About"};
  const auto i = static_cast<std::size_t>(page);
  return i < std::size(titles) ? titles[i] : "";
}
