#pragma once
// An App built the way the program builds it, with its data and cache
// folders in a temporary place of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/workshop_app.h"
#include "main/app.h"
#include "main/arms.h"
#include "main/helpers.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A normal run (settings saved, no capture) or a screenshot run.
  App make(bool shots = false, Prefs prefs = {});
  std::filesystem::path folder;
};

// The apps list the Workshop holds, without this program's own entry, and
// that entry at `version`: the About page offers an update from them.
std::vector<apps::WorkshopApp> apps_but_own(const App& app);
apps::WorkshopApp own_entry(const std::string& version);

// Whether a task does anything at all.
bool is_none(const Task& task);
