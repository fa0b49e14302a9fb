/*
 * Holds the reading state of the articles and turns messages into state changes plus commands
 * handed back to the caller. load builds the state from the stored list and saved progress, update
 * runs one message through Handler, and open switches the article being read; the Open and Back
 * messages only yield navigation entries. Picture urls go from the bodies through cached_pictures
 * to load commands, and pictures_requested keeps a url from being loaded twice. Scroll reports
 * pass through record_progress into the saved record, which is written only when persist is on.
 */
#include "articles/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "articles/list.h"
#include "media/paths.h"

namespace articles {

namespace fs = std::filesystem;

namespace {

constexpr float done_at = 0.97f;    // an article counts as read from here
constexpr float save_step = 0.02f;  // progress moves that are worth a write
// Bounds how many scroll reports may miss the target before a restore gives up, so the reader is
// not pulled back forever.
constexpr std::uint8_t restore_attempts = 8;

std::optional<ui::ImageHandle> cached_picture(const std::string& url) {
  auto file = media::path_for_url(url);
  if (!file) return std::nullopt;
  // The error_code overload makes a file system error count as "not cached" instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(*file, ec)) return std::nullopt;
  return ui::ImageHandle::from_path(*file);
}

}  // namespace

// ---- Building and replacing ------------------------------------------------

Articles load(bool real_data, bool persist) {
  Articles s;
  s.real_data = real_data;
  s.persist = persist;
  std::vector<Article> list = stored_list(real_data).value_or(std::vector<Article>{});
  if (persist) {
    std::optional<Saved> saved;
    if (auto file = path()) saved = load_saved(*file);
    // No path, no file or a refused file all leave saved empty, and the next non-empty list is
    // then taken as already seen.
    s.seed_pending = !saved;
    if (saved) s.saved = std::move(*saved);
  } else {
    // The screenshot runs show one new, one read and one half-read article.
    for (std::size_t i = 1; i < list.size(); ++i) s.saved.seen.insert(list[i].slug);
    if (list.size() >= 2) s.saved.progress[list[1].slug] = Progress{1.0f, 0.0f, true};
    // The half-read one resumes where its card says: 0.42 of the way is
    // about 1500 px down that article in the screenshot window.
    if (list.size() >= 3) s.saved.progress[list[2].slug] = Progress{0.42f, 1500.0f, false};
  }
  // Must come last: apply_list reads seed_pending and may add to and write saved, so both have to
  // be settled first.
  s.apply_list(std::move(list));
  return s;
}

// An empty list leaves seed_pending set, so the seeding waits for a list that has articles. The
// list is moved only after its slugs are copied, and the bodies load after that because
// cached_bodies is given the new articles.
void Articles::apply_list(std::vector<Article> list) {
  if (seed_pending && !list.empty()) {
    // The first list of the first run is not news to anyone.
    for (const auto& a : list) saved.seen.insert(a.slug);
    seed_pending = false;
    save_state(saved, persist);
  }
  articles = std::move(list);
  load_bodies();
}

void Articles::apply_list_json(std::string_view json) {
  if (auto list = read_list(json)) {
    apply_list(std::move(*list));
  } else {
    std::fprintf(stderr, "articles illisibles (%zu octets)\n", json.size());
  }
}

// Without a stored list the current articles stay. The bodies are not read again, only the
// pictures found for them.
Commands Articles::reload_list() {
  if (auto list = stored_list(real_data)) articles = std::move(*list);
  rebuild_pictures();
  return load_images();
}

void Articles::load_bodies() {
  bodies = real_data ? cached_bodies(articles) : demo_bodies();
  rebuild_pictures();
}

void Articles::rebuild_pictures() {
  cached_pictures.clear();
  for (const auto& [slug, body] : bodies) {
    for (const auto& url : body.images) {
      // Several bodies may share a picture; skipping known urls saves a second look at the disk.
      if (cached_pictures.count(url)) continue;
      if (auto picture = cached_picture(url)) cached_pictures.emplace(url, std::move(*picture));
    }
  }
}

// ---- Reading progress ------------------------------------------------------

void Articles::record_progress() {
  // open() zeroes content_height, so nothing is recorded for a newly opened article until a scroll
  // report brings its real size.
  if (!open || content_height <= 0 || !bodies.count(*open)) return;
  const float range = content_height - view_height;
  // With content 2000 and view 800 the range is 1200, so scroll 600 gives 0.5. Content that fits
  // the view has nothing to scroll and counts as fully read.
  const float f = range <= 1 ? 1.0f : std::clamp(scroll_y / range, 0.0f, 1.0f);
  Progress& entry = saved.progress[*open];
  if (f >= done_at) {
    // Reaching the end for the first time is written at once, even if the move is below save_step.
    // Scrolling back up later changes at and y but leaves done set.
    const bool first_time = !entry.done;
    entry = Progress{f, scroll_y, true};
    if (first_time) {
      saved_fraction = f;
      save_state(saved, persist);
      return;
    }
  } else {
    entry.at = f;
    entry.y = scroll_y;
  }
  // Measured from the last written fraction, not the last report, so many tiny moves still add up
  // to a write.
  if (std::fabs(f - saved_fraction) > save_step) {
    saved_fraction = f;
    save_state(saved, persist);
  }
}

void Articles::mark_all_seen() {
  // new_slugs is collected before saved.seen grows, so it keeps what was new at this call; a
  // repeat call with the same articles empties it.
  new_slugs.clear();
  for (const auto& a : articles)
    if (!saved.seen.count(a.slug)) new_slugs.insert(a.slug);
  if (new_slugs.empty()) return;
  for (const auto& slug : new_slugs) saved.seen.insert(slug);
  save_state(saved, persist);
}

// ---- Pictures ----------------------------------------------------------------

std::vector<std::pair<std::string, ui::ImageHandle>> Articles::pictures_to_load(
    const std::vector<std::string>& urls) const {
  std::vector<std::pair<std::string, ui::ImageHandle>> out;
  std::unordered_set<std::string> taken;
  for (const auto& url : urls) {
    // taken drops a url repeated within urls, while pictures_requested drops those already handed
    // out by load_images.
    if (pictures_requested.count(url) || !taken.insert(url).second) continue;
    if (auto it = cached_pictures.find(url); it != cached_pictures.end()) out.emplace_back(url, it->second);
  }
  return out;
}

Commands Articles::load_images() {
  Commands commands;
  const ArticleBody* body = open_body();
  if (!body) return commands;
  for (auto& [url, picture] : pictures_to_load(body->images)) {
    pictures_requested.insert(url);
    pinned.try_emplace(url, ui::images::pin(picture));
    // url is moved last, since the two inserts above still need it.
    commands.push_back(PreloadPicture{std::move(url), std::move(picture)});
  }
  return commands;
}

// ---- Queries -------------------------------------------------------------------

const Article* Articles::find(std::string_view slug) const {
  // The pointer refers into articles and goes stale once the list is replaced.
  for (const auto& a : articles)
    if (a.slug == slug) return &a;
  return nullptr;
}

const ArticleBody* Articles::open_body() const {
  if (!open) return nullptr;
  auto it = bodies.find(*open);
  return it == bodies.end() ? nullptr : &it->second;
}

std::optional<ui::Color> Articles::color_of(std::string_view slug) const {
  if (const Article* a = find(slug)) return a->accent;
  return std::nullopt;
}

std::optional<ui::Color> Articles::open_color() const { return open ? color_of(*open) : std::nullopt; }

std::optional<std::string> Articles::viewer_key() const {
  if (!viewer) return std::nullopt;
  return "article-viewer:" + std::to_string(*viewer);
}

bool Articles::is_animating(Clock::time_point now) const {
  return (hovered && now - hovered_at < hover_ease) || (leaving && now - leaving->at < hover_ease);
}

// ---- Opening and closing ---------------------------------------------------------

Commands open(Articles& s, const std::optional<std::string>& target) {
  if (s.open) {
    // Leaving an article always saves where it was left, however small the move.
    s.saved_fraction = -1.0f;
    // Runs before the fields below are reset, as it needs the old article's scroll position and
    // size. The -1 makes any fraction from 0 to 1 differ by more than save_step.
    s.record_progress();
  }
  s.viewer.reset();
  if (!target) {
    s.open.reset();
    return {};
  }
  const auto known = s.saved.progress.find(*target);
  const Progress p = known != s.saved.progress.end() ? known->second : Progress{};
  s.scroll_y = 0;
  s.content_height = 0;
  s.saved_fraction = p.at;
  s.section_heights.clear();
  // An article barely started or already finished opens at the top.
  s.restore_pending = p.at > save_step && !p.done;
  s.restore_y = p.y;
  s.restore_tries = s.restore_pending ? restore_attempts : 0;
  // Set before open_body and load_images, which both look up the body through s.open.
  s.open = *target;

  Commands commands;
  commands.push_back(ScrollTo{s.restore_pending ? s.restore_y : 0.0f});
  if (const ArticleBody* body = s.open_body(); body && !body->images.empty())
    commands.push_back(FetchPictures{body->images});
  for (auto& c : s.load_images()) commands.push_back(std::move(c));
  // The insert stands last in the condition, so a slug is marked as requested only when there is a
  // cover to blur.
  if (const Article* a = s.find(*target); a && a->cover_path && s.cover_requested.insert(*target).second)
    commands.push_back(BlurCover{*target, *a->cover_path});
  return commands;
}

// ---- Messages ----------------------------------------------------------------------

namespace {

// Made for a single message: each overload changes s directly and collects commands or navigation
// in out.
struct Handler {
  Articles& s;
  Clock::time_point now;
  Outcome out;

