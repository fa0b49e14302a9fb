/*
 * Decodes the embedded logo into a grid, anew on each call.
 */
#include "about/grid.h"
#include "tw_about_art_embedded.h"

namespace about {

std::optional<Grid> ascii_art() { return ascii_art(about_art::embedded("quills")); }

}  // namespace about
