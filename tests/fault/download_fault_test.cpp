// Every way the archive's download can go wrong on the wire, one row each:
// what the job ends with, that nothing damaged or half-downloaded is ever
// installed, and that the next job installs the add-on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "transfer/install.h"
#include "transfer/service_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::kTop;
using transfer::outcome_text;

constexpr int kFiles = 4;
constexpr std::size_t kFileSize = 300000;
const std::string kDamaged = "Failed(\"The downloaded file is damaged. Try again: it will be downloaded again.\")";
const std::string kKeepsFailing =
    "Failed(\"The download keeps failing. Check your connection, then try again: it will resume where it "
    "stopped.\")";

class DownloadFaults : public ::testing::Test, public fixtures::ServiceFixture {
 public:
  DownloadFaults() {
    transfer::head_limit_ms = 500;
    transfer::body_limit_ms = 1000;
  }
  ~DownloadFaults() override {
    transfer::head_limit_ms = 30000;
    transfer::body_limit_ms = 1200000;
  }

  fs::path part() const { return cache_folder() / (file_name("1.0.0") + ".part"); }
  fs::path archive() const { return cache_folder() / file_name("1.0.0"); }
  void leave_part(const std::string& bytes) {
    fs::create_directories(cache_folder());
    fixtures::write(part(), bytes);
  }

  // The Community folder holds nothing, or exactly the published add-on with
  // no staging or backup folder beside it.
  void expect_clean_community(bool installed) {
    if (installed) {
      EXPECT_TRUE(fixtures::holds_addon(community, kTop, "1.0.0", kFiles, kFileSize));
      for (const auto& e : fs::directory_iterator(community)) EXPECT_EQ(e.path().filename(), kTop);
    } else {
      EXPECT_TRUE(fs::is_empty(community)) << testing::PrintToString(fixtures::tree(community));
    }
  }
};

