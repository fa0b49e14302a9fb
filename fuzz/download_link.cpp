// The service's download link as any bytes, and the download cache's file
// names made from it: the archive and its partial file always lie directly
// in the build's download folder, whatever the link calls the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "check.h"
#include "transfer/download.h"
#include "transfer/service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto link = transfer::read_link(text);
  if (!link) return 0;
  const std::filesystem::path cache = "/cache";
  transfer::Request request;
  request.product = link->version;  // any text: the folder name is sanitised too
  request.build = link->url;
  const transfer::CachePaths paths = transfer::cache_paths(cache, request, link->filename);
  fuzz::require(paths.folder.parent_path() == cache / "downloads", "a download folder elsewhere", text);
  fuzz::require(paths.archive.parent_path() == paths.folder, "an archive outside its folder", text);
  fuzz::require(paths.part.parent_path() == paths.folder, "a partial file outside its folder", text);
  for (const auto& name : {paths.folder.filename(), paths.archive.filename(), paths.part.filename()}) {
    fuzz::require(name != "." && name != ".." && !name.empty(), "a cache name that moves", text);
  }
  return 0;
}
