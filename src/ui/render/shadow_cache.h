#pragma once
// Blurred drop shadows for rounded rectangles. Each distinct (size, radii,
// blur, colour) is rendered once into an image; large rectangles use a small
// rendering cut into nine slices, so shadows of many sizes share one image.
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

#include "ui/style/background.h"

namespace ui::render {

class ShadowCache {
 public:
  explicit ShadowCache(std::size_t max_bytes = 48u << 20) : max_bytes_(max_bytes) {}

  // Draws the shadow cast by a rounded rectangle `bounds` (layout units) into
  // `painter`, whose device has `scale` pixels per layout unit.
  void draw(QPainter& painter, const QRectF& bounds, const Radius& radius, const Shadow& shadow, float scale);

  std::uint64_t hits() const { return hits_; }
  std::uint64_t misses() const { return misses_; }
  std::size_t bytes() const { return bytes_; }
  std::size_t entries() const { return map_.size(); }
  void clear();

 private:
  struct Key {
    int w, h;             // mask rectangle, device pixels x4
    int r[4];             // radii, device pixels x4
    int blur;             // device pixels x2
    std::uint32_t color;  // rgba8
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    QImage image;
    int margin;  // blur reach in device pixels around the rectangle
    std::list<Key>::iterator lru;
  };
  const Entry& lookup(const Key& key, float w, float h, const float radii[4], float blur, const QColor& color);

  std::size_t max_bytes_;
  std::size_t bytes_ = 0;
  std::uint64_t hits_ = 0, misses_ = 0;
  std::list<Key> lru_;
  std::unordered_map<Key, Entry, KeyHash> map_;
};

// Gaussian-like blur of an 8-bit alpha image (three box passes).
void blur_alpha(QImage& alpha8, float sigma);
// Pixels the blur reaches beyond a shape's edge.
int blur_reach(float sigma);

}  // namespace ui::render
