#pragma once
// The sign-in token in the system's credential store: one entry per service
// host (service name "Tarnwick", user name the host), never in a file. Every
// failure is silent: a token that cannot be read looks like being signed out.
#include <optional>
#include <string>

namespace api {

struct TokenEntry {
  std::string service;  // "Tarnwick"
  std::string user;     // the service host
};

std::optional<TokenEntry> token_entry();
std::optional<std::string> load_token();
void save_token(const std::string& token);
void forget_token();

}  // namespace api
