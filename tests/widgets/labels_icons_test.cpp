// The kit's two plain labels, and the rail's silhouettes tinted once per
// colour for the whole run.
#include <gtest/gtest.h>

#include <set>

#include "ui/widget/text.h"
#include "widgets/icons.h"
#include "widgets/text.h"

namespace {

// The eyebrow in the accent at 0.85 of its alpha, the section title in the
// muted text colour; both one text of its own copy in Jost SemiBold 13 at
// line height 1.3, so the two line up side by side.
TEST(Labels, EyebrowAndSectionTitleDifferOnlyInColour) {
  struct Case {
    const char* what;
    ui::AnyElement (*make)(std::string_view, const Palette&);
    std::size_t colour;
    float alpha;
  };
  const Case cases[] = {{"eyebrow", widgets::eyebrow, 8, 0.85f}, {"section title", widgets::section_title, 5, 1}};
  for (const Palette* p : {&Palette::light(), &Palette::dark_table()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (p->dark ? " dark" : " light"));
      std::string text = "MY ADD-ONS";
      const ui::AnyElement label = c.make(text, *p);
      text = "changed after";
      const auto* t = dynamic_cast<const ui::TextWidget*>(label.widget().get());
      ASSERT_TRUE(t);
      ASSERT_EQ(t->paragraph_text.spans.size(), 1u);
      EXPECT_EQ(t->paragraph_text.spans[0].text, "MY ADD-ONS");
      EXPECT_EQ(t->paragraph_text.font, widgets::jost(ui::Weight::SemiBold));
      EXPECT_FLOAT_EQ(t->paragraph_text.size, 13);
      EXPECT_EQ(t->paragraph_text.line_height, ui::LineHeight::relative(widgets::kLineHeight));
      ASSERT_TRUE(t->color);
      EXPECT_EQ(*t->color, (*p)[c.colour].scale_alpha(c.alpha));
    }
  }
  const ui::AnyElement eyebrow = widgets::eyebrow("X", Palette::light());
  const auto* gold = dynamic_cast<const ui::TextWidget*>(eyebrow.widget().get());
  EXPECT_NEAR(gold->color->r, 0.7607843f, 1e-6);
  EXPECT_NEAR(gold->color->a, 0.85f, 1e-6);
}

// A colour's key: each of red, green and blue times 255, rounded half away
// from zero and clamped; the alpha plays no part.
TEST(Icons, KeyRoundsAndClampsEachChannel) {
  struct Case {
    ui::Color colour;
    widgets::IconKey key;
  };
  const Case cases[] = {
      {ui::Color::rgba(0, 0, 0, 1), {0, 0, 0}},
      {ui::Color::rgba(0.5f, 1, 0.001f, 0.3f), {128, 255, 0}},
      {ui::Color::rgba(1.2f, -0.1f, 0.998f, 1), {255, 0, 254}},
      {ui::Color::from_hex(0xC2991E), {0xC2, 0x99, 0x1E}},
  };
  for (const Case& c : cases) EXPECT_EQ(widgets::icon_key(c.colour), c.key) << c.colour.r << " " << c.colour.g;
}

// Each key's frames are tinted once: asked again, or for a colour with the
// same key, the same pictures come back; another key gets pictures of its
// own, in the key's colour over each silhouette's alpha.
TEST(Icons, FramesAreTintedOncePerKey) {
  const auto& frames = widgets::icon_frames();
  ASSERT_EQ(frames.size(), 5u) << "the five embedded silhouettes decode";
  const auto gold = widgets::tinted_frames(ui::Color::from_hex(0xC2991E));
  ASSERT_EQ(gold.size(), frames.size());
  const auto again = widgets::tinted_frames(ui::Color::from_hex(0xC2991E, 0.4f));
  const auto white = widgets::tinted_frames(ui::Color::white());
  std::set<std::uint64_t> ids;
  for (std::size_t i = 0; i < gold.size(); ++i) {
    EXPECT_EQ(again[i].id(), gold[i].id()) << "frame " << i;
    EXPECT_NE(white[i].id(), gold[i].id()) << "frame " << i;
    ids.insert(gold[i].id());
    const auto* rgba = std::get_if<ui::ImageHandle::Rgba>(gold[i].source());
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->width, frames[i].width);
    ASSERT_EQ(rgba->pixels.size(), frames[i].alpha.size() * 4);
    for (std::size_t px = 0; px < frames[i].alpha.size(); px += 97) {
      EXPECT_EQ(rgba->pixels[px * 4], 0xC2);
      EXPECT_EQ(rgba->pixels[px * 4 + 2], 0x1E);
      EXPECT_EQ(rgba->pixels[px * 4 + 3], frames[i].alpha[px]);
    }
  }
  EXPECT_EQ(ids.size(), gold.size()) << "one picture per silhouette";
}

}  // namespace
