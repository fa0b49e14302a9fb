// The --transfer-test harness, run against the local service.
#include "transfer/test_cli.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "transfer/service_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::kTop;

// getline drops the newline, and a final newline adds no empty element, so back() is the last
// written line.
std::vector<std::string> lines_of(const fs::path& p) {
  std::istringstream in(fixtures::read(p));
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The limit is given in MiB: "5" is 5 * 1048576 = 5242880 bytes. The whole argument must be digits
// after an optional plus; a sign alone, trailing text or a number too large yields no limit,
// whereas "0" is a valid one.
TEST(TransferHarness, ArgumentForms) {
  struct Case {
    const char* arg;
    std::optional<std::uint64_t> limit;
  };
  const Case cases[] = {{"5", 5242880},
                        {"+5", 5242880},
                        {"0", 0},
                        {"-5", std::nullopt},
                        {"5x", std::nullopt},
                        {"", std::nullopt},
                        {"+", std::nullopt},
                        {"99999999999999999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(transfer::pause_limit(c.arg), c.limit) << c.arg;
  // Seconds left are rounded up: (1100 - 100) / 300 = 3.33 gives 4. More bytes done than expected
  // gives 0 instead of wrapping round, and a zero speed gives None instead of a division by zero.
  EXPECT_EQ(transfer::remaining_text(1, 100, 1100, 300), "Some(4)");
  EXPECT_EQ(transfer::remaining_text(1, 2000, 1100, 300), "Some(0)");
  EXPECT_EQ(transfer::remaining_text(1, 100, 1100, 0), "None");
  EXPECT_EQ(transfer::remaining_text(3, 100, 1100, 300), "None");
}

// A false result means the arguments were not taken as a harness run. That must be decided before
// the product lookup, which is why the lookup passed first fails the test if called.
TEST(TransferHarness, NotForUsWithoutTheSwitchOrALogFile) {
  fixtures::Scratch dir("cli");
  auto never = [](std::string_view, Simulator) -> std::optional<transfer::HarnessBuild> {
    ADD_FAILURE() << "looked up";
    return std::nullopt;
  };
  EXPECT_FALSE(transfer::test_cli({"tarnwick"}, never));
  EXPECT_FALSE(transfer::test_cli({"tarnwick", "--transfer-test", "vantor", "fs2020", (dir / "c").string()}, never));
  EXPECT_FALSE(transfer::test_cli(
      {"tarnwick", "--transfer-test", "vantor", "fs2020", "x", (dir / "no/dir/log").string()}, never));
  fs::path log = dir / "log.txt";
  fixtures::write(log, "old content\n");
  auto none = [](std::string_view, Simulator) -> std::optional<transfer::HarnessBuild> { return std::nullopt; };
  // An unknown product still returns true: the run was accepted, and its failure goes to the log,
  // replacing the old content.
  EXPECT_TRUE(transfer::test_cli({"tarnwick", "--transfer-test", "nothing", "fs2024", "x", log.string()}, none));
  EXPECT_EQ(lines_of(log), std::vector<std::string>{"produit ou build inconnus : nothing"});
}

class Harness : public ::testing::Test, public fixtures::ServiceFixture {};

TEST_F(Harness, ForcedPauseThenResumeThenInstall) {
  publish("1.0.0", 6, 1 << 20);
  local_service::Fault slow;
  // The stall starts at 3 MiB, beyond the 2 MiB pause limit passed below, which holds the transfer
  // open long enough for the pause to be seen. It applies once, so the resumed request runs
  // freely.
  slow.stall_after_bytes = 3 << 20;
  slow.stall = 2000ms;
  slow.times = 1;
  service.server().fault(file_path("1.0.0"), slow);
  // Starts as the other simulator, so the check after the run proves that the lookup received
  // fs2020.
  Simulator asked_sim = Simulator::fs2024;
  auto lookup = [&](std::string_view key, Simulator sim) -> std::optional<transfer::HarnessBuild> {
    asked_sim = sim;
    if (key != "vantor") return std::nullopt;
    return transfer::HarnessBuild{"fs2020", {kTop, "other-package"}};
  };
  fs::path log = dir / "log.txt";
  ASSERT_TRUE(transfer::test_cli(
      {"tarnwick", "--transfer-test", "vantor", "fs2020", community.string(), log.string(), "2"}, lookup));
  EXPECT_EQ(asked_sim, Simulator::fs2020);
  auto lines = lines_of(log);
  // Four is the least possible: header, pause request, resume and final line.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "api " + service.base_url() + " \xC2\xB7 vantor build fs2020 \xC2\xB7 paquets [\"" + kTop +
                          "\", \"other-package\"] \xC2\xB7 dans " + community.string());
  const std::regex time(R"(^ {0,5}\d+\.\d s  )");
  const std::regex status(
      R"(^ *\d+\.\d s  (Asking|Downloading|Checking|Installing)  \d+ / \d+  reste (None|Some\(\d+\)) s$)");
  int pauses = 0, resumes = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto& l = lines[i];
    EXPECT_TRUE(std::regex_search(l, time)) << l;
    EXPECT_EQ(l.find(" s  ", 0), 6u) << l;  // the time field is six wide
    if (l.find("PAUSE demandee a ") != std::string::npos) {
      ++pauses;
      // The offset 3 skips " a ", and stoull stops at the blank before the unit. The count may
      // exceed the 2 MiB limit, since bytes keep arriving between two checks.
      std::uint64_t n = std::stoull(l.substr(l.find(" a ") + 3));
      EXPECT_GE(n, 2u << 20);
      EXPECT_TRUE(l.ends_with(" o"));
    } else if (l.find("en pause a ") != std::string::npos) {
      ++resumes;
      EXPECT_TRUE(l.ends_with(" o ; reprise")) << l;
    } else if (i + 1 < lines.size()) {
      EXPECT_TRUE(std::regex_match(l, status)) << l;
    }
  }
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(lines.back().ends_with(" s  FIN : Installed")) << lines.back();
  EXPECT_TRUE(fixtures::holds_addon(community, kTop, "1.0.0", 6, 1 << 20));
  auto r = ranges();
  ASSERT_EQ(r.size(), 2u);
  // The second request must carry a range: the download continued instead of starting again.
  EXPECT_NE(r[1], "-");
}

}  // namespace
