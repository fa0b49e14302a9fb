#pragma once
// Decoded pictures by handle id, bounded in memory, shared by every thread.
// RGBA and byte handles decode on first use; path handles decode on a worker
// thread and draw nothing until they are ready. Also keeps scaled copies
// (pictures are sampled by physical pixels) and SVG rasterisations.
// A picture made in memory is kept only while a handle to it lives: once the
// last one goes (a closed page's pictures), its decoded and scaled copies go
// too, whatever the budget still allows.
#include <QImage>
#include <QSvgRenderer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/core/image.h"

namespace ui::render {

// A scaled copy: which picture, which part of it, at what pixel size. Kept
// whole as the cache key, because a hash of these alone lets two pictures
// share one copy.
struct ScaledKey {
  std::uint64_t id = 0;
  int x = 0, y = 0, width = 0, height = 0, scaled_width = 0, scaled_height = 0;
  friend bool operator==(const ScaledKey&, const ScaledKey&) = default;
};
struct ScaledKeyHash {
  std::size_t operator()(const ScaledKey& key) const;
};

class ImageStore {
 public:
  static ImageStore& instance();

  // The decoded picture (premultiplied ARGB32), or nothing yet / on failure.
  std::optional<QImage> get(const ImageHandle& handle);
  // Decodes now, also for path handles.
  std::optional<QImage> get_blocking(const ImageHandle& handle);
  // `source` (a sub-rectangle of the picture) scaled to `w` x `h` pixels with
  // smooth filtering; cached.
  QImage scaled(const ImageHandle& handle, const QImage& image, const QRect& source, int w, int h);
  // An SVG rendered at `w` x `h` pixels, recoloured by `tint` when given.
  QImage svg(const SvgHandle& svg, int w, int h, std::optional<std::uint32_t> tint_rgba8);

  void set_ready_notifier(std::function<void()> notify);
  void wait_idle();
  // Ids of the path pictures queued for decoding or decoding now.
  std::unordered_set<std::uint64_t> decoding() {
    std::lock_guard lock(mutex_);
    return pending_;
  }
  // Drops the pictures still queued and waits for the ones being decoded, so
  // no worker is inside the image readers while the program tears them down.
  void settle();
  void set_budget(std::size_t bytes);
  // A pinned picture's decoded copy is kept whatever the budget, until every
  // pin of it is undone.
  void pin(std::uint64_t id);
  void unpin(std::uint64_t id);
  std::size_t bytes();
  std::uint64_t decodes() const { return decodes_; }
  std::uint64_t scaled_misses() const { return scaled_misses_; }
  // Bytes of the scaled copies kept.
  std::size_t scaled_bytes();

 private:
  ImageStore();
  struct Entry {
    QImage image;  // null: decoding failed
    std::list<std::uint64_t>::iterator lru;
  };
  static QImage decode(const ImageHandle::Source& source);
  void insert_locked(std::uint64_t id, QImage image);
  void trim_locked();
  void worker();
  // Drops what is queued, lets the decodes under way finish and joins the
  // workers.
  void stop_workers();
  static void on_release(std::uint64_t id);
  // Drops what is kept for pictures whose last handle went.
  void forget_released_locked();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::unordered_map<std::uint64_t, Entry> decoded_;
  std::list<std::uint64_t> lru_;
  std::size_t bytes_ = 0, budget_ = 384u << 20;
  std::unordered_set<std::uint64_t> pending_;
  std::unordered_map<std::uint64_t, int> pins_;  // id -> pins held
  std::deque<ImageHandle> queue_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::function<void()> notify_;
  std::uint64_t decodes_ = 0, scaled_misses_ = 0;

  // Ids told released, kept apart so that dropping a handle never waits for
  // a decode holding `mutex_`.
  std::mutex released_mutex_;
  std::vector<std::uint64_t> released_;
  std::atomic<bool> any_released_{false};

  struct Scaled {
    QImage image;
    std::list<ScaledKey>::iterator lru;
  };
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  std::list<ScaledKey> scaled_lru_;
  std::size_t scaled_bytes_ = 0, scaled_budget_ = 128u << 20;

  // A document and, when it uses masks, its masked layers (svg_masks.h).
  struct SvgDocument {
    std::unique_ptr<QSvgRenderer> rest;
    std::vector<std::pair<std::unique_ptr<QSvgRenderer>, std::unique_ptr<QSvgRenderer>>> masked;  // element, mask
  };
  std::unordered_map<std::uint64_t, std::shared_ptr<SvgDocument>> svg_docs_;
  std::unordered_map<std::uint64_t, QImage> svg_images_;
  std::list<std::uint64_t> svg_lru_;
  std::size_t svg_bytes_ = 0, svg_budget_ = 32u << 20;
};

}  // namespace ui::render
