/*
 * Turns image and SVG handles into QImages ready to paint and keeps them in caches with byte
 * budgets. A path handle passed to get is queued for a worker, which decodes it, stores it and
 * calls the notifier; the caller gets nothing at first and asks again later. Other sources are
 * decoded on the calling thread. Rescaled copies and rendered SVGs have caches of their own.
 * mutex_ guards the caches and the queue, while pictures are decoded outside it. The ui::images
 * functions wrap the one store and also decode animations.
 */
#include "ui/render/image_store.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "ui/render/images.h"
#include "ui/render/qt_util.h"
#include "ui/render/svg_masks.h"

namespace ui::render {

namespace {
constexpr int kWorkers = 2;

// A null image passes through unchanged, so a failed read can still be recognised by the caller.
QImage premultiplied(QImage image) {
  if (image.isNull()) return image;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return image;
}

// The format a picture's first bytes name, or nothing. A reader left to
// detect the format loads every image plugin (each with its libraries) to ask
// it, even for a PNG it reads itself, which costs far more at start-up than
// decoding the picture; with the format named and detection off it loads at
// most that format's plugin.
QByteArray format_from_signature(std::span<const std::uint8_t> bytes) {
  // The length is checked before the compare, so input shorter than a signature just does not
  // match.
  const auto has = [&](std::string_view signature, std::size_t at = 0) {
    return bytes.size() >= at + signature.size() &&
           std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
  };
  if (has("\x89PNG\r\n\x1a\n")) return "png";
  if (has("\xff\xd8\xff")) return "jpeg";
  if (has("GIF87a") || has("GIF89a")) return "gif";
  // Bytes 4 to 7 of a RIFF file hold a length, so the kind is read at offset 8; other RIFF files
  // fall through to detection.
  if (has("RIFF") && has("WEBP", 8)) return "webp";
  return {};
}

// Auto-transform applies the orientation stored in the file, so a photo marked as turned by 90
// degrees comes out with width and height swapped.
QImage read(QImageReader& reader) {
  reader.setAutoTransform(true);
  QImage image;
  if (!reader.read(&image)) return {};
  return premultiplied(std::move(image));
}
}  // namespace

ImageStore& ImageStore::instance() {
  // Never destroyed: worker threads may still be finishing at exit.
  static auto* store = new ImageStore();
  return *store;
}

ImageStore::ImageStore() {
#if defined(__GLIBC__)
  // Pictures are large buffers, many made on worker threads and freed on the
  // interface thread. Under the C library's sliding threshold they come from
  // the heaps of those threads and stay with the process once freed; a fixed
  // threshold maps every buffer of 128 KiB or more on its own, so freeing a
  // closed board's pictures gives their memory back at once.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  set_image_release_listener(&ImageStore::on_release);
  for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { worker(); });
  // The workers end before the process does: a thread left asleep at exit is
  // walked by the leak checker of the test builds, whose reading of such a
  // thread's dynamic thread storage can crash.
  std::atexit([] { instance().stop_workers(); });
}

// Drops the queued work, lets each worker finish the decode it is in, and joins it. stopping_
// stays set, so get queues nothing afterwards.
void ImageStore::stop_workers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const ImageHandle& handle : queue_) pending_.erase(handle.id());
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
}

// Takes only released_mutex_, so it can run on a thread that already holds mutex_, where locking
// that one again would deadlock. The cache entries go later, in forget_released_locked.
void ImageStore::on_release(std::uint64_t id) {
  ImageStore& store = instance();
  std::lock_guard lock(store.released_mutex_);
  store.released_.push_back(id);
  store.any_released_.store(true, std::memory_order_release);
}

