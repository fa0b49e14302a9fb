#include "app_fixture.h"

#include <unistd.h>

#include <cstdlib>

void AppTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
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
  if (const auto* b = std::get_if<ui::task_detail::Batch>(&kind))
    return std::all_of(b->parts.begin(), b->parts.end(), [](const auto& p) { return is_none(Task(p)); });
  return false;
}
