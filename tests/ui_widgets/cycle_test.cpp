// Pictures that cycle on the draw clock: what each instant shows, and that
// the runtime repaints only the cycling part, without messages or frames.
#include <gtest/gtest.h>

#include <chrono>

#include "fixtures.h"
#include "ui/runtime/headless.h"
#include "ui/widget/image.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"
#include "ui/widget/text.h"

namespace {

constexpr std::uint64_t ms = 1'000'000;

// Steps last 2 s and start at picture 3. Each opens with a 400 ms fade redrawn every 40 ms, so a
// fade takes ten frames.
ui::ImageCycle cycle_from(std::uint64_t origin) {
  ui::ImageCycle c;
  c.first = 3;
  c.origin_ns = origin;
  c.period_ns = 2000 * ms;
  c.fade_ns = 400 * ms;
  c.frame_ns = 40 * ms;
  return c;
}

// The current time is passed to cycle_frame as an argument, so each instant is checked exactly and
// without waiting.
TEST(ImageCycle, EachInstantShowsItsStepAndFadeAndWhenItNextChanges) {
  struct Case {
    const char* when;
    ui::ImageCycle cycle;
    std::uint64_t now;
    std::uint64_t step;
    float progress;
    std::optional<std::uint64_t> next;
  };
  // The origin must not be zero, since zero marks a cycle that has not started. It also leaves
  // room for the case 5 ms before it without wrapping the unsigned time.
  const std::uint64_t o = 10'000 * ms;
  ui::ImageCycle frozen = cycle_from(o);
  // 2100 ms is one full period plus 100 ms, so the frozen picture is step 3 + 1 = 4 at 100/400 =
  // 0.25 of its fade, whatever time is asked for.
  frozen.frozen_ns = o + 2100 * ms;
  ui::ImageCycle unstarted = cycle_from(0);
  const Case cases[] = {
      {"no clock: the first picture alone", unstarted, o, 3, 1.f, std::nullopt},
      {"the step's own instant", cycle_from(o), o, 3, 0.f, o + 40 * ms},
      {"half-way through the fade", cycle_from(o), o + 200 * ms, 3, 0.5f, o + 240 * ms},
      {"the last frame lands on the fade's end", cycle_from(o), o + 390 * ms, 3, 0.975f, o + 400 * ms},
      {"after the fade it waits for the next step", cycle_from(o), o + 400 * ms, 3, 1.f, o + 2000 * ms},
      {"the next step", cycle_from(o), o + 2000 * ms, 4, 0.f, o + 2040 * ms},
      {"five steps on", cycle_from(o), o + 10'300 * ms, 8, 0.75f, o + 10'340 * ms},
      {"before its instant it shows the step unfaded in", cycle_from(o), o - 5 * ms, 3, 0.f, o - 5 * ms + 40 * ms},
      {"frozen: the state at the freeze, no repaint", frozen, o + 9000 * ms, 4, 0.25f, std::nullopt},
      {"a still picture a quarter into its fade", ui::still_cycle(2, 0.25f), o, 2, 0.25f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // The next change is one frame later but never past the fade's end: at 390 ms it is 400, not
    // 430. At 10,300 ms five periods have passed, giving step 8 and a progress of 300/400.
    const ui::CycleFrame f = ui::cycle_frame(c.cycle, c.now);
    EXPECT_EQ(f.step, c.step);
    EXPECT_NEAR(f.progress, c.progress, 1e-4);
    EXPECT_EQ(f.next_change_ns, c.next);
  }
}

struct Idle {};
using Msg = int;

// Gives nanoseconds, the unit of the cycle's times, so the result can serve as an origin and be
// compared with a repaint time.
std::uint64_t steady_now() {
  return std::uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// A text far above a 20 x 20 cycling icon, the cycle fading for a long while so
// the test's own pace doesn't matter.
ui::runtime::Application<Idle, Msg> cycling_app(std::uint64_t origin) {
  ui::runtime::Application<Idle, Msg> a;
  a.state = std::make_shared<Idle>();
  a.update = [](Idle&, Msg) { return ui::Task<Msg>::none(); };
  // The origin is captured by value because the view runs after this function has returned.
  a.view = [origin](const Idle&) -> ui::Element<Msg> {
    ui::ImageCycle c;
    c.origin_ns = origin;
    // A fade of 300 s within a period of 600 s keeps even a slow test run inside the first fade.
    c.period_ns = 600'000 * ms;
    c.fade_ns = 300'000 * ms;
    std::vector<ui::ImageHandle> frames{ui::ImageHandle::from_rgba(1, 1, {255, 255, 255, 255}),
                                        ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 255})};
    // The 600-unit space pushes the icon clear of the title but still inside the 700-unit window,
    // so an area can hold one without the other.
    return ui::column(
        {ui::text("title").size(10), ui::space().height(600), ui::AnyElement(ui::image_cycle(frames, c, 20, 1))});
  };
  return a;
}

// Counts the recorded drawing operations of one kind, which shows what was painted without looking
// at pixels.
std::size_t count(const fixtures::RecordingPainter& p, const std::string& kind) {
  std::size_t n = 0;
  for (const auto& op : p.ops) n += op.kind == kind;
  return n;
}

TEST(ImageCycle, TheRuntimeRepaintsOnlyTheCyclingPartAndNeedsNoFrames) {
  // Declared before the harness, which is given its address, so that it is destroyed after it.
  fixtures::MonoTextEngine engine;
  ui::runtime::Harness<Idle, Msg> h(cycling_app(steady_now()), {100, 700}, {&engine, nullptr});
  fixtures::RecordingPainter full;
  h.draw(full);
  EXPECT_FALSE(h.runtime().wants_frames()) << "no frame subscription, no window-wide frames";
  // The request is read after a draw because drawing the icon is what makes it. The copy kept here
  // still holds the area once later draws have replaced the request.
  auto next = h.runtime().next_repaint();
  ASSERT_TRUE(next);
  // Path {2} is the third child of the column, the icon.
  const ui::Rect icon = h.bounds_of({2});
  EXPECT_EQ(next->area.x, icon.x);
  EXPECT_EQ(next->area.y, icon.y);
  EXPECT_EQ(next->area.width, 20);
  EXPECT_EQ(next->area.height, 20);
  // The clock is read again after the draw, so time spent in between only loosens this bound.
  EXPECT_LE(next->at_ns, steady_now() + 40 * ms);
  EXPECT_EQ(count(full, "image"), 2u) << "mid-fade: the picture before under the new one";

  // Drawing only the icon's part clips to it and leaves the text alone.
  fixtures::RecordingPainter part;
  h.runtime().draw_area(part, {100, 700}, next->area);
  EXPECT_EQ(count(part, "text"), 0u);
  EXPECT_EQ(count(part, "image"), 2u);
  // Stops the test here if nothing was recorded, as front() on an empty list is undefined.
  ASSERT_FALSE(part.ops.empty());
  EXPECT_EQ(part.ops.front().kind, "clip");
  EXPECT_EQ(part.ops.front().rect.y, icon.y) << "clipped to the part";
  EXPECT_TRUE(h.runtime().next_repaint()) << "the icon asks again";

  // A part elsewhere keeps the icon's request.
  fixtures::RecordingPainter elsewhere;
  // This strip at the top of the window doesn't reach the icon, so the icon isn't drawn and can't
  // renew its request. The runtime has to keep the earlier one, or the fade would stop.
  h.runtime().draw_area(elsewhere, {100, 700}, ui::Rect{0, 0, 100, 5});
  EXPECT_EQ(count(elsewhere, "image"), 0u);
  ASSERT_TRUE(h.runtime().next_repaint());
  EXPECT_EQ(h.runtime().next_repaint()->area.y, icon.y);
}

TEST(ImageCycle, AFinishedOrUnstartedCycleAsksForNothing) {
  fixtures::MonoTextEngine engine;
  // An origin of 0 means the cycle has no clock: the first picture is drawn alone, without a fade
  // partner, and no repaint is due.
  ui::runtime::Harness<Idle, Msg> h(cycling_app(0), {100, 700}, {&engine, nullptr});
  fixtures::RecordingPainter p;
  h.draw(p);
  EXPECT_FALSE(h.runtime().next_repaint());
  EXPECT_FALSE(h.runtime().wants_frames());
  EXPECT_EQ(count(p, "image"), 1u);
}

}  // namespace
