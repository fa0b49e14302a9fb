#include "transfer/install.h"

#include "catalog/helpers.h"
#include "catalog/version.h"
#include "platform/disk.h"
#include "platform/processes.h"
#include "platform/threads.h"
#include "transfer/archive.h"
#include "transfer/download.h"
#include "transfer/faults.h"
#include "transfer/fsutil.h"
#include "transfer/scan.h"
#include "transfer/service.h"
#include "transfer/text.h"

namespace transfer {

namespace fs = std::filesystem;
using text::path_text;

namespace {

constexpr std::uint64_t kSpaceMargin = 512ull * 1024 * 1024;

std::error_code rename_step(std::string_view point, const fs::path& from, const fs::path& to) {
  if (auto ec = faults::hit(point)) return ec;
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec;
}

bool exists_following(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec) && !ec;
}

void remove_file(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// Everything in the archive's folder but the archive itself goes: older
// archives and partial files of earlier builds.
void prune_download_folder(const fs::path& archive) {
  std::error_code ec;
  fs::directory_iterator it(archive.parent_path(), ec), end;
  if (ec) return;
  std::vector<fs::path> doomed;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    if (it->path().filename() == archive.filename()) continue;
    std::error_code e;
    if (!it->is_directory(e)) doomed.push_back(it->path());
  }
  for (const auto& p : doomed) remove_file(p);
}

Failed fail(std::string t) { return Failed{std::move(t)}; }

}  // namespace

void clean_swap_leftovers(const fs::path& d) {
  fs::path s = fsutil::with_suffix(d, kStagingSuffix), b = fsutil::with_suffix(d, kBackupSuffix);
  if (exists_following(b)) {
    if (!exists_following(d)) {
      std::error_code ec;
      fs::rename(b, d, ec);
    } else {
      fsutil::remove_tree(b);
    }
  }
  // Our own staging name: whatever stands there goes, a dangling link too.
  if (fsutil::stands(s)) fsutil::remove_tree(s);
}

Outcome install(const Request& request, Job& job) {
  // 1. Token.
  auto token = download_token();
  if (!token) return fail("Sign in to download your add-ons.");

  // 2. Download.
  auto got = download(request, job, *token);
  if (auto* o = std::get_if<Outcome>(&got)) return *o;
  return install_from_archive(request, job, std::get<Downloaded>(got));
}