void ImageStore::forget_released_locked() {
  // The flag spares the common case, with nothing released, a second lock.
  if (!any_released_.load(std::memory_order_acquire)) return;
  std::vector<std::uint64_t> ids;
  {
    std::lock_guard lock(released_mutex_);
    // Swapping the list out keeps released_mutex_ held briefly, so releasing threads do not wait
    // for the cache clean-up below.
    ids.swap(released_);
    any_released_.store(false, std::memory_order_relaxed);
  }
  for (std::uint64_t id : ids)
    if (auto it = decoded_.find(id); it != decoded_.end()) {
      bytes_ -= std::size_t(it->second.image.sizeInBytes());
      lru_.erase(it->second.lru);
      decoded_.erase(it);
    }
  if (scaled_.empty()) return;
  // One picture can have many scaled copies and the map is keyed by the full geometry, so the
  // whole list is walked once against a set of the released ids.
  const std::unordered_set<std::uint64_t> gone(ids.begin(), ids.end());
  for (auto it = scaled_lru_.begin(); it != scaled_lru_.end();) {
    if (!gone.count(it->id)) {
      ++it;
      continue;
    }
    auto found = scaled_.find(*it);
    scaled_bytes_ -= std::size_t(found->second.image.sizeInBytes());
    scaled_.erase(found);
    it = scaled_lru_.erase(it);
  }
}

// Gives a premultiplied picture, or a null one when the source is malformed or unreadable. It
// touches no member state, which lets callers run it without the lock.
QImage ImageStore::decode(const ImageHandle::Source& source) {
  if (auto rgba = std::get_if<ImageHandle::Rgba>(&source)) {
    if (rgba->width == 0 || rgba->height == 0 || rgba->pixels.size() < std::size_t(rgba->width) * rgba->height * 4)
      return {};
    QImage view(rgba->pixels.data(), int(rgba->width), int(rgba->height), int(rgba->width * 4),
                QImage::Format_RGBA8888);
    // The conversion writes into a new buffer, so the result does not depend on the handle's
    // pixels as the view does.
    return view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  if (auto pm = std::get_if<ImageHandle::Premultiplied>(&source)) {
    // The width limit keeps the row length of width * 4 bytes within an int. The pixel count is
    // not multiplied by 4 here, since each element is a whole 32-bit pixel.
    if (pm->width == 0 || pm->height == 0 || pm->width > INT_MAX / 4 || pm->height > INT_MAX || !pm->pixels ||
        pm->pixels->size() < std::size_t(pm->width) * pm->height)
      return {};
    // The picture over the handle's own pixels, read-only (a change detaches
    // a copy). Each copy of the picture holds the buffer, so one still being
    // drawn outlives the handle's last owner.
    auto* owner = new std::shared_ptr<const std::vector<std::uint32_t>>(pm->pixels);
    return QImage(
        reinterpret_cast<const uchar*>(pm->pixels->data()), int(pm->width), int(pm->height), qsizetype(pm->width) * 4,
        QImage::Format_ARGB32_Premultiplied,
        [](void* info) { delete static_cast<std::shared_ptr<const std::vector<std::uint32_t>>*>(info); }, owner);
  }
  if (auto bytes = std::get_if<ImageHandle::Bytes>(&source)) {
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data.data()), qsizetype(bytes->data.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format_from_signature(bytes->data));
    // An unrecognised signature leaves the format empty, and detection then stays on so that other
    // formats can still be read.
    if (!reader.format().isEmpty()) reader.setAutoDetectImageFormat(false);
    return read(reader);
  }
  const auto& path = std::get<ImageHandle::Path>(source).path;
  QImageReader reader(QString::fromStdString(path.string()));
  return read(reader);
}

// Stores null images too, at no cost in bytes: a failed decode is remembered, and get does not
// queue the same picture again. Needs mutex_ held.
void ImageStore::insert_locked(std::uint64_t id, QImage image) {
  forget_released_locked();
  // Two threads may have decoded the same picture at once; the first result stays, so its bytes
  // are counted once.
  if (decoded_.count(id)) return;
  lru_.push_front(id);
  bytes_ += std::size_t(image.sizeInBytes());
  decoded_.emplace(id, Entry{std::move(image), lru_.begin()});
  trim_locked();
}

