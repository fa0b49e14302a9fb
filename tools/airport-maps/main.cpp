// Writes the map picture of every airport in both themes as PNG files, to
// look at them:
//   airport-maps OUT_DIR [--from DIR] [--size W H] [CODE...]
// Without --from the airports built into the program are drawn; with it the
// documents and elevation pictures of that folder (as airport-author writes
// them). The size is the game screen's playfield, 1920 x 1080 by default.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tower/airport/airport.h"
#include "tower/airport_list.h"
#include "tower/map/jobs.h"
#include "ui/render/image_codec.h"

namespace {

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

tower::airport::Shared load(const std::string& code, const std::filesystem::path& from, tower::airport::Cache& cache) {
  if (from.empty()) return tower::airport::cached(cache, code);
  const auto doc = read_bytes(from / (code + ".json"));
  const bool shared = code == "KMDW" || code == "LFPM";
  const auto png = read_bytes(from / (shared ? std::string("flat-841x547.png") : code + ".png"));
  return tower::airport::build(std::string_view(reinterpret_cast<const char*>(doc.data()), doc.size()), png);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: airport-maps OUT_DIR [--from DIR] [--size W H] [CODE...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::path from;
  float width = 1920, height = 1080;
  std::vector<std::string> codes;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--from" && i + 1 < argc) {
      from = argv[++i];
    } else if (a == "--size" && i + 2 < argc) {
      width = std::stof(argv[++i]);
      height = std::stof(argv[++i]);
    } else {
      codes.push_back(a);
    }
  }
  if (codes.empty()) codes.assign(tower::AIRPORT_LIST.begin(), tower::AIRPORT_LIST.end());
  std::filesystem::create_directories(out);
  tower::airport::Cache cache;
  int failures = 0;
  for (const auto& code : codes) {
    const auto airport = load(code, from, cache);
    if (!airport) {
      std::fprintf(stderr, "%s: the airport does not load\n", code.c_str());
      ++failures;
      continue;
    }
    for (bool dark : {false, true}) {
      const auto layout = tower::map::game_layout(airport->data.frame, width, height);
      auto picture = tower::map::render(*airport, tower::map::theme_for(dark), width, height, 1, layout, false);
      if (!picture) {
        std::fprintf(stderr, "%s: no picture\n", code.c_str());
        ++failures;
        continue;
      }
      ui::ImageHandle::Rgba rgba{picture->width, picture->height, std::move(picture->pixels)};
      const auto png = ui::encode_image(rgba, "png");
      const auto path = out / (code + (dark ? "-dark.png" : "-light.png"));
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
  }
  return failures ? 1 : 0;
}
