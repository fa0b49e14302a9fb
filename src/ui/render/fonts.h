#pragma once
// The typefaces compiled into the program, and the family names their name
// tables give. Texts name families through these constants.
#include <string>
#include <string_view>
#include <vector>

namespace ui::fonts {

inline constexpr std::string_view kJost = "Jost";
inline constexpr std::string_view kRussoOne = "Russo One";
inline constexpr std::string_view kPlayfairDisplay = "Playfair Display";
inline constexpr std::string_view kDmSans9pt = "DM Sans 9pt";
inline constexpr std::string_view kRajdhani = "Rajdhani";
// The medium cut of Rajdhani is a family of its own in its name table.
inline constexpr std::string_view kRajdhaniMedium = "Rajdhani Medium";
inline constexpr std::string_view kSairaStencilOne = "Saira Stencil One";
inline constexpr std::string_view kRacingSansOne = "Racing Sans One";

// System families the interface names; an openly licensed face stands in when
// the system lacks them.
inline constexpr std::string_view kVerdana = "Verdana";
inline constexpr std::string_view kCourierNew = "Courier New";
inline constexpr std::string_view kConsolas = "Consolas";

struct EmbeddedFont {
  std::string_view file;    // under assets/fonts
  std::string_view family;  // as its name table gives it
  int weight;               // CSS weight
};

// The embedded files in the order they are registered.
const std::vector<EmbeddedFont>& embedded_fonts();

struct Registered {
  std::vector<std::string> families;  // one per file, in registration order
  std::string error;                  // empty when every file registered
};

// Registers the embedded fonts with Qt (once; later calls return the first
// result) and installs the stand-ins for missing system families. Needs a
// QGuiApplication. Waits for a registration started in the background.
const Registered& register_embedded_fonts();

// Starts the registration on a worker thread and returns at once: reading
// the system's font list takes a good part of a start, and the program can
// build its state meanwhile. Needs a QGuiApplication. Anything that shapes
// text first goes through register_embedded_fonts, which waits for it.
void start_registering_embedded_fonts();

}  // namespace ui::fonts

namespace ui {
using fonts::register_embedded_fonts;
}
