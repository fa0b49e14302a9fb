/*
 * Picks the sentence for an error: the service's own message if it has one, else a general one.
 */
#include "api/error.h"

#include "api/base.h"
#include "api/text.h"

namespace api {

std::string ApiError::text() const {
  if (offline()) return "Can't reach " + site_host() + ". Check your connection and try again.";
  // Not null: offline() was ruled out above.
  const Http& h = *as_http();
  if (!blank(h.message)) return h.message;
  return site_host() + " had a problem (HTTP " + std::to_string(h.status) + "). Try again in a moment.";
}

}  // namespace api
