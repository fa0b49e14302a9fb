/*
 * Works out the service's address and the host names taken from it. The environment can move the
 * requests elsewhere, while the site's name still comes from the built-in address.
 */
#include "api/base.h"

#include "platform/paths.h"

namespace api {

std::string builtin_base_url() { return TARNWICK_API_BASE; }

std::string base_url() {
  if (auto v = platform::env("TARNWICK_API"); v && valid_utf8(*v)) {
    if (v->empty() || v->back() != '/') v->push_back('/');
    return *v;
  }
  return builtin_base_url();
}

std::optional<std::string> host_of(const std::string& base) {
  auto start = base.find("//");
  if (start == std::string::npos) return std::nullopt;
  start += 2;
  auto end = base.find('/', start);
  return base.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::optional<std::string> service_host() { return host_of(base_url()); }

// A bracketed IPv6 host stays whole, since its own colons can't be told from a port's here.
std::string site_host() {
  std::string host = host_of(builtin_base_url()).value_or(builtin_base_url());
  // The sentences name the site, not its port.
  if (auto colon = host.rfind(':'); colon != std::string::npos && host.find(']') == std::string::npos)
    host.erase(colon);
  return host;
}

}  // namespace api