void ImageStore::trim_locked() {
  // The least recently used first; pinned pictures are passed over.
  for (auto it = lru_.end(); bytes_ > budget_ && lru_.size() > 1 && it != lru_.begin();) {
    --it;
    if (pins_.count(*it)) continue;
    auto found = decoded_.find(*it);
    bytes_ -= std::size_t(found->second.image.sizeInBytes());
    decoded_.erase(found);
    // erase gives the entry after the removed one, so the decrement at the top of the loop moves
    // on to the next more recent picture.
    it = lru_.erase(it);
  }
}

void ImageStore::pin(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  ++pins_[id];
}

void ImageStore::unpin(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = pins_.find(id);
  if (it == pins_.end()) return;
  // Pins are counted, so the picture stays until the last one goes. The cache may have grown past
  // its budget while pinned, hence the trim.
  if (--it->second == 0) {
    pins_.erase(it);
    trim_locked();
  }
}

// For the painting side: a path that is not decoded yet gives nothing instead of waiting for the
// disk. Nothing is also the answer for a picture that failed to decode.
std::optional<QImage> ImageStore::get(const ImageHandle& handle) {
  if (!handle.valid()) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    forget_released_locked();
    if (auto it = decoded_.find(handle.id()); it != decoded_.end()) {
      lru_.splice(lru_.begin(), lru_, it->second.lru);
      if (it->second.image.isNull()) return std::nullopt;
      return it->second.image;
    }
    if (std::holds_alternative<ImageHandle::Path>(*handle.source())) {
      if (stopping_) return std::nullopt;
      // pending_ holds an id from queueing until its result is stored, so asking on every frame
      // queues a picture once.
      if (pending_.insert(handle.id()).second) {
        queue_.push_back(handle);
        wake_.notify_one();
      }
      return std::nullopt;
    }
  }
  // Reached with mutex_ released, which get_blocking needs because it locks it itself.
  return get_blocking(handle);
}

// Decodes on the calling thread when the cache has no entry, even for a path. The lock is not held
// meanwhile, so other threads keep using the store.
std::optional<QImage> ImageStore::get_blocking(const ImageHandle& handle) {
  if (!handle.valid()) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    if (auto it = decoded_.find(handle.id()); it != decoded_.end()) {
      if (it->second.image.isNull()) return std::nullopt;
      return it->second.image;
    }
  }
  QImage image = decode(*handle.source());
  std::lock_guard lock(mutex_);
  ++decodes_;
  insert_locked(handle.id(), image);
  pending_.erase(handle.id());
  if (image.isNull()) return std::nullopt;
  return image;
}

// Each pass takes the oldest queued handle, decodes it unlocked and stores the result before
// announcing it, so a get made in response to the notifier can find the picture.
void ImageStore::worker() {
  for (;;) {
    ImageHandle handle;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      handle = std::move(queue_.front());
      queue_.pop_front();
      // Counted under the same lock that empties the queue, so no waiter can see an empty queue
      // while this picture is still unaccounted for.
      ++busy_;
    }
    QImage image = decode(*handle.source());
    std::function<void()> notify;
    {
      std::lock_guard lock(mutex_);
      ++decodes_;
      insert_locked(handle.id(), std::move(image));
      pending_.erase(handle.id());
      notify = notify_;
    }
    // Called on the worker thread without the lock, so the notifier may call get. It must not wait
    // for idle, because this worker still counts as busy.
    if (notify) notify();
    std::lock_guard lock(mutex_);
    --busy_;  // only now: waiting for idle includes the notification
    if (queue_.empty() && busy_ == 0) idle_.notify_all();
  }
}

// Waits for the queued pictures as well as those being decoded, while settle throws the queue away
// and waits only for the decodes under way.
void ImageStore::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void ImageStore::settle() {
  std::unique_lock lock(mutex_);
  // Without this a later get would find the id still pending and never queue the picture again.
  for (const ImageHandle& handle : queue_) pending_.erase(handle.id());
  queue_.clear();
  idle_.wait(lock, [&] { return busy_ == 0; });
}

// A worker that has already copied the old notifier may still call it after this returns.
void ImageStore::set_ready_notifier(std::function<void()> notify) {
  std::lock_guard lock(mutex_);
  notify_ = std::move(notify);
}

// Takes effect at once, though pinned pictures can keep the total above the new limit.
void ImageStore::set_budget(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  trim_locked();
}

