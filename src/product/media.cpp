/*
 * Maps catalog addresses to files already on disk and leaves out what is not there. The picture
 * lookups and the checklist loader go through cached_file, which asks the sources for a path and
 * then tests that the file exists. loaded_checklists goes further: it reads each file, has the
 * sources parse it and gives up copies that do not parse.
 */
#include "product/media.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "catalog/helpers.h"
#include "product/product.h"
#include "text/utf8.h"

namespace product {

namespace {

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set the bad bit, so this catches real read errors only.
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::filesystem::path> cached_file(const Sources& sources, std::string_view url) {
  if (!sources.path_for_url) return std::nullopt;
  auto path = sources.path_for_url(url);
  if (!path) return std::nullopt;
  std::error_code error;
  // The error_code form makes a failed lookup count as "not there" instead of throwing.
  if (!std::filesystem::is_regular_file(*path, error)) return std::nullopt;
  return path;
}

std::vector<std::filesystem::path> cached_hero_paths(const Sources& sources, const std::vector<std::string>& heroes) {
  std::vector<std::filesystem::path> paths;
  for (const auto& url : heroes) {
    // Skipped addresses leave no gap, so positions here may differ from those in heroes.
    if (auto path = cached_file(sources, url)) paths.push_back(std::move(*path));
  }
  return paths;
}

std::vector<std::pair<std::filesystem::path, std::filesystem::path>> cached_gallery(
    const Sources& sources, const std::vector<catalog::RawShot>& gallery) {
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> shots;
  for (const auto& shot : gallery) {
    auto thumb = cached_file(sources, shot.thumb);
    if (!thumb) continue;
    auto full = cached_file(sources, shot.full);
    // The thumbnail is copied, not moved, because it may fill both places of the pair.
    shots.emplace_back(*thumb, full ? std::move(*full) : *thumb);
  }
  return shots;
}

std::vector<Checklist> loaded_checklists(const Sources& sources, const std::vector<catalog::ChecklistRef>& refs) {
  std::vector<Checklist> lists;
  if (!sources.read_checklist) return lists;
  for (const auto& ref : refs) {
    auto file = cached_file(sources, ref.url);
    if (!file) continue;
    auto text = read_whole_file(*file);
    // An unreadable file is skipped but kept; only contents that were read and rejected are
    // discarded.
    if (!text) continue;
    std::optional<LoadedChecklist> loaded;
    // Text that is not valid UTF-8 never reaches the reader and is discarded like a failed parse.
    if (text::is_valid_utf8(*text)) loaded = sources.read_checklist(*text);
    if (!loaded || !loaded->doc) {
      // A copy that is no checklist would stand for it for good: the cache
      // never fetches a file it holds.
      if (sources.discard) sources.discard(*file, "is not a checklist document");
      continue;
    }
    // A document without phases is what the service serves: fetching it
    // again would bring the same file back at every start.
    if (loaded->phases == 0) continue;
    Checklist list;
    list.key = ref.aircraft ? *ref.aircraft : catalog::checklist_file_key(ref.url);
    list.title = ref.title;
    list.doc = std::move(loaded->doc);
    list.tagline = ref.tagline;
    // An uncached hero picture leaves this empty, and the checklist is still listed.
    if (ref.hero) list.hero = cached_file(sources, *ref.hero);
    lists.push_back(std::move(list));
  }
  return lists;
}

}  // namespace product
