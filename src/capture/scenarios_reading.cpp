/*
 * Builds the capture scripts that drive the news and articles pages. Each script is an ordered
 * list of steps that mixes application messages with named shots and closes with end(). Small
 * helpers wrap a page's own message in the application-wide one, and each step carries the delay
 * in milliseconds that comes before it. State carries over: a theme, scroll position or open
 * article set by one step stays in the following shots until another step changes it, so moving a
 * step changes what later shots show.
 */
#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {
namespace {

Step news(std::uint64_t delay_ms, news::Message m) { return message(delay_ms, msg::News{std::move(m)}); }
Step articles(std::uint64_t delay_ms, articles::Message m) { return message(delay_ms, msg::Articles{std::move(m)}); }
Step go(std::uint64_t delay_ms, Page page) { return message(delay_ms, msg::Navigate{page}); }

// The first post of the demonstration feed, whose long report folds.
constexpr const char* first_post = "1555109541979361300";

// Scrolling takes a zero-based index, so ScrollToItem{1} is the second post, while SetExpanded
// takes a post id: first_post has to name the item at index 0. That post is folded again before
// the feed moves on.
Script news_script() {
  return {
      theme(100, ThemeChoice::Dark),
      go(100, Page::News),
      shot(2700, "33a-news"),
      theme(100, ThemeChoice::Light),
      shot(700, "33a2-news-clair-entete"),
      theme(100, ThemeChoice::Dark),
      news(100, news::ScrollToItem{1}),
      shot(1500, "33b-suivante"),
      news(100, news::ScrollToItem{0}),
      news(400, news::SetExpanded{first_post, true}),
      shot(1500, "33c-report-deplie"),
      news(100, news::SetExpanded{first_post, false}),
      // The second post, then the third, which has no subject.
      news(600, news::ScrollToItem{1}),
      news(600, news::ScrollToItem{2}),
      shot(1500, "33d-sans-sujet"),
      news(100, news::OpenViewer{1, 1}),
      shot(2000, "33e-visionneuse"),
      news(100, news::CloseViewer{}),
      theme(400, ThemeChoice::Light),
      shot(900, "33f-news-clair"),
      news(100, news::OpenSubject{"vantor", false}),
      shot(2500, "33g-fiche-depuis-news"),
      message(100, msg::Back{}),
      shot(2500, "33h-retour-au-fil"),
      end(),
  };
}

// The shots after CycleStep fall 100 ms and then about 700 ms after it, so one catches the change
// under way and the other its result.
Script flotte_script() {
  return {
      theme(100, ThemeChoice::Dark),  go(100, Page::News),           shot(1500, "51a-flotte-dunmore"),
      message(100, msg::CycleStep{}), shot(100, "51b-flotte-fondu"), shot(600, "51c-flotte-merrow"),
      theme(100, ThemeChoice::Light), shot(600, "51d-flotte-clair"), end(),
  };
}

// The hover is cleared with nullopt before the page scrolls. ScrollPageTo moves the summary,
// whereas Scroll and ScrollArticleTo are sent while an article is open.
Script articles_script() {
  return {
      theme(100, ThemeChoice::Dark),
      go(100, Page::Articles),
      shot(2500, "34a-articles"),
      articles(100, articles::Hover{"building-a-cockpit-in-layers"}),
      shot(500, "34b-survol"),
      articles(100, articles::Hover{std::nullopt}),
      message(100, msg::ScrollPageTo{500}),
      shot(700, "34c-cartes"),
      message(100, msg::ScrollPageTo{0}),
      articles(100, articles::Open{"winter-ops-on-the-vantor"}),
      shot(2200, "34c2-article-ia"),
      articles(100, articles::Back{}),
      shot(1600, "34c3-retour-sommaire"),
      articles(100, articles::Open{"building-a-cockpit-in-layers"}),
      shot(2200, "34d-lecture"),
      message(100, msg::Scroll{msg::ScrollKind::Page, 1}),
      message(300, msg::Scroll{msg::ScrollKind::Page, 1}),
      shot(900, "34e-barre-repliee"),
      articles(100, articles::OpenImage{2}),
      shot(1200, "34f-visionneuse"),
      articles(100, articles::CloseImage{}),
      message(300, msg::Scroll{msg::ScrollKind::End, 0}),
      shot(900, "34g-fin"),
      articles(100, articles::Back{}),
      articles(1400, articles::Open{"sounds-of-a-turboprop"}),
      shot(2200, "34h-reprise"),
      message(100, msg::Scroll{msg::ScrollKind::End, 0}),
      shot(1000, "34k-fin-sujet"),
      articles(100, articles::Back{}),
      theme(1400, ThemeChoice::Light),
      articles(100, articles::Open{"scenery-from-survey-data"}),
      message(1600, msg::ScrollArticleTo{700}),
      shot(900, "34i-tableau-clair"),
      articles(100, articles::Back{}),
      shot(2200, "34j-articles-clair"),
      end(),
  };
}

}  // namespace

std::vector<Scenario> reading_scenarios() {
  return {{"news", news_script}, {"articles", articles_script}, {"flotte", flotte_script}};
}

}  // namespace capture
