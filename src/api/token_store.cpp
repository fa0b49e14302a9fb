/*
 * Turns each token request into one credential-store call under the entry that token_entry builds
 * from the current service host. Without a host there is no entry: loading gives nothing, and
 * saving or forgetting does nothing.
 */
#include "api/token_store.h"

#include "api/base.h"
#include "platform/credentials.h"

namespace api {

std::optional<TokenEntry> token_entry() {
  auto host = service_host();
  if (!host) return std::nullopt;
  return TokenEntry{"Tarnwick", *host};
}

std::optional<std::string> load_token() {
  auto entry = token_entry();
  if (!entry) return std::nullopt;
  auto secret = platform::read_credential(entry->service, entry->user);
  // Stored bytes that are not valid UTF-8 count as no token.
  if (!secret || !valid_utf8(*secret)) return std::nullopt;
  return secret;
}

void save_token(const std::string& token) {
  if (auto entry = token_entry()) platform::write_credential(entry->service, entry->user, token);
}

void forget_token() {
  if (auto entry = token_entry()) platform::delete_credential(entry->service, entry->user);
}

}  // namespace api