Outcome install_from_archive(const Request& request, Job& job, const Downloaded& dl) {
  catalog::Version expected = catalog::Version::parse(dl.link.version);

  // 3-7. Archive checks; a bad archive leaves the cache so the next attempt
  // fetches it again.
  job.set_phase(Phase::Checking);
  auto checked_or = archive::check(dl.archive, request.packages, expected);
  if (auto* failure = std::get_if<std::string>(&checked_or)) {
    remove_file(dl.archive);
    return fail(*failure);
  }
  const archive::Checked& checked = std::get<archive::Checked>(checked_or);

  // 8. Last chance to cancel before the destination is looked at.
  if (job.cancel_asked()) return Canceled{};
  job.set_phase(Phase::Installing);
  job.done.store(0, std::memory_order_relaxed);
  job.total.store(checked.unpacked == 0 ? 1 : checked.unpacked, std::memory_order_relaxed);

  // 9. Checks before touching the destination.
  if (platform::process_running(sims::process_name(request.sim)))
    return fail("Close " + std::string(sims::short_name(request.sim)) +
                " first: add-ons can't be installed while it runs.");
  auto free = platform::free_space(request.folder);
  if (!free) return fail("The folder " + path_text(request.folder) + " can't be reached. Check it in Settings.");
  std::uint64_t needed = checked.unpacked > UINT64_MAX - kSpaceMargin ? UINT64_MAX : checked.unpacked + kSpaceMargin;
  if (*free < needed)
    return fail("Not enough space on the drive of " + path_text(request.folder) + ": " + catalog::format_size(needed) +
                " needed, " + catalog::format_size(*free) + " free.");
  fs::path d = request.folder / text::to_path(checked.top);
  fs::path s = fsutil::with_suffix(d, kStagingSuffix);
  fs::path b = fsutil::with_suffix(d, kBackupSuffix);
  std::vector<fs::path> held{d};
  if (request.replaces) held.push_back(*request.replaces);
  const Busy busy(std::move(held));
  clean_swap_leftovers(d);
  {
    std::error_code ec;
    auto st = fs::symlink_status(d, ec);
    if (!ec && fsutil::is_link(d))
      return fail(path_text(d) +
                  " is a link to another folder. Tarnwick only replaces real folders: choose the link's target "
                  "folder in Settings.");
    if (!ec && fs::is_directory(st)) {
      auto installed = sims::folder_manifest_version(d);
      if (installed && *installed > checked.version)
        return fail("A newer version (" + installed->to_string() + ") is installed in " + path_text(d) +
                    ": Tarnwick leaves it untouched.");
    } else if (!ec && st.type() != fs::file_type::not_found) {
      return fail(path_text(d) + " is a file, not a folder. Remove it, then try again.");
    }
  }

  // 10. Extract into the staging folder.
  {
    std::error_code ec;
    fs::create_directories(s, ec);
    if (ec) return fail("Can't create " + path_text(s) + ": " + text::error_text(ec));
  }
  auto extracted = archive::extract(dl.archive, checked, s, job);
  if (!std::holds_alternative<archive::Extracted>(extracted)) {
    fsutil::remove_tree(s);
    if (std::holds_alternative<archive::ExtractCanceled>(extracted)) return Canceled{};
    const std::string& t = std::get<std::string>(extracted);
    if (t == archive::kDamaged) remove_file(dl.archive);
    return fail(t);
  }

  // 11. Swap.
  bool had_old = fsutil::stands(d);
  if (had_old) {
    if (auto ec = rename_step("swap-aside", d, b)) {
      fsutil::remove_tree(s);
      return fail("Can't replace " + path_text(d) + ": a file is in use (" + text::error_text(ec) +
                  "). Close what uses it (simulator, Explorer, antivirus scan), then try again.");
    }
  }
  if (auto ec = rename_step("swap-in", s, d)) {
    if (had_old) {
      std::error_code back;
      fs::rename(b, d, back);
    }
    fsutil::remove_tree(s);
    return fail("Can't install into " + path_text(d) + ": " + text::error_text(ec));
  }
  if (!faults::hit("delete-backup")) fsutil::remove_tree(b);

  // 12. The copy this install supersedes goes out of sight in one rename, so
  // that a kill while it is deleted leaves no half add-on under its name.
  if (request.replaces && !text::iequals_ascii(path_text(*request.replaces), path_text(d))) {
    fs::path gone = fsutil::with_suffix(*request.replaces, kRemovalSuffix);
    fsutil::remove_tree(gone);
    if (rename_step("replaced-aside", *request.replaces, gone))
      fsutil::remove_tree(*request.replaces);  // in use: as much of it as can go
    else if (!faults::hit("delete-replaced"))
      fsutil::remove_tree(gone);
  }

  // 13. The cache keeps only this archive.
  prune_download_folder(dl.archive);
  return Installed{};
}

std::optional<std::string> uninstall(const fs::path& folder, Simulator sim) {
  if (platform::process_running(sims::process_name(sim)))
    return "Close " + std::string(sims::short_name(sim)) + " first: add-ons can't be uninstalled while it runs.";
  // A crash in an earlier swap may have left the add-on under its backup name.
  clean_swap_leftovers(folder);
  fs::path r = fsutil::with_suffix(folder, kRemovalSuffix);
  if (fsutil::stands(r)) fsutil::remove_tree(r);
  if (auto ec = rename_step("uninstall-aside", folder, r)) {
    // An earlier uninstall cut off after its rename already took it away.
    if (!fsutil::stands(folder)) return std::nullopt;
    return "Can't remove " + path_text(folder) + ": a file is in use (" + text::error_text(ec) +
           "). Close what uses it, then try again.";
  }
  // Held by the deletion's thread, so that a rescan leaves the slow part to it.
  Busy busy({folder});
  platform::start_detached_thread_or_stop([r, busy = std::move(busy)] {
    if (!faults::hit("uninstall-delete")) fsutil::remove_tree(r);
  });
  return std::nullopt;
}

}  // namespace transfer
