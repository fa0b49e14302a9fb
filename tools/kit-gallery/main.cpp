// Renders every helper of the interface kit to PNG sheets, in the light and
// the dark theme, so they can be looked at:
//   kit-gallery [output folder]   (default "kit-gallery")
#include <cstdio>
#include <filesystem>

#include "gallery.h"
#include "ui/qt/offscreen.h"
#include "ui/qt/run.h"
#include "ui/render/fonts.h"

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "kit-gallery";
  std::filesystem::create_directories(out);
  if (!ui::qt::ensure_application()) {
    std::fprintf(stderr, "Error: no display platform could be loaded (try QT_QPA_PLATFORM=offscreen).\n");
    return 1;
  }
  ui::register_embedded_fonts();
  int failures = 0;
  for (const auto& sheet : gallery::sheets()) {
    for (const bool dark : {false, true}) {
      const Palette& palette = dark ? Palette::dark_table() : Palette::light();
      const QImage img = ui::qt::render_painter(
          sheet.size, 1, [&](ui::Painter& p) { sheet.draw(p, palette); }, nullptr, palette[0]);
      const auto file = out / (std::string(sheet.name) + (dark ? "-dark" : "-light") + ".png");
      if (!ui::qt::save_png(img, file)) {
        std::fprintf(stderr, "Error: could not write %s.\n", file.string().c_str());
        ++failures;
      }
    }
  }
  return failures ? 1 : 0;
}
