#pragma once
// Small catalogs and add-on folders for the library's tests.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "library/message.h"
#include "library/state.h"

namespace libfix {

namespace fs = std::filesystem;

// An installed build at `version`, in `folder` when the test needs one.
inline library::Installed record(const std::string& build, const std::string& version,
                                 std::optional<fs::path> folder = std::nullopt) {
  return {build, std::move(folder), {}, catalog::Version::parse(version)};
}

// A product with one build per listed simulator code; each build's package is
// "quillmoor-aircraft-{slug}" (fs2020) or "quillmoor-aircraft-{slug}-2024".
inline product::Product product(const std::string& slug, const std::string& version,
                                std::vector<std::string> builds = {"fs2020"}) {
  product::Product p;
  p.slug = slug;
  p.name = "The " + slug;
  p.available = true;
  p.color = ui::Color::rgba(0.2f, 0.4f, 0.6f, 1);
  for (const std::string& b : builds) {
    catalog::Build build;
    build.sim = b;
    build.version = version;
    build.size = 1000;
    build.packages = {b == "fs2024" ? "quillmoor-aircraft-" + slug + "-2024" : "quillmoor-aircraft-" + slug};
    build.changelog = {catalog::Release{version, std::string("2025-03-05"), {{"Better lights", false}}}};
    p.builds.push_back(build);
    p.sims[b] = catalog::SimEntry{b, "native"};
  }
  if (builds.size() == 1) p.sims[builds[0] == "fs2020" ? "fs2024" : "fs2020"] = catalog::SimEntry{builds[0], "full"};
  return p;
}

// The product with a small grey cover picture.
inline product::Product with_cover(product::Product p) {
  p.cover = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 160));
  return p;
}

inline void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

inline void addon(const fs::path& folder, const std::string& version) {
  write(folder / "manifest.json", "{\"package_version\":\"" + version + "\"}");
  write(folder / "SimObjects" / "model.bin", std::string(500, 'x'));
}

// A state that knows its folders, with nothing from the demo library.
inline library::LibraryState empty_state(std::vector<product::Product> products) {
  library::LibraryState s;
  s.products = std::move(products);
  s.owned_known = true;
  return s;
}

inline bool has_notice(const library::Effects& effects, const std::string& title) {
  for (const auto& e : effects)
    if (const auto* n = std::get_if<library::effect::Notify>(&e); n && n->title == title) return true;
  return false;
}

inline std::string notice_body(const library::Effects& effects, const std::string& title) {
  for (const auto& e : effects)
    if (const auto* n = std::get_if<library::effect::Notify>(&e); n && n->title == title) return n->body;
  return "<none>";
}

}  // namespace libfix
