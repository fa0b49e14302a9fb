#include "transfer/swaps.h"

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <string>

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

// In the order they are put right: a move's note first, since settling it
// may set a source aside; a backup before a staging folder, so that an
// interrupted swap gets its add-on back first.
constexpr std::string_view kLeftovers[] = {kMoveNoteSuffix, kBackupSuffix, kStagingSuffix, kRemovalSuffix};

struct Leftover {
  fs::path addon;        // the add-on folder the name belongs to
  std::size_t kind = 0;  // index in kLeftovers
};

std::vector<Leftover> leftovers_in(const fs::path& folder, const NameTest& test) {
  std::vector<Leftover> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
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
  std::stable_sort(out.begin(), out.end(), [](const Leftover& a, const Leftover& b) { return a.kind < b.kind; });
  return out;
}

bool rename_quietly(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

// A move whose copy took its name loses its source; one cut off earlier
// loses its copy. The note goes once the add-on stands in one place.
void settle_move(const fs::path& source) {
  const auto target = read_move_note(source);
  std::vector<fs::path> folders{source};
  if (target) folders.push_back(*target);
  unless_busy(folders, [&] {
    if (target && fsutil::stands(*target)) {
      if (fsutil::stands(source)) {
        const fs::path aside = fsutil::with_suffix(source, kRemovalSuffix);
        fsutil::remove_tree(aside);
        if (!rename_quietly(source, aside)) return;  // in use: the next scan tries again
        fsutil::remove_tree(aside);
      }
    } else if (target) {
      const fs::path staging = fsutil::with_suffix(*target, kStagingSuffix);
      // The copy was checked before the note was written: with the source
      // gone it is the add-on.
      if (fsutil::stands(source))
        fsutil::remove_tree(staging);
      else if (fsutil::stands(staging))
        rename_quietly(staging, *target);
    }
    remove_move_note(source);
  });
}

}  // namespace

std::vector<fs::path> recover_interrupted_swaps(const fs::path& folder, const NameTest& test) {
  std::vector<fs::path> restored;
  for (const Leftover& left : leftovers_in(folder, test)) {
    const std::string_view suffix = kLeftovers[left.kind];
    if (suffix == kMoveNoteSuffix) {
      settle_move(left.addon);
      continue;
    }
    const fs::path entry = fsutil::with_suffix(left.addon, suffix);
    unless_busy({left.addon}, [&] {
      if (!fsutil::stands(entry)) return;
      if (suffix != kBackupSuffix) {
        fsutil::remove_tree(entry);
      } else if (!fsutil::stands(left.addon)) {
        if (rename_quietly(entry, left.addon)) restored.push_back(left.addon);
      } else if (std::error_code ec; fs::exists(left.addon, ec)) {
        fsutil::remove_tree(entry);  // the swap had finished
      }
    });
  }
  return restored;
}

}  // namespace sims
