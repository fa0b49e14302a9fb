// Extraction, download and scan speed, each beside the plain tool doing the
// same work on the same input.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "service.h"
#include "transfer/archive.h"
#include "transfer/download.h"
#include "transfer/fixtures.h"
#include "transfer/job.h"
#include "transfer/scan.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;

// big_archive() puts its entries under this folder, and the same name goes to archive::check and
// into the download request, so these uses must keep agreeing.
constexpr const char* kTop = "quillmoor-aircraft-vantor";

// 5,000 files of 40 KB: 200 MB unpacked. Half of each file repeats, so the
// archive compresses as real add-on data roughly does.
const fs::path& big_archive() {
  // Both statics are built on the first call and live until the process exits, so the two
  // extraction benchmarks read the same zip and neither times its creation.
  static Scratch dir("bench-zip");
  static fs::path zip = [] {
    fs::path p = dir / "big.zip";
    std::vector<fixtures::ZipEntry> entries;
    entries.push_back({std::string(kTop) + "/manifest.json", fixtures::manifest("1.0.0")});
    // A fixed seed gives the same bytes on each run, so timings from separate runs compare the
    // same input.
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) {
      std::string body(40000, '\0');
      for (size_t k = 0; k < body.size(); ++k) body[k] = k % 2 ? static_cast<char>(rng()) : 'a';
      // A hundred files share a folder: i = 250 becomes data/d2/f250, and the last folder is d49.
      entries.push_back({std::string(kTop) + "/data/d" + std::to_string(i / 100) + "/f" + std::to_string(i), body});
    }
    fixtures::write_zip(p, entries);
    return p;
  }();
  return zip;
}

void BM_ExtractArchive(benchmark::State& state) {
  const fs::path& zip = big_archive();
  Scratch out("bench-extract");
  for (auto _ : state) {
    // Checking is part of the timed work. The version must match the 1.0.0 that big_archive()
    // writes into the manifest, since std::get throws when the result is not Checked.
    auto checked = transfer::archive::check(zip, {kTop}, catalog::Version{1, 0, 0});
    auto& c = std::get<transfer::archive::Checked>(checked);
    fs::create_directories(out / "stage");
    transfer::Job job;
    auto r = transfer::archive::extract(zip, c, out / "stage", job);
    if (!std::holds_alternative<transfer::archive::Extracted>(r)) state.SkipWithError("extract failed");
    state.PauseTiming();
    // Deleting the 5,000 files is kept off the clock, and the next iteration again unpacks into an
    // empty stage folder.
    fs::remove_all(out / "stage");
    state.ResumeTiming();
  }
  // 5,000 files of 40,000 bytes make 200,000,000, so the rate counts unpacked bytes, not the size
  // of the zip. The small manifest is left out.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 200'000'000);
}
BENCHMARK(BM_ExtractArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractUnzipTool(benchmark::State& state) {
  const fs::path& zip = big_archive();
  Scratch out("bench-unzip");
  // -o overwrites without asking, which would otherwise stall the run, and -q drops the file
  // listing. The quotes keep paths with spaces whole.
  std::string cmd = "unzip -q -o '" + zip.string() + "' -d '" + (out / "stage").string() + "'";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("unzip failed");
    state.PauseTiming();
    fs::remove_all(out / "stage");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 200'000'000);
}
// The unpacking happens in a child process, whose CPU time this process would not see, so wall
// time is the measure that compares with BM_ExtractArchive.
BENCHMARK(BM_ExtractUnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 MiB, which is 524,288,000 bytes.
constexpr size_t kDownload = 500u << 20;

// The local service and scratch folder shared by both download benchmarks. The constructor also
// sets environment variables, which stay changed for the whole process.
struct Served {
  Scratch dir{"bench-dl"};
  local_service::Service service;
  Served() {
    std::string bytes(kDownload, '\0');
    std::mt19937_64 rng(3);
    // Eight random bytes are written at a time. kDownload is a multiple of 8, so no tail is left;
    // another size would keep up to 7 zero bytes at the end.
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      auto v = rng();
      std::memcpy(&bytes[i], &v, 8);
    }
    service.add_download("vantor", "fs2020", "1.0.0", "big.zip", std::move(bytes));
    // The owned slug has to be the one registered above and requested in BM_DownloadLoopback.
    service.set_me(R"({"email":"a@b.c","owned":[{"slug":"vantor","bought_with":"a@b.c"}],"emails":[],
      "notices":false,"devices":[]})");
    // setenv copies its value, so the temporary strings may end with each statement. The service
    // must already exist, because its address and token are read here.
    setenv("TARNWICK_API", service.base_url().c_str(), 1);
    setenv("TARNWICK_TOKEN", service.valid_token().c_str(), 1);
    setenv("LOCALAPPDATA", (dir / "local").c_str(), 1);
  }
};

// Built on first use, so the large body is generated before a timed loop starts, and not at all
// when no download benchmark is selected.
Served& served() {
  static Served s;
  return s;
}

void BM_DownloadLoopback(benchmark::State& state) {
  Served& s = served();
  transfer::Request r{"vantor", "fs2020", {kTop}, s.dir.root, std::nullopt, Simulator::fs2020};
  for (auto _ : state) {
    transfer::Job job;
    auto got = transfer::download(r, job, s.service.valid_token());
    if (!std::holds_alternative<transfer::Downloaded>(got)) state.SkipWithError("download failed");
    state.PauseTiming();
    // The finished file is removed off the clock, so downloads do not pile up on disk at 500 MiB
    // per iteration.
    fs::remove(std::get<transfer::Downloaded>(got).archive);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownload));
}
BENCHMARK(BM_DownloadLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadCurlTool(benchmark::State& state) {
  Served& s = served();
  // Each iteration writes over the same curl.bin, so nothing has to be deleted between iterations.
  std::string cmd =
      "curl -s -o '" + (s.dir / "curl.bin").string() + "' '" + s.service.server().url("/files/big.zip") + "'";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownload));
}
BENCHMARK(BM_DownloadCurlTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanCommunity2000(benchmark::State& state) {
  static Scratch dir("bench-scan");
  // The library may call this function several times while it settles on an iteration count; the
  // static initializer makes the 2,200 folders once.
  static bool made = [] {
    for (int i = 0; i < 2000; ++i)
      fixtures::write(dir / ("quillmoor-addon-" + std::to_string(i)) / "manifest.json", fixtures::manifest("1.2.3"));
    for (int i = 0; i < 200; ++i) fs::create_directories(dir / ("other-" + std::to_string(i)));
    return true;
  }();
  (void)made;
  // The 200 "other-" folders fail this prefix test, which is why exactly 2,000 results are
  // expected below.
  auto test = [](std::string_view n) { return n.starts_with("quillmoor-addon-"); };
  for (auto _ : state) {
    auto found = sims::scan_folder(dir.root, test);
    if (found.size() != 2000) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ScanCommunity2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
