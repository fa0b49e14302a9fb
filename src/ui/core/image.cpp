/*
 * Creates picture and SVG handles and gives them their identity. Pictures made in memory take a
 * fresh number from a counter, and dropping the last owner of their source reports that number to
 * the listener. File pictures and SVG documents take a hash instead, so equal input gives an equal
 * id, and their release is not reported.
 */
#include "ui/core/image.h"

#include <atomic>
#include <functional>

namespace ui {

namespace {
std::uint64_t fnv1a(std::string_view s, std::uint64_t h = 1469598103934665603ull) {
  // Reading bytes as unsigned keeps values above 127 from being sign-extended into the hash; the
  // multiplication wraps at 64 bits.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}
// Ids from the counter stay below 2^62 so they never meet path or content hashes,
// which get the top bit set.
constexpr std::uint64_t kHashBit = 1ull << 63;

// Atomic because handles may be dropped on one thread while another sets the listener.
std::atomic<void (*)(std::uint64_t)> release_listener{nullptr};

// The source of a picture made in memory: its last owner tells the listener.
std::shared_ptr<const ImageHandle::Source> released_with_id(std::uint64_t id, ImageHandle::Source source) {
  return std::shared_ptr<const ImageHandle::Source>(new ImageHandle::Source(std::move(source)),
                                                    [id](const ImageHandle::Source* s) {
                                                      delete s;
                                                      // Loaded once, so the pointer tested is the pointer
                                                      // called. The id was captured by value, since the
                                                      // source is already deleted here.
                                                      if (auto listener = release_listener.load()) listener(id);
                                                    });
}
}  // namespace

void set_image_release_listener(void (*listener)(std::uint64_t id)) { release_listener.store(listener); }

std::uint64_t next_image_id() {
  static std::atomic<std::uint64_t> counter{1};
  // Relaxed order is enough because only uniqueness matters. Counting from 1 leaves 0 to default
  // handles.
  return counter.fetch_add(1, std::memory_order_relaxed);
}

ImageHandle ImageHandle::from_rgba(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
  ImageHandle h;
  h.id_ = next_image_id();
  h.source_ = released_with_id(h.id_, Rgba{width, height, std::move(pixels)});
  return h;
}

ImageHandle ImageHandle::from_premultiplied(std::uint32_t width, std::uint32_t height,
                                            std::vector<std::uint32_t> pixels) {
  ImageHandle h;
  h.id_ = next_image_id();
  h.source_ = released_with_id(
      h.id_, Premultiplied{width, height, std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels))});
  return h;
}

ImageHandle ImageHandle::from_bytes(std::vector<std::uint8_t> bytes) {
  ImageHandle h;
  h.id_ = next_image_id();
  auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  // The view stays valid when `owned` is moved below: the vector itself stays where it is on the
  // heap.
  std::span<const std::uint8_t> view(owned->data(), owned->size());
  h.source_ = released_with_id(h.id_, Bytes{std::move(owned), view});
  return h;
}

ImageHandle ImageHandle::from_static_bytes(std::span<const std::uint8_t> bytes) {
  ImageHandle h;
  h.id_ = next_image_id();
  // No owner is kept, so the bytes must outlive every copy of the handle.
  h.source_ = released_with_id(h.id_, Bytes{nullptr, bytes});
  return h;
}

ImageHandle ImageHandle::from_path(std::filesystem::path path) {
  ImageHandle h;
  // Hashes the path as spelled, before it is moved away; two spellings of one file get different
  // ids.
  h.id_ = fnv1a(path.string()) | kHashBit;
  h.source_ = std::make_shared<const Source>(Path{std::move(path)});
  return h;
}

SvgHandle SvgHandle::from_bytes(std::string document) {
  SvgHandle h;
  h.id_ = fnv1a(document) | kHashBit;
  h.data_ = std::make_shared<const std::string>(std::move(document));
  return h;
}

// Copies the text, so the view need not outlive the call.
SvgHandle SvgHandle::from_static(std::string_view document) { return from_bytes(std::string(document)); }

}  // namespace ui