  bool restoring() const { return s.restore_tries > 0 && s.restore_pending; }

  void hover(std::optional<std::string> slug) {
    // A repeated hover on the same slug must not restart the easing.
    if (slug == s.hovered) return;
    if (s.hovered)
      s.leaving = Leaving{std::move(*s.hovered), now};
    else
      s.leaving.reset();
    s.hovered = std::move(slug);
    s.hovered_at = now;
  }

  void operator()(Hover& m) { hover(std::move(m.slug)); }
  void operator()(Unhover& m) {
    // If the pointer has already moved on to another article, a late Unhover for the old one is
    // ignored.
    if (s.hovered == m.slug) hover(std::nullopt);
  }
  void operator()(Open& m) { out.navigation.emplace_back(std::move(m.slug)); }
  void operator()(Back&) { out.navigation.emplace_back(std::nullopt); }

  void operator()(Scrolled& m) {
    if (restoring()) {
      if (std::fabs(s.restore_y - m.y) > 1) {
        // The page is still growing under the restore; try again.
        s.view_height = m.viewport;
        s.content_height = m.content;
        // Returning below keeps this passing offset out of the progress. With restore_y 1500, a
        // report of 900 uses up a try, while 1499.5 ends the restore.
        --s.restore_tries;
        out.commands.push_back(ScrollTo{s.restore_y});
        return;
      }
      s.restore_tries = 0;
      s.restore_pending = false;
    } else if (s.restore_tries > 0) {
      s.restore_tries = 0;
      s.restore_pending = false;
    }
    s.scroll_y = m.y;
    s.view_height = m.viewport;
    s.content_height = m.content;
    s.record_progress();
  }