std::size_t ImageStore::bytes() {
  std::lock_guard lock(mutex_);
  forget_released_locked();
  return bytes_;
}

std::size_t ImageStore::scaled_bytes() {
  std::lock_guard lock(mutex_);
  forget_released_locked();
  return scaled_bytes_;
}

std::size_t ScaledKeyHash::operator()(const ScaledKey& key) const {
  // The splitmix64 finaliser after each field: sequential ids and equal
  // sizes still spread over the whole table.
  auto mix = [](std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
  };
  std::uint64_t h = mix(0, key.id);
  // Two 32-bit fields share one 64-bit word. Going through uint32_t first stops a negative y from
  // filling the upper half with ones and wiping out x.
  h = mix(h, std::uint64_t(std::uint32_t(key.x)) << 32 | std::uint32_t(key.y));
  h = mix(h, std::uint64_t(std::uint32_t(key.width)) << 32 | std::uint32_t(key.height));
  h = mix(h, std::uint64_t(std::uint32_t(key.scaled_width)) << 32 | std::uint32_t(key.scaled_height));
  return std::size_t(h);
}

// Gives the source part of the image resized to w by h pixels, from the cache when the same part
// and size were asked for before. Scaling runs unlocked, so two threads may both do it for one
// key.
QImage ImageStore::scaled(const ImageHandle& handle, const QImage& image, const QRect& source, int w, int h) {
  const ScaledKey key{handle.id(), source.x(), source.y(), source.width(), source.height(), w, h};
  {
    std::lock_guard lock(mutex_);
    forget_released_locked();
    if (auto it = scaled_.find(key); it != scaled_.end()) {
      scaled_lru_.splice(scaled_lru_.begin(), scaled_lru_, it->second.lru);
      return it->second.image;
    }
  }
  // The full picture is shared rather than copied; only a true part costs a copy.
  const QImage part = source == image.rect() ? image : image.copy(source);
  QImage out = part.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  std::lock_guard lock(mutex_);
  ++scaled_misses_;
  // Another thread stored this key meanwhile; adding it again would leave a stray entry in the
  // list and count its bytes twice.
  if (scaled_.count(key)) return out;
  scaled_lru_.push_front(key);
  scaled_bytes_ += std::size_t(out.sizeInBytes());
  scaled_.emplace(key, Scaled{out, scaled_lru_.begin()});
  // The newest copy stays even when it alone is over the budget.
  while (scaled_bytes_ > scaled_budget_ && scaled_lru_.size() > 1) {
    auto it = scaled_.find(scaled_lru_.back());
    scaled_bytes_ -= std::size_t(it->second.image.sizeInBytes());
    scaled_.erase(it);
    scaled_lru_.pop_back();
  }
  return out;
}

