#include "transfer/swaps.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/threads.h"
#include "transfer/faults.h"
#include "transfer/fsutil.h"
#include "transfer/scan.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace transfer {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::condition_variable g_released;
std::vector<fs::path> g_held;
bool g_scanning = false;  // the scan is putting a folder right

bool held(const fs::path& folder) {
  return std::any_of(g_held.begin(), g_held.end(), [&](const fs::path& h) { return sims::same_path(h, folder); });
}

fs::path note_of(const fs::path& source) { return fsutil::with_suffix(source, kMoveNoteSuffix); }

}  // namespace

Busy::Busy(std::vector<fs::path> folders) : folders_(std::move(folders)) {
  std::unique_lock lock(g_mutex);
  g_released.wait(lock, [] { return !g_scanning; });
  g_held.insert(g_held.end(), folders_.begin(), folders_.end());
}

Busy::Busy(Busy&& other) noexcept : folders_(std::move(other.folders_)) { other.folders_.clear(); }

Busy::~Busy() {
  if (folders_.empty()) return;
  std::lock_guard lock(g_mutex);
  for (const fs::path& f : folders_) {
    auto it = std::find(g_held.begin(), g_held.end(), f);
    if (it != g_held.end()) g_held.erase(it);
  }
}

namespace {

std::mutex g_deletions_mutex;
std::condition_variable g_deletions_done;
std::size_t g_deletions = 0;

// Counts one deletion from its start until its thread has let go of it.
class Pending {
 public:
  Pending() {
    std::lock_guard lock(g_deletions_mutex);
    ++g_deletions;
  }
  Pending(Pending&& other) noexcept : counted_(other.counted_) { other.counted_ = false; }
  Pending& operator=(Pending&&) = delete;
  ~Pending() {
    if (!counted_) return;
    {
      std::lock_guard lock(g_deletions_mutex);
      --g_deletions;
    }
    g_deletions_done.notify_all();
  }

 private:
  bool counted_ = true;
};

// The body of a deletion's thread. Members go in reverse order, so the hold
// on the add-on is let go before the deletion counts as ended.
struct Deletion {
  Pending pending;
  Busy hold;
  fs::path doomed;
  void operator()() const {
    if (!faults::hit("scan-delete")) fsutil::remove_tree(doomed);
  }
};

}  // namespace

void delete_in_background(const fs::path& addon, const fs::path& doomed) {
  Deletion deletion{Pending{}, Busy({addon}), doomed};
  if (auto refused = platform::start_detached_thread(std::move(deletion)))
    std::fprintf(stderr, "failed to spawn thread: %s\n", refused->c_str());
}

void wait_for_deletions() {
  std::unique_lock lock(g_deletions_mutex);
  g_deletions_done.wait(lock, [] { return g_deletions == 0; });
}

bool unless_busy(const std::vector<fs::path>& folders, const std::function<void()>& act) {
  {
    std::unique_lock lock(g_mutex);
    g_released.wait(lock, [] { return !g_scanning; });
    if (std::any_of(folders.begin(), folders.end(), held)) return false;
    g_scanning = true;
  }
  struct Done {
    ~Done() {
      {
        std::lock_guard lock(g_mutex);
        g_scanning = false;
      }
      g_released.notify_all();
    }
  } done;
  act();
  return true;
}

std::error_code write_move_note(const fs::path& source, const fs::path& target) {
  std::u8string text;
  try {
    text = target.u8string();
  } catch (const std::exception&) {  // a Windows name that is not UTF-16
    return std::make_error_code(std::errc::illegal_byte_sequence);
  }
  // The closing line break tells a whole note from one cut short.
  text += u8"\n";
  fsutil::OutFile out;
  if (auto ec = out.open(note_of(source), false)) return ec;
  if (auto ec = out.write(reinterpret_cast<const char*>(text.data()), text.size())) return ec;
  return out.close();
}