  void operator()(SectionMeasured& m) {
    s.section_heights[m.index] = m.height;
    // A new height can shift the content, so the target is asked for again; this does not use up a
    // try.
    if (restoring()) out.commands.push_back(ScrollTo{s.restore_y});
  }
  void operator()(JumpToSection& m) { out.commands.push_back(ScrollTo{jump_offset(m.index, s.section_heights)}); }
  void operator()(OpenLink& m) { out.commands.push_back(OpenUrl{std::move(m.url)}); }
  void operator()(OpenImage& m) { s.viewer = m.index; }

  void operator()(StepImage& m) {
    if (!s.viewer) return;
    const ArticleBody* body = s.open_body();
    const std::int64_t n = body && !body->images.empty() ? static_cast<std::int64_t>(body->images.size()) : 1;
    // Signed arithmetic lets a step back wrap: from image 0 of 5, step -1 gives -1 % 5 = -1, then
    // 4. Without images n is 1, which avoids dividing by zero.
    const std::int64_t next = (static_cast<std::int64_t>(*s.viewer) + m.step) % n;
    s.viewer = static_cast<std::uint32_t>(next < 0 ? next + n : next);
  }

  void operator()(CloseImage&) { s.viewer.reset(); }
  void operator()(Ignore&) {}

  void operator()(PicturesFetched& m) {
    if (m.count == 0) return;
    // Newly fetched files must enter cached_pictures first, because load_images only picks urls
    // found there.
    s.rebuild_pictures();
    out.commands = s.load_images();
  }
  void operator()(PictureLoaded& m) {
    if (m.picture) s.loaded_pictures.insert_or_assign(std::move(m.url), std::move(*m.picture));
  }
  void operator()(CoverBlurred& m) {
    if (m.picture) s.blurred_covers.insert_or_assign(std::move(m.slug), std::move(*m.picture));
  }
};

}  // namespace

Outcome update(Articles& s, Message message, Clock::time_point now) {
  Handler h{s, now, {}};
  // h is passed as an lvalue, so visit works on this very object and its out can be returned
  // afterwards.
  std::visit(h, message);
  return std::move(h.out);
}

}  // namespace articles
