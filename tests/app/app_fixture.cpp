/*
 * Points the two app data variables at a fresh folder for each test, and builds Apps with or
 * without a capture run. `make` takes its shots path from `folder`, so it relies on SetUp having
 * run.
 */
#include "app_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "workshop/state.h"

void AppTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test's full name keep tests running side by side out of each other's
  // files.
  folder = std::filesystem::temp_directory_path() /
           ("tw-app-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  setenv("APPDATA", (folder / "roaming").c_str(), 1);
  setenv("LOCALAPPDATA", (folder / "local").c_str(), 1);
}

void AppTest::TearDown() {
  unsetenv("APPDATA");
  unsetenv("LOCALAPPDATA");
  std::filesystem::remove_all(folder);
}

App AppTest::make(bool shots, Prefs prefs) {
  BootOptions boot;
  boot.prefs = std::move(prefs);
  if (shots) boot.shots = ShotsArgs{folder / "shots", std::string("none-of-ours")};
  return App::create(std::move(boot)).first;
}

bool is_none(const Task& task) {
  const auto& kind = task.node()->kind;
  if (std::holds_alternative<ui::task_detail::None>(kind)) return true;
  // Batches nest, so the check recurses; an empty batch, or one holding only None and empty
  // batches, counts as none.
  if (const auto* b = std::get_if<ui::task_detail::Batch>(&kind))
    return std::all_of(b->parts.begin(), b->parts.end(), [](const auto& p) { return is_none(Task(p)); });
  return false;
}

std::vector<apps::WorkshopApp> apps_but_own(const App& app) {
  // A copy, so the erase leaves the App's own list whole.
  std::vector<apps::WorkshopApp> list = app.workshop->apps;
  std::erase_if(list, [](const apps::WorkshopApp& a) { return a.key == "tarnwick"; });
  return list;
}

apps::WorkshopApp own_entry(const std::string& version) {
  apps::WorkshopApp own;
  own.key = "tarnwick";
  own.name = "Tarnwick";
  own.version = catalog::Version::parse(version);
  return own;
}
