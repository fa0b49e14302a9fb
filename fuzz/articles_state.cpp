// The articles state driven by any sequence of the screen's messages over
// the demo documents. Whatever the order, the state keeps its invariants:
// progress entries are never dropped, a finished article stays finished,
// this visit's new articles are seen, the viewer points at a picture, the
// restore never outlives its tries, and every scroll asked for is a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/state.h"
#include "check.h"

namespace {

// Reads the input as a stream of small numbers without owning it. Past the end next() gives 0, so
// a step that began on the last byte still gets all its arguments.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // Low byte first, in eighths: bytes 20 and 03 (hex) make 800, which is 100.0. The range is 0 to
  // 8191.875, never negative. The two reads are separate statements because the operands of | have
  // no fixed order.
  float offset() {
    const unsigned low = next();
    const unsigned high = next();
    return static_cast<float>(low | (high << 8)) / 8.0f;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Loaded once and copied for each run, so nothing one input changes reaches the next.
  static const articles::Articles demo = articles::load(false, false);
  const std::string_view input = fuzz::text_of(data, size);
  articles::Articles s = demo;
  Bytes in(data, size);
  // Bytes from 200 up, or an empty list, give "unknown"; otherwise the byte wraps around the list,
  // so 7 among five articles picks index 2. The byte is consumed either way.
  auto slug = [&] {
    const std::uint8_t b = in.next();
    return b < 200 && !s.articles.empty() ? s.articles[b % s.articles.size()].slug : std::string("unknown");
  };
  auto t = articles::Clock::now();
  // The step limit bounds the work for long inputs.
  for (int steps = 0; !in.empty() && steps < 200; ++steps) {
    // Copied before the step, as the checks below compare the saved state on both sides of it.
    const articles::Saved before = s.saved;
    const std::uint8_t kind = in.next() % 19;
    articles::Outcome out;
    // Time moves on by 0 to 255 ms taken from the input, so the gaps between steps replay exactly
    // and never run backwards.
    t += std::chrono::milliseconds(in.next());
    switch (kind) {
      case 0:
        out = articles::update(s, articles::Hover{slug()}, t);
        break;
      case 1:
        out = articles::update(s, articles::Hover{std::nullopt}, t);
        break;
      case 2:
        out = articles::update(s, articles::Unhover{slug()}, t);
        break;
      case 3:
        out = articles::update(s, articles::Open{slug()}, t);
        break;
      case 4:
        out = articles::update(s, articles::Back{}, t);
        break;
      case 5: {
        // The three values are independent, so the viewport may be zero or taller than the
        // content.
        const float y = in.offset(), viewport = in.offset(), content = in.offset();
        out = articles::update(s, articles::Scrolled{y, viewport, content}, t);
        break;
      }
      case 6:
        out = articles::update(s, articles::SectionMeasured{in.next() % 16u, in.offset()}, t);
        break;
      case 7:
        out = articles::update(s, articles::JumpToSection{in.next() % 16u}, t);
        break;
      case 8:
        out = articles::update(s, articles::OpenImage{in.next() % 8u}, t);
        break;
      case 9:
        out = articles::update(s, articles::StepImage{in.next() % 2 ? 1 : -1}, t);
        break;
      case 10:
        out = articles::update(s, articles::CloseImage{}, t);
        break;
      case 11:
        out = articles::update(s, articles::PicturesFetched{in.next()}, t);
        break;
      case 12:
        // open returns bare commands; storing them in the outcome puts them under the same scroll
        // check as those from update.
        out.commands = articles::open(s, slug());
        break;
      case 13:
        out.commands = articles::open(s, std::nullopt);
        break;
      case 14:
        s.mark_all_seen();
        break;
      case 15:
        // A fresh list without one of the articles; the bodies stay.
        if (!s.articles.empty()) s.articles.erase(s.articles.begin() + in.next() % s.articles.size());
        break;
      case 16:
        out.commands = s.reload_list();
        break;
      case 17:
        out = articles::update(s, articles::OpenLink{slug()}, t);
        break;
      default:
        out = articles::update(s, articles::Ignore{}, t);
        break;
    }
    // Entries may be added, and done may turn from false to true, but not back.
    for (const auto& [key, p] : before.progress) {
      const auto it = s.saved.progress.find(key);
      fuzz::require(it != s.saved.progress.end(), "a progress entry was dropped", input);
      fuzz::require(!p.done || it->second.done, "a finished article became unfinished", input);
    }
    for (const auto& key : before.seen)
      fuzz::require(s.saved.seen.count(key) == 1, "a seen article was forgotten", input);
    for (const auto& key : s.new_slugs) fuzz::require(s.saved.seen.count(key) == 1, "a new article is not seen", input);
    fuzz::require(s.restore_tries <= 8, "the restore has more than 8 tries", input);
    // Only a step is held to the picture range, since OpenImage is sent an index of 0 to 7
    // whatever the body holds. With no body or no pictures, n is 1 and the viewer must stand at 0.
    if (s.viewer && kind == 9) {
      const auto* body = s.open_body();
      const std::size_t n = body && !body->images.empty() ? body->images.size() : 1;
      fuzz::require(*s.viewer < n, "the viewer stepped past the pictures", input);
    }
    // A NaN fraction fails these comparisons as well; y needs the explicit finite test because it
    // has no range here.
    for (const auto& [key, p] : s.saved.progress)
      fuzz::require(p.at >= 0 && p.at <= 1 && std::isfinite(p.y), "a progress fraction outside 0..1", input);
    for (const auto& c : out.commands) {
      if (const auto* scroll = std::get_if<articles::ScrollTo>(&c))
        fuzz::require(std::isfinite(scroll->y) && scroll->y >= 0, "a scroll to no place", input);
    }
  }
  // Checked once on the final state, whatever mix of steps led to it.
  fuzz::require(articles::Saved::from_json(s.saved.to_json()) == s.saved, "the state does not go through its file",
                input);
  return 0;
}
