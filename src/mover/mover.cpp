#include "mover/mover.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "catalog/helpers.h"
#include "catalog/version.h"
#include "platform/disk.h"
#include "platform/text_case.h"
#include "platform/threads.h"
#include "transfer/faults.h"
#include "transfer/fsutil.h"
#include "transfer/swaps.h"
#include "transfer/text.h"

namespace mover {

namespace fs = std::filesystem;
using transfer::text::error_text;
using transfer::text::path_text;

namespace {

constexpr size_t kBuffer = 1024 * 1024;

std::vector<std::string> parts_of(const fs::path& p) {
  std::vector<std::string> out;
  for (const auto& c : p) {
    std::string t = path_text(c);
    if (t.empty() || t == ".") continue;
    out.push_back(std::move(t));
  }
  return out;
}

bool less_by_components(const FileEntry& a, const FileEntry& b) {
  auto pa = parts_of(a.relative), pb = parts_of(b.relative);
  if (pa != pb) return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
  return a.size < b.size;
}

// A path that ends in a separator names the folder before it.
fs::path folder_of(const fs::path& p) { return !p.has_filename() && p.has_parent_path() ? p.parent_path() : p; }

std::error_code rename_step(std::string_view point, const fs::path& from, const fs::path& to) {
  if (auto ec = transfer::faults::hit(point)) return ec;
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec;
}

std::string cant_read(const fs::path& p, const std::error_code& ec) {
  return "Can't read " + path_text(p) + ": " + error_text(ec);
}

// A quota used up is a full drive to the user: freeing space is the remedy.
bool drive_full(const std::error_code& ec) {
  if (ec == std::errc::no_space_on_device) return true;
#ifdef EDQUOT
  return ec == std::error_condition(EDQUOT, std::generic_category());
#else
  return false;
#endif
}

// The note a move leaves beside its source is no file the user knows of:
// its failure is told as the move's, with what the user can do about it.
std::string cant_write_beside(const fs::path& source, const std::error_code& ec) {
  if (drive_full(ec))
    return "Can't move " + path_text(source) + ": its drive is full (" + error_text(ec) +
           "). Free some space there, then try again.";
  return "Can't move " + path_text(source) + ": Tarnwick can't write in the folder that holds it (" + error_text(ec) +
         "). Check that the folder can be written, then try again.";
}

// The copy is built under a name of the move's own, which the user has never
// seen: a failure to write it is told by the add-on and where it was going.
std::string cant_write_to(const fs::path& source, const fs::path& destination, const std::error_code& ec) {
  if (drive_full(ec))
    return "Can't move " + path_text(source) + ": the drive of " + path_text(destination) + " is full (" +
           error_text(ec) + "). Free some space there, then try again.";
  return "Can't move " + path_text(source) + ": Tarnwick can't write in " + path_text(destination) + " (" +
         error_text(ec) + "). Check that the folder can be written, then try again.";
}

struct CopyPlaces {
  const fs::path& source;       // the add-on's folder
  const fs::path& destination;  // the folder it moves into
};

// Copies one file through the shared buffer; a failure is the message.
std::optional<std::string> copy_file(const fs::path& from, const fs::path& to, const CopyPlaces& places,
                                     std::vector<char>& buf, std::uint64_t& count, Counters& counters) {
#ifdef _WIN32
  std::FILE* in = _wfopen(from.c_str(), L"rb");
#else
  std::FILE* in = std::fopen(from.c_str(), "rb");
#endif
  if (!in) return in_use_message(from, {errno, std::generic_category()});
  transfer::fsutil::OutFile out;
  if (auto ec = out.open(to, false)) {
    std::fclose(in);
    return cant_write_to(places.source, places.destination, ec);
  }
  std::optional<std::string> failure;
  while (true) {
    size_t n = std::fread(buf.data(), 1, buf.size(), in);
    if (n == 0) {
      if (std::ferror(in)) failure = cant_read(from, {errno ? errno : EIO, std::generic_category()});
      break;
    }
    std::error_code ec = transfer::faults::hit("move-write");
    if (!ec) ec = out.write(buf.data(), n);
    if (ec) {
      failure = cant_write_to(places.source, places.destination, ec);
      break;
    }
    count += n;
    counters.copied.store(count, std::memory_order_relaxed);
  }
  std::fclose(in);
  if (auto ec = out.close(); ec && !failure) failure = cant_write_to(places.source, places.destination, ec);
  return failure;
}

}  // namespace

void Job::store_result(Result r) {
  std::lock_guard lock(mutex_);
  result_ = std::move(r);
}

std::optional<Result> Job::take_result() {
  std::optional<Result> out;
  std::lock_guard lock(mutex_);
  out.swap(result_);
  return out;
}

std::shared_ptr<Job> start(fs::path source, fs::path destination) {
  auto job = std::make_shared<Job>();
  platform::start_detached_thread_or_stop([source = std::move(source), destination = std::move(destination), job] {
    job->store_result(run(source, destination, *job));
  });
  return job;
}

std::string in_use_message(const fs::path& p, const std::error_code& ec) {
  return "Can't move " + path_text(p) + ": a file is in use (" + error_text(ec) +
         "). Close what uses it (simulator, Explorer), then try again.";
}

std::optional<std::string> check_destination(const fs::path& given_source, const fs::path& destination) {
  const fs::path source = folder_of(given_source);
  auto src = parts_of(fs::path(platform::to_lower(path_text(source))));
  auto dst = parts_of(fs::path(platform::to_lower(path_text(destination))));
  if (dst.size() >= src.size() && std::equal(src.begin(), src.end(), dst.begin()))
    return "That folder is inside the add-on's own folder. Choose another one.";
  std::error_code ec;
  if (!fs::is_directory(destination, ec)) return path_text(destination) + " can't be reached.";
  fs::path target = destination / source.filename();
  if (transfer::fsutil::stands(target)) return path_text(target) + " already exists. Choose another folder.";
  return std::nullopt;
}

std::optional<std::string> drive_of(const fs::path& p) {
  if (p.empty()) return std::nullopt;
  std::string first;
  if (p.has_root_name()) {
    first = path_text(p.root_name());
  } else if (p.has_root_directory()) {
    first = "\\";
  } else {
    first = path_text(*p.begin());
  }
  return platform::to_lower(first);
}

bool same_drive(const fs::path& a, const fs::path& b) {
  auto da = drive_of(a), db = drive_of(b);
  if (!da && !db) return true;
  if (!da || !db) return false;
  return *da == *db;
}

namespace {

// Why a tree could not be listed: the entry, and the error or its being a link.
struct Unlisted {
  fs::path where;
  std::error_code error;  // none for a link
};

std::variant<std::vector<FileEntry>, Unlisted> list_tree(const fs::path& folder) {
  std::vector<FileEntry> out;
  std::vector<fs::path> stack{folder};
  while (!stack.empty()) {
    fs::path dir = stack.back();
    stack.pop_back();
    fs::directory_iterator it, end;
    std::error_code ec = transfer::fsutil::start_listing(dir, it);
    for (; !ec && it != end; ec = transfer::fsutil::next_entry(it)) {
      const fs::path& p = it->path();
      std::error_code e;
      auto st = fs::symlink_status(p, e);
      if (e) return Unlisted{p, e};
      if (transfer::fsutil::is_link(p)) return Unlisted{p, {}};
      if (fs::is_directory(st)) {
        stack.push_back(p);
        continue;
      }
      std::uint64_t size = 0;
      if (fs::is_regular_file(st)) {
        auto n = fs::file_size(p, e);
        if (e) return Unlisted{p, e};
        size = n;
      }
      fs::path rel = p.lexically_relative(folder);
      out.push_back({rel.empty() || *rel.begin() == ".." ? p : rel, size});
    }
    // A listing that breaks off partway leaves a folder that could not be
    // listed, not a smaller one: the copy and its check would both agree
    // with the shorter list, and the source would be deleted.
    if (ec) return Unlisted{dir, ec};
  }
  std::sort(out.begin(), out.end(), less_by_components);
  return out;
}

constexpr std::string_view kMismatch = "The copy doesn't match the original: nothing was moved.";

bool same_listing(const std::vector<FileEntry>& a, const std::vector<FileEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (parts_of(a[i].relative) != parts_of(b[i].relative) || a[i].size != b[i].size) return false;
  return true;
}

}  // namespace

std::variant<std::vector<FileEntry>, std::string> list_files(const fs::path& folder) {
  auto listed = list_tree(folder);
  if (auto* files = std::get_if<std::vector<FileEntry>>(&listed)) return std::move(*files);
  const Unlisted& failed = std::get<Unlisted>(listed);
  if (!failed.error) return path_text(failed.where) + " is a link: Tarnwick doesn't move folders that contain links.";
  return cant_read(failed.where, failed.error);
}

// The copy is read back under the move's own name, which the user has never
// seen: a failure is told by the add-on and where it was going.
std::optional<std::string> verify_copy(const fs::path& copy, const std::vector<FileEntry>& files,
                                       const fs::path& source, const fs::path& destination) {
  const std::string moving = "Can't move " + path_text(source) + ": ";
  // Empty folders are not copied, so an add-on without a file leaves no copy
  // to read back.
  if (files.empty())
    return moving + "it holds no file, so no copy of it could be made in " + path_text(destination) +
           " and checked. Nothing was changed.";
  std::variant<std::vector<FileEntry>, Unlisted> listed;
  if (auto ec = transfer::faults::hit("move-read-back"))
    listed = Unlisted{copy, ec};
  else
    listed = list_tree(copy);
  if (const auto* failed = std::get_if<Unlisted>(&listed)) {
    // A link can only have come in from outside while the copy was made.
    if (!failed->error) return std::string(kMismatch);
    return moving + "Tarnwick can't read back its copy in " + path_text(destination) + " (" +
           error_text(failed->error) + "). Nothing was moved: try again.";
  }
  if (!same_listing(std::get<std::vector<FileEntry>>(listed), files)) return std::string(kMismatch);
  return std::nullopt;
}

std::optional<std::uint64_t> folder_size(const fs::path& folder) {
  auto listed = list_files(folder);
  auto* files = std::get_if<std::vector<FileEntry>>(&listed);
  if (!files) return std::nullopt;
  std::uint64_t sum = 0;
  for (const auto& f : *files) sum += f.size;
  return sum;
}

std::uint64_t space_taken(const std::vector<FileEntry>& files, std::uint64_t unit) {
  if (unit == 0) unit = 1;
  std::uint64_t taken = 0;
  for (const auto& f : files) taken += (f.size + unit - 1) / unit * unit;
  return taken;
}

Result run(const fs::path& given_source, const fs::path& destination, Counters& counters) {
  const fs::path source = folder_of(given_source);
  if (auto m = check_destination(source, destination)) return *m;
  fs::path name = source.filename();
  fs::path target = destination / name;
  const transfer::Busy busy({source, target});
  if (same_drive(source, destination)) {
    // One drive letter may hold several volumes; the rename then reports it.
    auto ec = rename_step("move-rename", source, target);
    if (!ec) return target;
    if (ec != std::errc::cross_device_link) return in_use_message(source, ec);
  }

  auto listed = list_files(source);
  if (auto* m = std::get_if<std::string>(&listed)) return *m;
  const auto& files = std::get<std::vector<FileEntry>>(listed);
  std::uint64_t sum = 0;
  for (const auto& f : files) sum += f.size;
  counters.total.store(sum == 0 ? 1 : sum, std::memory_order_relaxed);

  // Many small files take far more of a drive than their sizes add up to.
  const std::uint64_t needed = space_taken(files, platform::allocation_unit(destination).value_or(1));
  if (auto free = platform::free_space(destination); free && *free < needed)
    return "Not enough space on the drive of " + path_text(destination) + ": " + catalog::format_size(needed) +
           " needed, " + catalog::format_size(*free) + " free.";

  fs::path staging = transfer::fsutil::with_suffix(target, transfer::kStagingSuffix);
  transfer::fsutil::remove_tree(staging);
  std::vector<char> buf(kBuffer, 0);
  std::uint64_t count = 0;
  for (const auto& f : files) {
    fs::path from = source / f.relative, to = staging / f.relative;
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) {
      transfer::fsutil::remove_tree(staging);
      return cant_write_to(source, destination, ec);
    }
    if (auto failure = copy_file(from, to, {source, destination}, buf, count, counters)) {
      transfer::fsutil::remove_tree(staging);
      return *failure;
    }
  }
  if (auto m = verify_copy(staging, files, source, destination)) {
    transfer::fsutil::remove_tree(staging);
    return *m;
  }
  fs::path aside = transfer::fsutil::with_suffix(source, transfer::kRemovalSuffix);
  transfer::fsutil::remove_tree(aside);
  // The copy takes the add-on's name before the source is set aside, so at
  // every instant the add-on stands whole under its name in one place at
  // least. The note beside the source tells the next scan, should the move
  // be cut off with both standing, that the copy is the one to keep.
  if (auto ec = transfer::faults::hit("move-note"); ec || (ec = transfer::write_move_note(source, target))) {
    transfer::remove_move_note(source);
    transfer::fsutil::remove_tree(staging);
    return cant_write_beside(source, ec);
  }
  if (auto ec = rename_step("move-in", staging, target)) {
    transfer::remove_move_note(source);
    transfer::fsutil::remove_tree(staging);
    // A rename that needs room in the destination's folder can find the
    // drive full like the copy's writes did.
    if (drive_full(ec)) return cant_write_to(source, destination, ec);
    return "Can't finish the move into " + path_text(target) + ": " + error_text(ec);
  }
  if (auto ec = rename_step("move-aside", source, aside)) {
    // The source stays where it is and the copy goes back out of sight; should
    // that fail too, the note lets the next scan finish the move.
    std::error_code back;
    fs::rename(target, staging, back);
    if (!back) {
      transfer::remove_move_note(source);
      transfer::fsutil::remove_tree(staging);
    }
    return in_use_message(source, ec);
  }
  transfer::remove_move_note(source);
  if (!transfer::faults::hit("move-delete")) transfer::fsutil::remove_tree(aside);
  return target;
}

}  // namespace mover
