/*
 * Decides which pages the rail lists and which drawing stands beside each. The drawings are
 * fragments of SVG without the outer svg element, held as constants for the whole run, so the
 * views that icon_body returns for them never dangle. The list is built afresh on each call from
 * the one flag passed in. Neither function keeps any state, so they may be called in any order.
 */
#include "rail/entries.h"

#include "widgets/icons.h"

namespace rail {
namespace {

constexpr std::string_view kLibraryIcon =
    R"(<rect x="3" y="4" width="4" height="16" rx="1"/><rect x="9" y="4" width="4" height="16" rx="1"/>)"
    R"(<path d="M15.5 5.2l3.6-1 3.4 14.6-3.6 1z"/>)";
constexpr std::string_view kChecklistsIcon =
    R"(<rect x="3.5" y="3.5" width="17" height="17" rx="3"/><path d="M8 12.2l3 3 5-6"/>)";
constexpr std::string_view kWorkshopIcon =
    R"(<rect x="3" y="4" width="18" height="12" rx="1.5"/><path d="M9 20h6M12 16v4"/>)"
    R"(<rect x="7" y="7" width="4" height="2.6" rx=".6"/><rect x="13" y="7" width="4" height="2.6" rx=".6"/>)"
    R"(<rect x="7" y="11" width="4" height="2.6" rx=".6"/><rect x="13" y="11" width="4" height="2.6" rx=".6"/>)";
constexpr std::string_view kNewsIcon =
    R"(<path d="M3 10v4h4l6 4V6L7 10z"/><path d="M16.5 9a4 4 0 0 1 0 6M19 6.5a7.5 7.5 0 0 1 0 11"/>)";
constexpr std::string_view kArticlesIcon =
    R"(<path d="M2 5h7a3 3 0 0 1 3 3v12a2 2 0 0 0-2-2H2z"/><path d="M22 5h-7a3 3 0 0 0-3 3v12a2 2 0 0 1 2-2h8z"/>)";
constexpr std::string_view kGamesIcon = R"(<path d="M4 7h4.5a2.2 2.2 0 1 1 4 0H17v4.5a2.2 2.2 0 1 1 0 4V20H4z"/>)";
constexpr std::string_view kContactIcon =
    R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3.5 6.5l8.5 6.5 8.5-6.5"/>)";
constexpr std::string_view kAccountIcon = R"(<circle cx="12" cy="8" r="4"/><path d="M4 21a8 8 0 0 1 16 0"/>)";
// The teeth are one bar turned about the centre (12, 12) in steps of 45 degrees. In an SVG mask
// white shows and black hides, so the black circle cuts the hub out of the gear. The svg delimiter
// is needed because the text itself contains a closing bracket followed by a quote, which would
// end a plain raw string early.
constexpr std::string_view kSettingsIcon =
    R"svg(<mask id="gear-hole" stroke="none"><rect width="24" height="24" fill="white"/>)svg"
    R"svg(<circle cx="12" cy="12" r="2.76" fill="black"/></mask>)svg"
    R"svg(<g fill="black" stroke="none" mask="url(#gear-hole)"><circle cx="12" cy="12" r="6.48"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72" transform="rotate(45 12 12)"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72" transform="rotate(90 12 12)"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72" transform="rotate(135 12 12)"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72" transform="rotate(180 12 12)"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72" transform="rotate(225 12 12)"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72" transform="rotate(270 12 12)"/>)svg"
    R"svg(<rect x="9.96" y="2.4" width="4.08" height="6.24" rx="0.72" transform="rotate(315 12 12)"/>)svg"
    R"svg(</g>)svg";
// The maker's mark: a ring with a quill's tail.
constexpr std::string_view kAboutIcon =
    R"(<path fill="black" stroke="none" fill-rule="evenodd" d="M12 3a9 9 0 1 0 5.3 16.3l2.4 2.4 1.7-1.7-2.4-2.4)"
    R"(A9 9 0 0 0 12 3zm0 3a6 6 0 1 1 0 12a6 6 0 1 1 0-12z"/>)";

}  // namespace

// Account, Settings and About are left out here; the view adds them in its bottom section. This
// order is the order on screen, and the model's highlight counts entries from the top, so Contact
// stands at index 6 while Games is locked and at 7 once it is unlocked.
std::vector<Page> navigation(bool games_unlocked) {
  std::vector<Page> pages{Page::Library, Page::Catalog, Page::Checklists, Page::Workshop, Page::News, Page::Articles};
  if (games_unlocked) pages.push_back(Page::Games);
  pages.push_back(Page::Contact);
  return pages;
}

// Each enumerator has its own case and there is no default, so a compiler that warns about
// unhandled enumerators can point here when a page is added.
std::string_view icon_body(Page page) {
  switch (page) {
    case Page::Library:
      return kLibraryIcon;
    case Page::Catalog:
      return widgets::kBagIcon;
    case Page::Checklists:
      return kChecklistsIcon;
    case Page::Workshop:
      return kWorkshopIcon;
    case Page::News:
      return kNewsIcon;
    case Page::Articles:
      return kArticlesIcon;
    case Page::Games:
      return kGamesIcon;
    case Page::Contact:
      return kContactIcon;
    case Page::Account:
      return kAccountIcon;
    case Page::Settings:
      return kSettingsIcon;
    case Page::About:
      return kAboutIcon;
  }
  // Reached only by a value outside the enumerators, which gets an empty body.
  return {};
}

}  // namespace rail
