#include "catalog/helpers.h"

#include <array>
#include <cstdio>

#include "catalog/unicode.h"

namespace catalog {

std::string format_size(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static constexpr std::array<const char*, 4> units = {"KB", "MB", "GB", "TB"};
  double x = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  while (x >= 1024.0 && unit + 1 < units.size()) {
    x /= 1024.0;
    ++unit;
  }
  // printf rounds the exact binary value half to even, as wanted.
  char text[64];
  std::snprintf(text, sizeof text, x < 10.0 ? "%.1f %s" : "%.0f %s", x, units[unit]);
  return text;
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two bytes as a hexadecimal byte; "+" and one digit also reads. A pair that
// is cut off, or cuts a character in two, does not read (and so gives 0).
int hex_pair(std::string_view text, std::size_t at) {
  if (at + 2 > text.size()) return 0;
  const char a = text[at], b = text[at + 1];
  if (a == '+') return hex_digit(b) < 0 ? 0 : hex_digit(b);
  if (hex_digit(a) < 0 || hex_digit(b) < 0) return 0;
  return hex_digit(a) * 16 + hex_digit(b);
}

}  // namespace

ui::Color parse_hex_color(std::string_view text) {
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  return {hex_pair(text, 0) / 255.f, hex_pair(text, 2) / 255.f, hex_pair(text, 4) / 255.f, 1.f};
}

std::string resource_link_label(const Resource& resource) {
  const std::string_view url = resource.url;
  const bool own_file = url.find("/resources-files/") != std::string_view::npos && !url.ends_with(".php");
  if (own_file) {
    // A file of our own is labelled by its kind in capitals (PDF, ZIP),
    // whatever case its address writes the extension in.
    const std::size_t dot = url.rfind('.');
    return to_upper(dot == std::string_view::npos ? url : url.substr(dot + 1));
  }
  std::string_view host = url;
  if (const std::size_t start = host.find("//"); start != std::string_view::npos) {
    host.remove_prefix(start + 2);
    host = host.substr(0, host.find("//"));
  }
  host = host.substr(0, host.find('/'));
  while (host.starts_with("www.")) host.remove_prefix(4);
  return std::string(host);
}

std::string checklist_file_key(std::string_view url) {
  url = url.substr(0, url.find('?'));
  if (const std::size_t slash = url.rfind('/'); slash != std::string_view::npos) url.remove_prefix(slash + 1);
  while (url.ends_with(".json")) url.remove_suffix(5);
  return std::string(url);
}

void extend_checklist_urls(std::vector<std::string>& urls, const std::vector<ChecklistRef>& refs) {
  for (const auto& ref : refs) {
    urls.push_back(ref.url);
    if (ref.hero) urls.push_back(*ref.hero);
  }
}

MediaBatches media_batches(const Doc& doc) {
  MediaBatches batches;
  for (const auto& p : doc.products) {
    if (p.media.cover) batches.first.push_back(*p.media.cover);
    if (!p.media.heroes.empty()) batches.first.push_back(p.media.heroes.front());
    extend_checklist_urls(batches.first, p.checklists);
  }
  for (const auto& p : doc.products) {
    for (std::size_t i = 1; i < p.media.heroes.size(); ++i) batches.later.push_back(p.media.heroes[i]);
  }
  for (const auto& p : doc.products) {
    for (const auto& shot : p.media.gallery) batches.later.push_back(shot.thumb);
  }
  for (const auto& p : doc.products) {
    for (const auto& shot : p.media.gallery) batches.later.push_back(shot.full);
  }
  return batches;
}

}  // namespace catalog