// Renders at exactly w by h pixels and caches by document, size and tint. An SVG that cannot be
// parsed gives a fully transparent picture, an invalid handle or size a null one.
QImage ImageStore::svg(const SvgHandle& svg, int w, int h, std::optional<std::uint32_t> tint) {
  if (!svg.valid() || w <= 0 || h <= 0) return {};
  std::uint64_t key = hash_mix(hash_mix(svg.id(), std::uint64_t(w) << 32 | std::uint32_t(h)),
                               tint ? (std::uint64_t(1) << 32 | *tint) : 0);
  std::shared_ptr<SvgDocument> doc;
  {
    std::lock_guard lock(mutex_);
    if (auto it = svg_images_.find(key); it != svg_images_.end()) return it->second;
    // Each document is parsed once and serves all its sizes and tints. Masked elements are split
    // off and get a renderer each for the element and its mask, to be combined below.
    auto& slot = svg_docs_[svg.id()];
    if (!slot) {
      const auto data = svg.data();
      const QByteArray bytes(data.data(), qsizetype(data.size()));
      slot = std::make_shared<SvgDocument>();
      if (auto layers = split_masks(bytes)) {
        slot->rest = std::make_unique<QSvgRenderer>(layers->rest);
        for (const auto& layer : layers->masked)
          slot->masked.emplace_back(std::make_unique<QSvgRenderer>(layer.element),
                                    std::make_unique<QSvgRenderer>(layer.mask));
      } else {
        slot->rest = std::make_unique<QSvgRenderer>(bytes);
      }
    }
    // The shared pointer keeps the document alive after the lock is dropped.
    doc = slot;
  }
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  if (doc->rest->isValid()) {
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Draws one renderer on a transparent layer of its own, so that a mask affects just its
    // element and not what is already in the output.
    auto render = [&](QSvgRenderer& renderer) {
      QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
      layer.fill(Qt::transparent);
      QPainter lp(&layer);
      lp.setRenderHint(QPainter::Antialiasing);
      lp.setRenderHint(QPainter::SmoothPixmapTransform);
      renderer.render(&lp, QRectF(0, 0, w, h));
      return layer;
    };
    {
      std::lock_guard lock(mutex_);  // one document renders on one thread at a time
      doc->rest->render(&p, QRectF(0, 0, w, h));
      // The masked elements are drawn after the rest and so lie on top of it.
      for (auto& [element, mask] : doc->masked) {
        if (!element->isValid() || !mask->isValid()) continue;
        QImage layer = render(*element);
        apply_mask(layer, render(*mask));
        p.drawImage(0, 0, layer);
      }
    }
    if (tint) {
      // The tint replaces every colour; coverage stays as alpha.
      p.setCompositionMode(QPainter::CompositionMode_SourceIn);
      const std::uint32_t t = *tint;
      // The tint is packed as red, green, blue, alpha from the top byte down: 0xff000080 gives red
      // at alpha 128, which halves the coverage.
      p.fillRect(out.rect(), QColor(int(t >> 24), int((t >> 16) & 0xff), int((t >> 8) & 0xff), int(t & 0xff)));
    }
  }
  std::lock_guard lock(mutex_);
  svg_bytes_ += std::size_t(out.sizeInBytes());
  // This cache keeps no order of use: going over the budget empties it, and the count starts again
  // with the new picture.
  if (svg_bytes_ > svg_budget_) {
    svg_images_.clear();
    svg_bytes_ = std::size_t(out.sizeInBytes());
  }
  svg_images_.emplace(key, out);
  return out;
}

}  // namespace ui::render

