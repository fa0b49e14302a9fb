#include "api/base.h"

#include "platform/paths.h"

namespace api {

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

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

std::string site_host() {
  std::string host = host_of(builtin_base_url()).value_or(builtin_base_url());
  // The sentences name the site, not its port.
  if (auto colon = host.rfind(':'); colon != std::string::npos && host.find(']') == std::string::npos)
    host.erase(colon);
  return host;
}

}  // namespace api
