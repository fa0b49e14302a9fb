#pragma once
// Picture handles shared by widgets, canvases and the application. Copies of
// a handle share pixels and identity; the renderer decodes and caches by id.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// A fresh identity from a process-wide counter; safe from any thread.
std::uint64_t next_image_id();

// Told the id of a picture made in memory (pixels or bytes) once its last
// handle is gone: no one can ask for that id again, so whatever was kept for
// it can go. Path pictures are not told: a new handle of the file has the
// same id. Called on whichever thread drops the handle; one listener.
void set_image_release_listener(void (*listener)(std::uint64_t id));

class ImageHandle {
 public:
  struct Rgba {  // straight-alpha RGBA, 4 bytes a pixel, rows packed
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
  };
  // Premultiplied ARGB32 as the renderer draws it: one native-order
  // 0xAARRGGBB word a pixel, rows packed. The renderer draws these pixels
  // where they are, so a large picture made in memory lives once, not twice.
  struct Premultiplied {
    std::uint32_t width = 0, height = 0;
    std::shared_ptr<const std::vector<std::uint32_t>> pixels;
  };
  struct Bytes {  // an encoded picture (PNG, JPEG, WebP, GIF) in memory
    std::shared_ptr<const std::vector<std::uint8_t>> owned;
    std::span<const std::uint8_t> data;  // points into `owned` or static bytes
  };
  struct Path {
    std::filesystem::path path;
  };
  using Source = std::variant<Rgba, Bytes, Path, Premultiplied>;

  ImageHandle() = default;
  static ImageHandle from_rgba(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels);
  static ImageHandle from_premultiplied(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> pixels);
  static ImageHandle from_bytes(std::vector<std::uint8_t> bytes);
  // Refers to bytes that live for the whole run (embedded pictures), no copy.
  static ImageHandle from_static_bytes(std::span<const std::uint8_t> bytes);
  // Identity is a hash of the path: two handles of one file are one picture.
  static ImageHandle from_path(std::filesystem::path path);

  std::uint64_t id() const { return id_; }
  bool valid() const { return source_ != nullptr; }
  const Source* source() const { return source_.get(); }
  friend bool operator==(const ImageHandle& a, const ImageHandle& b) { return a.id_ == b.id_; }

 private:
  std::uint64_t id_ = 0;
  std::shared_ptr<const Source> source_;
};

// An SVG document; rasterisations are cached by content.
class SvgHandle {
 public:
  SvgHandle() = default;
  static SvgHandle from_bytes(std::string document);
  static SvgHandle from_static(std::string_view document);
  std::uint64_t id() const { return id_; }  // hash of the content
  bool valid() const { return data_ != nullptr; }
  std::string_view data() const { return data_ ? std::string_view(*data_) : std::string_view(); }

 private:
  std::uint64_t id_ = 0;
  std::shared_ptr<const std::string> data_;
};

}  // namespace ui
