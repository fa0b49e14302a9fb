// The program itself run with --transfer-test against the local service:
// it installs the add-on from the catalog and logs the forced pause and the
// resume.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "transfer/service_fixture.h"
#include "transfer/test_cli.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ServiceFixture brings the local service, the scratch dir and the community folder that the test
// uses, so nothing needs adding here.
class ProgramHarness : public ::testing::Test, public fixtures::ServiceFixture {};

TEST_F(ProgramHarness, InstallsWithPauseAndResumeLines) {
  auto build = transfer::catalog_build("vantor", Simulator::fs2020);
  ASSERT_TRUE(build) << "the built-in catalog lists vantor";
  ASSERT_FALSE(build->packages.empty());
  const std::string top = build->packages.front();
  std::string bytes = fixtures::zip_bytes(dir, fixtures::addon_entries(top, "1.4.2", 7, 1 << 20));
  service.add_download("vantor", build->sim, "1.4.2", "vantor.zip", bytes);
  local_service::Fault slow;
  // The transfer stops once, after 5 << 20 = 5,242,880 bytes, for two seconds. That holds the
  // download open long enough for the pause to land in the middle of it.
  slow.stall_after_bytes = 5u << 20;
  slow.stall = 2000ms;
  slow.times = 1;
  service.server().fault("/files/vantor.zip", slow);

  fs::path log = dir / "log.txt";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The argument list is variadic, so it must end in a null of type char*, hence the cast. The
    // program path appears twice because the second one becomes argv[0].
    execl(TARNWICK_PROGRAM, TARNWICK_PROGRAM, "--transfer-test", "vantor", "fs2020", community.c_str(), log.c_str(),
          "5", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the child without running the test runner's exit
    // handlers, and the parent then sees 127 instead of 0.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::istringstream in(fixtures::read(log));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("api " + service.base_url() + " \xC2\xB7 vantor build " + build->sim, 0), 0u) << lines[0];
  bool pause = false, resume = false;
  for (const auto& l : lines) {
    // The match must start at index 6, so exactly six characters stand before it.
    if (l.find(" s  PAUSE demandee a ") == 6) pause = true;
    if (l.find(" s  en pause a ") == 6 && l.ends_with(" o ; reprise")) resume = true;
  }
  EXPECT_TRUE(pause);
  EXPECT_TRUE(resume);
  EXPECT_TRUE(lines.back().ends_with(" s  FIN : Installed")) << lines.back();
  EXPECT_TRUE(fixtures::holds_addon(community, top, "1.4.2", 7, 1 << 20));
}

}  // namespace
