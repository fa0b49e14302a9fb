// The preload command decodes the picture ahead, on a worker, and answers
// with its address: the picture when it decoded, none when it did not.
#include "articles/preload.h"

#include <gtest/gtest.h>

#include "ui/runtime/headless.h"
#include "ui/widget/space.h"

namespace {

using namespace std::chrono_literals;

// Empty, because the answers are read from the harness's message log and not from the application
// state.
struct Shown {};

std::vector<articles::Message> answers(std::vector<articles::PreloadPicture> commands) {
  ui::runtime::Application<Shown, articles::Message> app;
  app.state = std::make_shared<Shown>();
  app.update = [commands](Shown&, articles::Message m) {
    // Only the starting Ignore launches the batch. The answers pass through this same update and
    // get no task, otherwise each one would start the decoding again.
    if (!std::holds_alternative<articles::Ignore>(m)) return ui::Task<articles::Message>::none();
    std::vector<ui::Task<articles::Message>> batch;
    for (const auto& c : commands) batch.push_back(articles::preload_task(c));
    return ui::batch<articles::Message>(std::move(batch));
  };
  app.view = [](const Shown&) -> ui::Element<articles::Message> { return ui::space(); };
  ui::runtime::Harness<Shown, articles::Message> harness(std::move(app), ui::Size{10, 10});
  harness.send(articles::Ignore{});
  // The log also holds the starting Ignore, so two commands wait for three messages. The limit of
  // 5 s turns a lost answer into a size mismatch in the test.
  harness.wait_until([&] { return harness.messages().size() >= commands.size() + 1; }, 5s);
  auto out = harness.messages();
  out.erase(out.begin());
  return out;
}

TEST(ArticlesPreload, AnswersWithTheAddressAndThePictureOnlyWhenItDecoded) {
  const auto good = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 255));
  const auto missing = ui::ImageHandle::from_path("/nonexistent/picture.png");
  const auto out = answers({{"https://a/1.png", good}, {"https://a/2.png", missing}});
  ASSERT_EQ(out.size(), 2u);
  // The workers may finish in either order, so the answers are looked up by address and not by
  // position.
  std::map<std::string, std::optional<ui::ImageHandle>> by_url;
  for (const auto& m : out) {
    const auto* loaded = std::get_if<articles::PictureLoaded>(&m);
    ASSERT_NE(loaded, nullptr);
    by_url[loaded->url] = loaded->picture;
  }
  ASSERT_TRUE(by_url.at("https://a/1.png"));
  EXPECT_EQ(by_url.at("https://a/1.png")->id(), good.id());
  EXPECT_FALSE(by_url.at("https://a/2.png"));
}

}  // namespace
