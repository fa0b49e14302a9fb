// An article on screen: converting a 50 KB body and laying it out at
// 1280 px, against laying out the same words as one plain paragraph; and one
// scroll frame of the open reader, against drawing that plain paragraph
// scrolled by the same step.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "../support/qt_app.h"
#include "articles/view.h"
#include "rich/parse.h"
#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"

namespace {

// Shared by the four benchmarks below, which call it first so that the application exists before
// they touch text or images.
QGuiApplication& qt() { return bench::qt_app(); }

constexpr float kWidth = 1280, kHeight = 800;

// About 50 KB of every construct the conversion knows. The salt makes every
// paragraph new, so neither side of a comparison finds its text shaped already.
std::string article_html(int salt = 0) {
  // The size is tested before a section is added, so the result ends on a complete section,
  // somewhat past 50,000 bytes. The number and salt go into headings, links and picture names:
  // section 2 with salt 3 is marked "2-3".
  std::string html;
  for (int i = 0; html.size() < 50'000; ++i) {
    const std::string n = std::to_string(i) + "-" + std::to_string(salt);
    html += "<h2>Section " + n + " of the long read</h2>";
    html += "<p>The <strong>aircraft</strong> holds its <em>trim</em> at low airspeed, and the <a href=\"/news/" + n +
            "\">change log</a> explains why the <code>autotrim</code> gain moved. Pilots who fly the approach by "
            "hand will notice the difference on short final, where the old curve used to pitch the nose up.</p>";
    html +=
        "<h3>What changed</h3><ul><li>Elevator authority below 90 knots</li><li>Trim wheel rate</li>"
        "<li>Autopilot <b>capture</b> of the glide slope</li></ul>";
    html += "<blockquote>It finally flies like the real one on a gusty day.</blockquote>";
    html += "<figure><img src=\"https://www.quillmoor.example/media/a/" + n +
            ".jpg\"><figcaption>The panel at dusk, <i>section " + n + "</i></figcaption></figure>";
    html +=
        "<table><tr><th>Speed</th><th>Before</th><th>After</th></tr><tr><td>80 kt</td><td>12%</td><td>18%</td></tr>"
        "<tr><td>120 kt</td><td>20%</td><td>21%</td></tr></table>";
  }
  return html;
}

// Walks the parsed blocks and joins their text runs with a space after each one. Other kinds of
// span add nothing, and neither does a block that has no `spans` member and is not a list.
std::string plain_words(const rich::RichDoc& doc) {
  std::string out;
  auto add = [&](const rich::Spans& spans) {
    for (const auto& s : spans)
      if (const auto* t = std::get_if<rich::Text>(&s)) out += t->text + " ";
  };
  for (const auto& block : doc.blocks)
    std::visit(
        [&](const auto& b) {
          using B = std::decay_t<decltype(b)>;
          // Tested at compile time for each block type, so a new block with a `spans` member is
          // picked up without a change here. Lists hold several span sequences and need their own
          // branch.
          if constexpr (requires { b.spans; }) add(b.spans);
          if constexpr (std::is_same_v<B, rich::List>)
            for (const auto& item : b.items) add(item);
        },
        block);
  return out;
}

// A placeholder state for the plain side: the update and view in plain_app both ignore it.
struct Reader {
  articles::Articles state;
};

// Parsing happens inside this call, so whether the conversion is timed depends on where a
// benchmark calls it. The slug ties the state together: the list entry, `open` and the key in
// `bodies` must be the same string.
articles::Articles open_article(const std::string& html) {
  articles::Articles s;
  articles::Article a;
  a.slug = "long-read";
  a.title = "A long read";
  a.author = "Workshop";
  a.reading_minutes = 20;
  a.date = "2026-03-14";
  s.articles.push_back(a);
  s.open = a.slug;
  s.bodies[a.slug] = articles::ArticleBody{rich::parse(html).blocks, {}};
  return s;
}

ui::runtime::Application<articles::Articles, articles::Message> reader_app(articles::Articles state) {
  ui::runtime::Application<articles::Articles, articles::Message> app;
  app.state = std::make_shared<articles::Articles>(std::move(state));
  // The result of the update is dropped and no task is returned, so a message changes the state
  // but starts no further work from here.
  app.update = [](articles::Articles& s, articles::Message m) {
    (void)articles::update(s, std::move(m));
    return ui::Task<articles::Message>::none();
  };
  app.view = [](const articles::Articles& s) -> ui::Element<articles::Message> {
    // The result is dereferenced without a test, so the state must be one that reader_view can
    // show, such as the one open_article builds. The width passed here has to match the window
    // width given to the harness.
    return *articles::reader_view(s, {}, Palette::dark_table(), kWidth, articles::Clock::now());
  };
  return app;
}

// The words live in the view closure, not in the state, so the view can be built again from the
// same text.
ui::runtime::Application<Reader, articles::Message> plain_app(std::string words) {
  ui::runtime::Application<Reader, articles::Message> app;
  app.state = std::make_shared<Reader>();
  app.update = [](Reader&, articles::Message) { return ui::Task<articles::Message>::none(); };
  app.view = [words = std::move(words)](const Reader&) -> ui::Element<articles::Message> {
    return ui::scrollable(ui::container(ui::text(words).size(14).width(ui::Length::fixed(700))).padding(28))
        .id("article")
        .width(ui::Length::fill())
        .height(ui::Length::fill());
  };
  return app;
}

ui::Services services() { return ui::Services{&ui::render::default_text_engine(), &ui::render::default_image_info()}; }

// Only the building of the HTML is paused. Parsing, creating the harness, its layout and its
// destruction at the end of the pass are all inside the timed part.
void BM_ArticleConvertAndLayout(benchmark::State& state) {
  qt();
  int salt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string html = article_html(++salt);
    state.ResumeTiming();
    ui::runtime::Harness<articles::Articles, articles::Message> h(reader_app(open_article(html)), {kWidth, kHeight},
                                                                  services());
    benchmark::DoNotOptimize(h.layout());
  }
}
BENCHMARK(BM_ArticleConvertAndLayout)->Unit(benchmark::kMillisecond);