namespace ui::images {

using render::ImageStore;

bool preload(const ImageHandle& handle) { return ImageStore::instance().get_blocking(handle).has_value(); }

// The picture is kept from being trimmed until the last copy of the token goes. Pinning does not
// decode it.
Pin pin(const ImageHandle& handle) {
  if (!handle.valid()) return nullptr;
  ImageStore::instance().pin(handle.id());
  // The token holds the handle, so a picture made in memory is not released
  // under its pin either.
  return std::shared_ptr<const ImageHandle>(new ImageHandle(handle), [](const ImageHandle* h) {
    // Unpinned before the handle is deleted, since the id is read from it.
    ImageStore::instance().unpin(h->id());
    delete h;
  });
}

// Needs the whole picture decoded, on the calling thread if it is not cached; the size is in
// pixels after any stored rotation.
std::optional<Size> decoded_size(const ImageHandle& handle) {
  auto image = ImageStore::instance().get_blocking(handle);
  if (!image) return std::nullopt;
  return Size{float(image->width()), float(image->height())};
}

void set_ready_notifier(std::function<void()> notify) { ImageStore::instance().set_ready_notifier(std::move(notify)); }
void wait_idle() { ImageStore::instance().wait_idle(); }
void settle() { ImageStore::instance().settle(); }

// The cache holds premultiplied pixels, so they are converted back to straight alpha; colours at
// low alpha can come back slightly rounded.
std::optional<ImageHandle::Rgba> decode_rgba(const ImageHandle& handle) {
  auto image = ImageStore::instance().get_blocking(handle);
  if (!image) return std::nullopt;
  QImage straight = image->convertToFormat(QImage::Format_RGBA8888);
  ImageHandle::Rgba out{std::uint32_t(straight.width()), std::uint32_t(straight.height()), {}};
  out.pixels.resize(std::size_t(out.width) * out.height * 4);
  for (int y = 0; y < straight.height(); ++y)
    std::memcpy(out.pixels.data() + std::size_t(y) * out.width * 4, straight.constScanLine(y), out.width * 4);
  return out;
}

std::chrono::milliseconds Animation::total() const {
  std::chrono::milliseconds t{0};
  for (const auto& f : frames) t += f.delay;
  return t;
}

const Animation::Frame* Animation::frame_at(std::chrono::nanoseconds elapsed) const {
  if (frames.empty()) return nullptr;
  const auto cycle = std::chrono::duration_cast<std::chrono::nanoseconds>(total());
  if (cycle.count() <= 0) return &frames.front();
  // A loop count of n means n repeats after the first run: with a 300 ms cycle and a count of 1,
  // the last frame stays from 600 ms on. A negative count never ends.
  if (loop_count >= 0 && elapsed >= cycle * (loop_count + 1)) return &frames.back();
  // With delays of 100 and 200 ms, an elapsed time of 450 ms leaves 150; the first frame takes 100
  // of it, and the remaining 50 falls in the second.
  auto t = elapsed % cycle;
  for (const auto& f : frames) {
    if (t < f.delay) return &f;
    t -= std::chrono::duration_cast<std::chrono::nanoseconds>(f.delay);
  }
  return &frames.back();
}

// The answer is on the same clock as elapsed, not a wait from now. A picture that cannot change
// gives the largest value.
std::chrono::nanoseconds Animation::next_change(std::chrono::nanoseconds elapsed) const {
  const auto cycle = std::chrono::duration_cast<std::chrono::nanoseconds>(total());
  if (frames.size() < 2 || cycle.count() <= 0) return std::chrono::nanoseconds::max();
  // Start of the current cycle: with delays of 100 and 200 ms and 350 ms elapsed it is 300, and
  // the first frame end past 350 is at 400.
  const auto base = elapsed - elapsed % cycle;
  auto t = base;
  for (const auto& f : frames) {
    t += f.delay;
    if (t > elapsed) return t;
  }
  return base + cycle;
}

namespace {
// Reads until the reader fails, so a file damaged partway keeps the frames before the damage; with
// no frame at all the result is null.
AnimationRef decode_from(QImageReader& reader) {
  if (!reader.canRead()) return nullptr;
  auto out = std::make_shared<Animation>();
  out->loop_count = reader.loopCount();
  // An animated format reporting 0 is played endlessly, which frame_at knows by the negative
  // count.
  if (out->loop_count == 0 && reader.supportsAnimation()) out->loop_count = -1;
  QImage frame;
  while (reader.read(&frame)) {
    QImage straight = frame.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> px(std::size_t(straight.width()) * straight.height() * 4);
    for (int y = 0; y < straight.height(); ++y)
      std::memcpy(px.data() + std::size_t(y) * straight.width() * 4, straight.constScanLine(y),
                  std::size_t(straight.width()) * 4);
    // Asked after the read, when it is the time the frame just read stays up. A missing or zero
    // delay becomes 100 ms, so the cycle cannot have zero length.
    const int delay = reader.nextImageDelay();
    out->frames.push_back(
        {ImageHandle::from_rgba(std::uint32_t(straight.width()), std::uint32_t(straight.height()), std::move(px)),
         std::chrono::milliseconds(delay > 0 ? delay : 100)});
    // A still format is left after one picture rather than being read again.
    if (!reader.supportsAnimation()) break;
  }
  if (out->frames.empty()) return nullptr;
  return out;
}
}  // namespace

// The buffer reads the caller's bytes in place; they are needed only during this call, as each
// frame gets pixels of its own.
AnimationRef decode_animation(std::span<const std::uint8_t> bytes) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, render::format_from_signature(bytes));
  if (!reader.format().isEmpty()) reader.setAutoDetectImageFormat(false);
  return decode_from(reader);
}

AnimationRef decode_animation_file(const std::filesystem::path& path) {
  QImageReader reader(QString::fromStdString(path.string()));
  return decode_from(reader);
}

}  // namespace ui::images
