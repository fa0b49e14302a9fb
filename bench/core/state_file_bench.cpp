// Saving and reading back a state file of about 1 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "json/state_file.h"

namespace {

// Times a full round trip of a state file: generated JSON text is written to a temporary folder,
// then read back into a typed record. The text is built once before the loop, and its two keys
// must match the fields declared for the record.
struct Progress {
  std::vector<std::string> items;
  std::vector<std::uint32_t> counts;
};
// The pointer only selects the overload by type; its value is not used.
constexpr auto json_fields(const Progress*) {
  return std::tuple{json::required("items", &Progress::items), json::required("counts", &Progress::counts)};
}

std::string document() {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["items"] = nlohmann::ordered_json::array();
  j["counts"] = nlohmann::ordered_json::array();
  std::size_t i = 0;
  std::string text;
  // Size is checked after each 500 entries, so the text ends slightly above the limit.
  while (text.size() < 1'000'000) {
    for (int k = 0; k < 500; ++k, ++i) {
      j["items"].push_back("checklist-item-" + std::to_string(i) + "-before-start-engines");
      j["counts"].push_back(i % 97);
    }
    text = state_json(j);
  }
  return text;
}

void WriteThenRead1MB(benchmark::State& state) {
  const std::string bytes = document();
  auto dir = std::filesystem::temp_directory_path() / ("tw-bench-" + std::to_string(getpid()));
  auto file = dir / "checklists.json";
  for (auto _ : state) {
    if (!write_state_file(file, bytes)) state.SkipWithError("write failed");
    auto back = read_state_file<Progress>(file);
    if (!back) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back);
  }
  // Doubled because each iteration both writes and reads the bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size() * 2));
  std::filesystem::remove_all(dir);
}
BENCHMARK(WriteThenRead1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