// The plain alternative: the same words, one paragraph, one text width.
void BM_PlainParagraphLayout(benchmark::State& state) {
  qt();
  int salt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Parsing sits inside the pause here, unlike in the article benchmark, because the plain side
    // has no conversion to pay for. The salts run 1, 2, 3 in both, so equal passes start from the
    // same HTML.
    const std::string words = plain_words(rich::parse(article_html(++salt)));
    state.ResumeTiming();
    ui::runtime::Harness<Reader, articles::Message> h(plain_app(words), {kWidth, kHeight}, services());
    benchmark::DoNotOptimize(h.layout());
  }
}
BENCHMARK(BM_PlainParagraphLayout)->Unit(benchmark::kMillisecond);

// A template because the two harnesses differ in their state type. The image and render context
// outlive the loop, so a frame is painted over the previous one and reuses what the context holds.
template <class H>
void scroll_frames(benchmark::State& state, H& h) {
  QImage image(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  // The middle of the 1280 by 800 window, so the pointer is over the scrollable when the wheel
  // turns.
  h.move_to({640, 400});
  float direction = 1;
  int step = 0;
  for (auto _ : state) {
    // Steps 1 to 39 send -3, the sign flips before step 40 is sent, and steps 40 to 79 send +3.
    // The scroll therefore swings over one stretch near its start, however many iterations run.
    if (++step % 40 == 0) direction = -direction;
    h.wheel(0, -3 * direction);
    // Work posted by the wheel runs before drawing, so its cost belongs to this frame and the
    // frame shows its effect.
    h.window().run_posted();
    QPainter qp(&image);
    ui::render::QPainterPainter painter(qp, 1, context);
    h.draw(painter);
  }
}

void BM_ArticleScrollFrame(benchmark::State& state) {
  qt();
  // Parsing and creating the harness come before the loop, so the figure holds scrolling and
  // drawing alone.
  ui::runtime::Harness<articles::Articles, articles::Message> h(reader_app(open_article(article_html())),
                                                                {kWidth, kHeight}, services());
  scroll_frames(state, h);
}
BENCHMARK(BM_ArticleScrollFrame)->Unit(benchmark::kMillisecond);

void BM_PlainParagraphScrollFrame(benchmark::State& state) {
  qt();
  ui::runtime::Harness<Reader, articles::Message> h(plain_app(plain_words(rich::parse(article_html()))),
                                                    {kWidth, kHeight}, services());
  scroll_frames(state, h);
}
BENCHMARK(BM_PlainParagraphScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
