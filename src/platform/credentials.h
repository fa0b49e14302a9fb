#pragma once
// The token store: one secret per pair of service name and user name.
// Windows: a generic credential of the Credential Manager. Linux: the Secret
// Service through libsecret; when no secret service answers, the secret is
// kept in this process's memory for this run only (never in a file) and a
// line on standard error says so once.
#include <optional>
#include <string>

namespace platform {

struct CredentialError {
  std::string text;  // the system's own description
};

std::optional<std::string> read_credential(const std::string& service, const std::string& user);
// False (with the system's text in *error when given) when the store refused.
bool write_credential(const std::string& service, const std::string& user, const std::string& secret,
                      CredentialError* error = nullptr);
bool delete_credential(const std::string& service, const std::string& user);

// Tests: route every call to a store in memory that starts empty (true), or
// back to the system's store (false).
void use_memory_credentials(bool on);

}  // namespace platform