std::optional<fs::path> read_move_note(const fs::path& source) {
  auto bytes = fsutil::read_file(note_of(source));
  if (!bytes || bytes->empty() || bytes->back() != '\n') return std::nullopt;
  bytes->pop_back();
  fs::path target;
  try {
    target = fs::path(std::u8string(bytes->begin(), bytes->end()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (target.filename() != fsutil::with_suffix(source, "").filename()) return std::nullopt;
  return target;
}

void remove_move_note(const fs::path& source) {
  std::error_code ec;
  fs::remove(note_of(source), ec);
}

}  // namespace transfer

namespace sims {

namespace fs = std::filesystem;
using namespace transfer;

namespace {

// In the order they are put right: a backup before a staging folder, so that
// an interrupted swap gets its add-on back first. Move notes are settled
// before any of these, in every folder.
constexpr std::string_view kLeftovers[] = {kMoveNoteSuffix, kBackupSuffix, kStagingSuffix, kRemovalSuffix};

struct Leftover {
  fs::path addon;        // the add-on folder the name belongs to
  std::size_t kind = 0;  // index in kLeftovers
};

// Adds the folder's leftovers to `out`; false when the folder stands but
// could not be listed whole.
bool list_leftovers(const fs::path& folder, const NameTest& test, std::vector<Leftover>& out) {
  const std::size_t first = out.size();
  fs::directory_iterator it, end;
  std::error_code ec = fsutil::start_listing(folder, it);
  for (; !ec && it != end; ec = fsutil::next_entry(it)) {
    const fs::path::string_type& native = it->path().native();
    for (std::size_t kind = 0; kind < std::size(kLeftovers); ++kind) {
      // The suffixes are ASCII: one code unit of the native name per byte.
      const std::string_view suffix = kLeftovers[kind];
      if (native.size() <= suffix.size() ||
          !std::equal(suffix.begin(), suffix.end(), native.end() - static_cast<std::ptrdiff_t>(suffix.size())))
        continue;
      const fs::path addon(native.substr(0, native.size() - suffix.size()));
      if (test(transfer::text::path_text(addon.filename()))) out.push_back({addon, kind});
    }
  }
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                   [](const Leftover& a, const Leftover& b) { return a.kind < b.kind; });
  return !ec || !fsutil::stands(folder);
}

bool rename_quietly(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool is_real_folder(const fs::path& p) {
  std::error_code ec;
  return !fsutil::is_link(p) && fs::is_directory(fs::symlink_status(p, ec)) && !ec;
}

// One scan's work. Its deletions start once every name is right, so that one
// add-on's deletion does not keep the scan from its other leftovers.
class Sweep {
 public:
  Sweep() = default;
  Sweep(const Sweep&) = delete;
  Sweep& operator=(const Sweep&) = delete;
  ~Sweep() {
    for (const auto& [addon, doomed] : deletions_) delete_in_background(addon, doomed);
  }

  // A move whose copy took its name loses its source; one cut off earlier
  // loses its copy. The note goes once the add-on stands in one place; the
  // copy's folder when it stays, since its staging copy may be the add-on.
  std::optional<fs::path> settle_move(const fs::path& source) {
    const auto target = read_move_note(source);
    std::vector<fs::path> folders{source};
    if (target) folders.push_back(*target);
    bool settled = false;
    unless_busy(folders, [&] {
      if (target && fsutil::stands(*target)) {
        if (fsutil::stands(source) && !put_out_of_sight(source, source)) return;  // in use: the next scan tries again
      } else if (target) {
        const fs::path staging = fsutil::with_suffix(*target, kStagingSuffix);
        // The copy was checked before the note was written: with the source
        // gone it is the add-on.
        if (fsutil::stands(source)) {
          if (fsutil::stands(staging)) put_out_of_sight(staging, *target);
        } else if (fsutil::stands(staging) && (faults::hit("scan-move-in") || !rename_quietly(staging, *target))) {
          return;  // the only copy: kept, and its note with it
        }
      }
      remove_move_note(source);
      settled = true;
    });
    if (settled || !target) return std::nullopt;
    return target;
  }

  void put_right(const Leftover& left, const std::vector<fs::path>& kept_copies) {
    const std::string_view suffix = kLeftovers[left.kind];
    const fs::path entry = fsutil::with_suffix(left.addon, suffix);
    unless_busy({left.addon}, [&] {
      if (!fsutil::stands(entry)) return;
      if (suffix == kRemovalSuffix) {
        if (is_real_folder(entry))
          delete_later(left.addon, entry);
        else
          fsutil::remove_tree(entry);  // a link or a file goes at once
      } else if (suffix == kStagingSuffix) {
        const auto named = [&](const fs::path& copy) { return same_path(copy, left.addon); };
        if (std::none_of(kept_copies.begin(), kept_copies.end(), named)) put_out_of_sight(entry, left.addon);
      } else if (!fsutil::stands(left.addon)) {
        if (rename_quietly(entry, left.addon)) restored_.push_back(left.addon);
      } else if (std::error_code ec; fs::exists(left.addon, ec)) {
        put_out_of_sight(entry, left.addon);  // the swap had finished
      }
    });
  }

  std::vector<fs::path> take_restored() { return std::move(restored_); }

 private:
  void delete_later(const fs::path& addon, const fs::path& doomed) {
    const auto same = [&](const auto& d) { return d.second == doomed; };
    if (std::none_of(deletions_.begin(), deletions_.end(), same)) deletions_.emplace_back(addon, doomed);
  }

  // Takes a folder that must go out of sight under the add-on's removal name,
  // at once, by a rename, and leaves its deletion to a thread of its own. A
  // removal folder already standing is on its way out too: the folder goes
  // into it under a name of its own. False when the folder could not move.
  bool put_out_of_sight(const fs::path& doomed, const fs::path& addon) {
    const fs::path gone = fsutil::with_suffix(addon, kRemovalSuffix);
    if (fsutil::stands(gone) && !is_real_folder(gone)) fsutil::remove_tree(gone);  // a link or a file: gone at once
    bool moved = false;
    if (!fsutil::stands(gone)) {
      moved = rename_quietly(doomed, gone);
    } else {
      for (int n = 1; n <= 100 && !moved; ++n) {
        fs::path inside = gone / doomed.filename();
        inside += fs::path("." + std::to_string(n));
        if (!fsutil::stands(inside)) moved = rename_quietly(doomed, inside);
      }
    }
    if (moved) delete_later(addon, gone);
    return moved;
  }

  std::vector<std::pair<fs::path, fs::path>> deletions_;  // (add-on, its removal folder)
  std::vector<fs::path> restored_;
};

}  // namespace

std::vector<fs::path> recover_interrupted_swaps(const std::vector<fs::path>& folders, const NameTest& test) {
  // Every move's note first: it may name, in another of the folders, the
  // checked copy that is all that is left of the add-on.
  // Each folder is listed once: what settling a note renames is either out
  // of sight already or no longer stands when its turn comes.
  std::vector<Leftover> found;
  bool whole = true;
  for (const fs::path& folder : folders) whole = list_leftovers(folder, test, found) && whole;
  Sweep sweep;
  std::vector<fs::path> kept_copies;
  for (const Leftover& left : found)
    if (kLeftovers[left.kind] == kMoveNoteSuffix)
      if (auto copy = sweep.settle_move(left.addon)) kept_copies.push_back(std::move(*copy));
  // A folder listed only in part may hold the unread note that keeps a
  // staging folder as the add-on's only copy: staging folders wait for a
  // scan that reads every folder whole.
  for (const Leftover& left : found)
    if (kLeftovers[left.kind] != kMoveNoteSuffix && (whole || kLeftovers[left.kind] != kStagingSuffix))
      sweep.put_right(left, kept_copies);
  return sweep.take_restored();
}

}  // namespace sims