struct Row {
  const char* name;
  // Sets the faults (and any leftover partial file) for the first job.
  std::function<void(DownloadFaults&, const std::string& archive, local_service::Fault& fault)> arrange;
  // What the first job ends with.
  std::string outcome;
  // The Range header of each archive request of the first job ("-": none).
  std::function<std::vector<std::string>(std::size_t size)> ranges;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string from(std::size_t at) { return "bytes=" + std::to_string(at) + "-"; }

std::vector<Row> rows() {
  auto cut_at = [](int percent) {
    return [percent](DownloadFaults&, const std::string& a, local_service::Fault& f) {
      f.cut_after_bytes = a.size() * percent / 100;
      f.times = 1;
    };
  };
  auto resumed_at = [](int percent) {
    return [percent](std::size_t size) { return std::vector<std::string>{"-", from(size * percent / 100)}; };
  };
  return {
      {"cut_at_10_percent", cut_at(10), "Installed", resumed_at(10)},
      {"cut_at_50_percent", cut_at(50), "Installed", resumed_at(50)},
      {"cut_at_99_percent", cut_at(99), "Installed", resumed_at(99)},
      {"stall_in_the_body_past_the_limit",
       [](DownloadFaults&, const std::string& a, local_service::Fault& f) {
         f.stall_after_bytes = a.size() / 2;
         f.stall = 5s;
         f.times = 1;
       },
       "Installed", resumed_at(50)},
      {"stall_before_the_answer_past_the_limit",
       [](DownloadFaults&, const std::string&, local_service::Fault& f) {
         f.stall_before = 5s;
         f.times = 1;
       },
       "Installed",
       [](std::size_t) {
         return std::vector<std::string>{"-", "-"};
       }},
      {"stall_between_the_head_and_the_body_past_the_limit",
       [](DownloadFaults&, const std::string&, local_service::Fault& f) {
         f.stall_after_bytes = 0;
         f.stall = 5s;
         f.times = 1;
       },
       "Installed",
       [](std::size_t) {
         return std::vector<std::string>{"-", "-"};
       }},
      {"whole_file_instead_of_the_range",
       [](DownloadFaults& t, const std::string& a, local_service::Fault& f) {
         t.leave_part(a.substr(0, a.size() / 2));
         f.ignore_range = true;
         f.times = 1;
       },
       "Installed", [](std::size_t size) { return std::vector<std::string>{from(size / 2)}; }},
      {"body_shorter_than_its_content_length",
       [](DownloadFaults&, const std::string& a, local_service::Fault& f) {
         f.content_length = a.size() + a.size() / 2;
         f.times = 1;
       },
       "Installed", [](std::size_t) { return std::vector<std::string>{"-"}; }},
      {"body_longer_than_its_content_length",
       [](DownloadFaults&, const std::string& a, local_service::Fault& f) {
         f.content_length = a.size() / 2;
         f.times = 1;
       },
       "Installed", resumed_at(50)},
      {"wrong_checksum",
       [](DownloadFaults&, const std::string& a, local_service::Fault& f) {
         // Stored entries: one byte of the last file's content changes, its
         // CRC-32 no longer matches.
         std::string bad = a;
         const std::size_t at = bad.rfind("v1.0.0:") + 100;
         bad[at] = bad[at] == 'a' ? 'b' : 'a';
         f.body = bad;
         f.times = 1;
       },
       kDamaged, [](std::size_t) { return std::vector<std::string>{"-"}; }},
      {"range_not_satisfiable",
       [](DownloadFaults& t, const std::string& a, local_service::Fault& f) {
         t.leave_part(a.substr(0, a.size() / 3));
         f.status = 416;
         f.body = "";
         f.times = 1;
       },
       "Installed",
       [](std::size_t size) {
         return std::vector<std::string>{from(size / 3), "-"};
       }},
      {"every_attempt_fails",
       [](DownloadFaults& t, const std::string& a, local_service::Fault& f) {
         t.leave_part(a.substr(0, a.size() / 3));
         f.status = 503;
         f.body = "";
       },
       kKeepsFailing, [](std::size_t size) { return std::vector<std::string>(7, from(size / 3)); }},
  };
}

class Matrix : public DownloadFaults, public ::testing::WithParamInterface<Row> {};

TEST_P(Matrix, EndsAsExpectedInstallsNothingDamagedAndTheNextJobRecovers) {
  const Row& row = GetParam();
  const std::string bytes = publish("1.0.0", kFiles, kFileSize);
  local_service::Fault fault;
  row.arrange(*this, bytes, fault);
  service.server().fault(file_path("1.0.0"), fault);

  auto first = transfer::start(request);
  const std::string outcome = outcome_text(finish(first));
  EXPECT_EQ(outcome, row.outcome);
  EXPECT_EQ(ranges(), row.ranges(bytes.size()));
  const bool installed = outcome == "Installed";
  expect_clean_community(installed);
  if (installed) {
    EXPECT_EQ(fixtures::sha256(fixtures::read(archive())), fixtures::sha256(bytes));
  } else {
    // A damaged archive never stays in the cache; a partial file holds only
    // the archive's own first bytes.
    EXPECT_FALSE(fs::exists(archive()));
    if (fs::exists(part())) {
      EXPECT_EQ(fixtures::read(part()), bytes.substr(0, fs::file_size(part())));
    }
  }

  // The next job resumes from what the first one kept.
  const std::string resume = fs::exists(part()) ? from(fs::file_size(part())) : "-";
  service.server().clear_faults();
  service.server().clear_requests();
  auto next = transfer::start(request);
  EXPECT_EQ(outcome_text(finish(next)), "Installed");
  if (!installed) {
    ASSERT_FALSE(ranges().empty());
    EXPECT_EQ(ranges().front(), resume);
  }
  expect_clean_community(true);
  EXPECT_EQ(fixtures::sha256(fixtures::read(archive())), fixtures::sha256(bytes));
  EXPECT_FALSE(fs::exists(part()));
}

INSTANTIATE_TEST_SUITE_P(Wire, Matrix, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Two entries that each declare 2^63 bytes: their sum must not wrap round to
// a size that fits on any drive.
// Deflate cannot produce what this archive declares, so it is damaged rather
// than too large for the drive.
TEST_F(DownloadFaults, ArchiveDeclaringMoreThanDeflateCanGiveIsDamaged) {
  const fs::path huge = dir / "huge-declared.zip";
  fs::copy_file(fs::path(TARNWICK_SOURCE_DIR) / "fuzz/corpus/archive_check/huge-declared.zip", huge);
  transfer::Request addon_a = request;
  addon_a.packages = {"addon-a"};
  transfer::Job job;
  const transfer::Outcome o =
      transfer::install_from_archive(addon_a, job, {huge, {"1.0.0", "huge-declared.zip", fs::file_size(huge), ""}});
  EXPECT_EQ(outcome_text(o), "Failed(\"The downloaded file is damaged. Try again: it will be downloaded again.\")");
  expect_clean_community(false);
}

}  // namespace
