// One row of a table as the article body draws it: as many equal cells as
// the table has columns, bold in the head row, missing cells empty, extra
// ones left out, and the links of a cell sent through the caller.
#include <gtest/gtest.h>

#include "app/widget_walk.h"
#include "rich/view.h"
#include "ui/widget/container.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"

namespace {

using namespace rich;

struct Sent {
  std::string url;
};

TEST(RichTableRow, EqualCellsByColumnCount) {
  struct Case {
    const char* name;
    std::size_t columns;
    std::vector<std::string> cells;
    bool head;
    std::vector<std::string> shown;  // per box: its text, "" for an empty box
  };
  const std::vector<Case> cases{
      {"head of two in three columns", 3, {"Name", "Size"}, true, {"Name", "Size", ""}},
      {"four cells in three columns", 3, {"a", "b", "c", "d"}, false, {"a", "b", "c"}},
      {"a full row", 2, {"left", "right"}, false, {"left", "right"}},
      {"no cells", 2, {}, false, {"", ""}},
      {"a count of 0 is taken as 1", 0, {"only", "extra"}, true, {"only"}},
  };
  const Palette palette = Palette::dark_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Spans> cells;
    for (const std::string& t : c.cells)
      cells.push_back({Text{t, t == "b" ? std::optional<std::string>("https://site.test/" + t) : std::nullopt}});
    const ui::AnyElement row =
        table_row_view(c.columns, palette, cells, c.head, [](std::string url) { return Sent{std::move(url)}; });
    const auto* line = dynamic_cast<const ui::LinearWidget*>(row.widget().get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->spacing, 0);
    ASSERT_EQ(line->items.size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const auto* box = dynamic_cast<const ui::ContainerWidget*>(line->items[i].widget().get());
      ASSERT_NE(box, nullptr) << i;
      EXPECT_EQ(box->width, ui::Length::fill_portion(1)) << i;
      EXPECT_EQ(box->padding, ui::Padding(8, 12)) << i;
      EXPECT_FALSE(box->style) << "no background or border";
      const auto texts = walk::all<ui::TextWidget>(line->items[i]);
      if (c.shown[i].empty()) {
        EXPECT_TRUE(texts.empty()) << i;
        EXPECT_FALSE(walk::all<ui::SpaceWidget>(line->items[i]).empty()) << i;
        continue;
      }
      ASSERT_EQ(texts.size(), 1u) << i;
      const ui::TextWidget& text = *texts[0];
      EXPECT_EQ(walk::text_of(text), c.shown[i]);
      EXPECT_FLOAT_EQ(text.paragraph_text.size, 13);
      EXPECT_EQ(text.paragraph_text.font.family, "Verdana");
      EXPECT_EQ(text.paragraph_text.font.weight, c.head ? ui::Weight::Bold : ui::Weight::Regular) << i;
      EXPECT_EQ(text.color, palette[4]);
    }
    // A linked cell reports its own address through the caller's message.
    const auto links = walk::links<Sent>(row);
    const bool linked = std::find(c.shown.begin(), c.shown.end(), "b") != c.shown.end();
    ASSERT_EQ(links.size(), linked ? 1u : 0u);
    if (linked) {
      EXPECT_EQ(links[0].second.url, "https://site.test/b");
    }
  }
}

}  // namespace
