// Writes the twenty airport documents and their elevation pictures:
//   airport-author OUT_DIR [CODE...]
// With codes, only those airports' files are written (all are still drawn,
// since the designators are balanced over the whole set).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "author.h"
#include "document.h"
#include "finish.h"
#include "png.h"
#include "terrain.h"
#include "tower/airport/read.h"
#include "tower/airport/water.h"

namespace {

// Lines without a designator over all twenty documents, as the source data has them.
constexpr std::size_t kUnnamedLines = 1926;

// An older file of that name is replaced. Binary mode keeps the bytes as given, which the pictures
// depend on wherever text mode would translate line ends.
bool write_file(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

std::size_t unnamed(const author::Site& s) {
  return static_cast<std::size_t>(
      std::count_if(s.d.taxiways.begin(), s.d.taxiways.end(), [](const auto& t) { return t.ref.empty(); }));
}

// Brings the unnamed total to the source's count: each airport with more
// unnamed lines than its share names some of its apron taxilanes.
void balance_names(std::vector<author::Site>& sites) {
  std::size_t total = 0, lines = 0;
  for (const auto& s : sites) total += unnamed(s), lines += s.d.taxiways.size();
  for (auto& s : sites) {
    if (total <= kUnnamedLines) break;
    // Multiplying before the integer division keeps the share from dropping to 0: an airport with
    // 100 of 2600 lines gets 100 * 1926 / 2600 = 74. The rounded-down shares add up to at most
    // 1926, so a total that starts above the count ends exactly on it.
    const std::size_t share = s.d.taxiways.size() * kUnnamedLines / lines;
    int n = 1;
    for (auto& t : s.d.taxiways) {
      if (total <= kUnnamedLines || unnamed(s) <= share) break;
      if (t.ref.empty()) {
        t.ref = "T" + std::to_string(n++);
        --total;
      }
    }
  }
  // Does something only when there were too few unnamed lines from the start. It works from the
  // last site backwards and clears the names of two-point lines alone.
  for (auto it = sites.rbegin(); it != sites.rend() && total < kUnnamedLines; ++it) {
    for (auto& t : it->d.taxiways) {
      if (total == kUnnamedLines) break;
      if (!t.ref.empty() && t.pts.size() == 2) t.ref.clear(), ++total;
    }
  }
  if (total != kUnnamedLines) std::fprintf(stderr, "unnamed lines: %zu instead of %zu\n", total, kUnnamedLines);
}

// Water points the source documents give each airport: kept, after how many tries.
const std::map<std::string, std::pair<int, int>> kWaterTargets = {
    {"LFKJ", {644, 2600}}, {"KBOS", {700, 1317}}, {"KMDW", {20, 2600}},  {"KEDW", {11, 2600}},  {"LXGB", {700, 829}},
    {"VHHH", {700, 1090}}, {"LOWI", {31, 2600}},  {"PAJN", {700, 2428}}, {"EGLL", {219, 2600}}, {"KLAX", {552, 2600}},
    {"LFPM", {6, 2600}},   {"KJFK", {692, 2600}}, {"LFMN", {700, 1081}}, {"LICJ", {700, 1257}}, {"TNCM", {700, 1133}},
    {"NZQN", {220, 2600}}, {"SBGL", {700, 1724}}, {"KSFO", {700, 1434}}, {"RJTT", {700, 1230}}, {"KDCA", {496, 2600}},
};

// The first ring of a polygon is its outline and the others are holes, so five rings count as four
// holes. polygons is added to, not reset, and must start at zero in the caller.
std::size_t holes(const tower::airport::Data& d, std::size_t& polygons) {
  std::size_t n = 0;
  for (const auto* m : {&d.water, &d.aerodrome, &d.aprons, &d.terminals, &d.hangars}) {
    for (const auto& p : *m) {
      if (p.size() > 1) ++polygons;
      n += p.size() > 1 ? p.size() - 1 : 0;
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: airport-author OUT_DIR [CODE...]\n");
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  std::set<std::string> only;
  for (int i = 2; i < argc; ++i) only.insert(argv[i]);
  std::filesystem::create_directories(out_dir);

  std::vector<author::Site> sites;
  for (auto build : author::all_sites()) {
    sites.push_back(build());
    // Splitting copies a line's ref to both pieces and so changes how many unnamed lines there
    // are; the sites must all be finished before balance_names counts them.
    author::finish(sites.back());
  }
  balance_names(sites);

  int failures = 0;
  std::size_t hole_count = 0, holed = 0;
  for (auto& site : sites) {
    // Counted ahead of the code filter, so the closing line covers every site even when only a few
    // are written.
    hole_count += holes(site.d, holed);
    const std::string code = site.d.icao;
    if (!only.empty() && !only.count(code)) continue;
    const std::string text = author::write_document(site);
    const auto back = tower::airport::read_data(text);
    // The text is parsed again and compared with the Data it came from. A mismatch is counted and
    // makes the exit status 1, but the files are still written.
    if (!back || !(*back.value == site.d)) {
      std::fprintf(stderr, "%s: the document does not read back (%s)\n", code.c_str(), back.error.c_str());
      ++failures;
    }
    const auto heights = author::render_terrain(site);
    for (const auto& problem : author::check(site, heights)) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      ++failures;
    }
    int tries = 0;
    const auto water = tower::airport::draw_water_points(site.d.water, site.d.extent, &tries);
    // at throws for a code without an entry, so a new airport needs one in kWaterTargets. The
    // comparison is only printed and does not count as a failure.
    const auto target = kWaterTargets.at(code);
    std::printf("%s  %6zu bytes  %4zu taxiways (%zu unnamed)  water %zu (%d), source %d (%d)\n", code.c_str(),
                text.size(), site.d.taxiways.size(), unnamed(site), water.size(), tries, target.first, target.second);
    write_file(out_dir / (code + ".json"), text.data(), text.size());
    // Flat airports of the same size share one picture.
    const bool shared = code == "KMDW" || code == "LFPM";
    // The later of the two overwrites the earlier one's picture, which works only while both
    // render identical heights.
    const std::string picture = shared ? "flat-841x547.png" : code + ".png";
    const auto png = author::encode_gray16_png(static_cast<std::uint32_t>(site.d.dem.w),
                                               static_cast<std::uint32_t>(site.d.dem.h), heights);
    write_file(out_dir / picture, png.data(), png.size());
    std::printf("      %s %zu bytes\n", picture.c_str(), png.size());
  }
  std::printf("holes: %zu in %zu polygons\n", hole_count, holed);
  return failures ? 1 : 0;
}
