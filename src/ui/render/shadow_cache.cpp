#include "ui/render/shadow_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/render/qt_util.h"

namespace ui::render {

namespace {

// Box widths whose three passes approximate a Gaussian of `sigma`.
std::array<int, 3> box_sizes(float sigma) {
  constexpr int n = 3;
  // The ideal width is rounded down to an odd one so that each box has a centre pixel; m of the
  // three passes use it and the rest use the next odd width. For sigma 4 the ideal is about 8.06,
  // so wl is 7, wu is 9 and m is 1.5 rounded to 2, giving 7, 7 and 9.
  const float ideal = std::sqrt(12 * sigma * sigma / n + 1);
  int wl = static_cast<int>(std::floor(ideal));
  if (wl % 2 == 0) --wl;
  wl = std::max(wl, 1);
  const int wu = wl + 2;
  const float m_ideal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.f * wl - 4);
  const int m = static_cast<int>(std::round(m_ideal));
  std::array<int, 3> sizes{};
  for (int i = 0; i < n; ++i) sizes[i] = i < m ? wl : wu;
  return sizes;
}

// One box pass along a line of `count` samples `step` apart.
void box_line(std::uint8_t* data, int count, int step, int radius, std::vector<std::uint8_t>& tmp) {
  if (radius <= 0) return;
  tmp.resize(count);
  // The line is overwritten in place, so the sliding sum has to read from a copy of the original
  // samples.
  for (int i = 0; i < count; ++i) tmp[i] = data[i * step];
  const int width = 2 * radius + 1;
  int sum = 0;
  // Samples past either end count as zero while the divisor stays the full width, so coverage
  // fades out at the image border.
  for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? tmp[i] : 0;
  for (int i = 0; i < count; ++i) {
    data[i * step] = static_cast<std::uint8_t>((sum + width / 2) / width);
    const int out = i - radius, in = i + radius + 1;
    if (out >= 0) sum -= tmp[out];
    if (in < count) sum += tmp[in];
  }
}

}  // namespace

int blur_reach(float sigma) {
  if (sigma <= 0) return 0;
  int reach = 0;
  // Each pass spreads by its radius and the passes add up: 7, 7 and 9 reach 3 + 3 + 4 = 10 pixels,
  // and one more is added as a spare.
  for (int s : box_sizes(sigma)) reach += (s - 1) / 2;
  return reach + 1;
}

void blur_alpha(QImage& img, float sigma) {
  if (sigma <= 0 || img.isNull()) return;
  const int w = img.width(), h = img.height();
  const int stride = static_cast<int>(img.bytesPerLine());
  std::uint8_t* bits = img.bits();
  std::vector<std::uint8_t> tmp;
  for (int s : box_sizes(sigma)) {
    const int r = (s - 1) / 2;
    // Rows, then columns: a box blur is separable, so two line passes equal one square box apart
    // from rounding.
    for (int y = 0; y < h; ++y) box_line(bits + y * stride, w, 1, r, tmp);
    for (int x = 0; x < w; ++x) box_line(bits + x, h, stride, r, tmp);
  }
}

// Covers the same fields as the key's equality; the cast through 32 bits keeps a negative value
// from being sign-extended.
std::size_t ShadowCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = 1469598103934665603ull;
  for (int v : {k.w, k.h, k.r[0], k.r[1], k.r[2], k.r[3], k.blur}) h = hash_mix(h, std::uint64_t(std::uint32_t(v)));
  return static_cast<std::size_t>(hash_mix(h, k.color));
}

void ShadowCache::clear() {
  map_.clear();
  lru_.clear();
  bytes_ = 0;
}

// Returns the entry for `key`, rendering it on a miss. The reference holds until that entry is
// evicted by a later miss or the cache is cleared.
const ShadowCache::Entry& ShadowCache::lookup(const Key& key, float w, float h, const float radii[4], float blur,
                                              const QColor& color) {
  if (auto it = map_.find(key); it != map_.end()) {
    ++hits_;
    // Splicing moves the node without invalidating the iterator kept in the entry.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second;
  }
  ++misses_;
  const float sigma = blur / 2;
  const int margin = blur_reach(sigma);
  const int iw = static_cast<int>(std::ceil(w)) + 2 * margin;
  const int ih = static_cast<int>(std::ceil(h)) + 2 * margin;
  QImage mask(iw, ih, QImage::Format_Alpha8);
  mask.fill(0);
  {
    // This painter must end before blur_alpha writes to the mask's pixels, hence the inner scope.
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(rounded_rect_path(QRectF(margin, margin, w, h), Radius(radii[0], radii[1], radii[2], radii[3])));
  }
  blur_alpha(mask, sigma);
  // Colour it: premultiplied colour times coverage.
  QImage out(iw, ih, QImage::Format_ARGB32_Premultiplied);
  const float a = static_cast<float>(color.alphaF());
  const float pr = static_cast<float>(color.redF()) * a, pg = static_cast<float>(color.greenF()) * a,
              pb = static_cast<float>(color.blueF()) * a;
  for (int y = 0; y < ih; ++y) {
    const std::uint8_t* src = mask.constScanLine(y);
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < iw; ++x) {
      const float c = src[x] / 255.f;
      dst[x] =
          qRgba(int(pr * c * 255 + 0.5f), int(pg * c * 255 + 0.5f), int(pb * c * 255 + 0.5f), int(a * c * 255 + 0.5f));
    }
  }
  lru_.push_front(key);
  // Read before the image is moved into the map.
  const std::size_t size = static_cast<std::size_t>(out.sizeInBytes());
  auto [it, _] = map_.emplace(key, Entry{std::move(out), margin, lru_.begin()});
  bytes_ += size;
  // Evicts from the least recently used end. The new entry is at the front and the last one is
  // never removed, so the returned reference survives even if that image alone exceeds the budget.
  while (bytes_ > max_bytes_ && lru_.size() > 1) {
    auto old = map_.find(lru_.back());
    bytes_ -= static_cast<std::size_t>(old->second.image.sizeInBytes());
    map_.erase(old);
    lru_.pop_back();
  }
  return it->second;
}

void ShadowCache::draw(QPainter& painter, const QRectF& bounds, const Radius& radius, const Shadow& shadow,
                       float scale) {
  if (shadow.color.a <= 0 || bounds.width() <= 0 || bounds.height() <= 0) return;
  const QRectF rect = bounds.translated(shadow.offset.x, shadow.offset.y);
  const float blur = std::max(0.f, shadow.blur_radius) * scale;
  const QColor color = to_qcolor(shadow.color);
  if (blur < 0.5f) {  // a hard shadow: just the shape
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(rounded_rect_path(rect, radius));
    painter.restore();
    return;
  }
  const Radius r = radius.clamped({float(rect.width()), float(rect.height())});
  // Snap the blur so eased hover shadows share renderings.
  const float blur_q = std::round(blur * 2) / 2;
  const int reach = blur_reach(blur_q / 2);
  const float dw = float(rect.width()) * scale, dh = float(rect.height()) * scale;
  float radii[4] = {r.top_left * scale, r.top_right * scale, r.bottom_right * scale, r.bottom_left * scale};
  // Width of a rendering whose middle column is already flat; wider shadows
  // stretch that column.
  const float left = std::max(radii[0], radii[3]), right = std::max(radii[1], radii[2]);
  const float top = std::max(radii[0], radii[1]), bottom = std::max(radii[3], radii[2]);
  // A rendering whose middle band is flat (8 pixels past every corner's and
  // blur's reach) stands for any larger rectangle: the band is stretched.
  constexpr int kFlat = 8;
  // With corners of 16 pixels and a blur of 8 the reach is 11, so flat_w is 16 + 16 + 22 + 8 = 62;
  // a rectangle 600 pixels wide is then rendered at 62. The reach counts twice because the blur
  // also eats inwards from both sides.
  const float flat_w = std::ceil(left) + std::ceil(right) + 2 * reach + kFlat;
  const float flat_h = std::ceil(top) + std::ceil(bottom) + 2 * reach + kFlat;
  const bool slice_x = dw > flat_w, slice_y = dh > flat_h;
  const float mw = slice_x ? flat_w : dw, mh = slice_y ? flat_h : dh;
  // Sizes and radii are keyed in quarter pixels, so near-equal requests share the image rendered
  // for the first of them.
  Key key{int(std::lround(mw * 4)), int(std::lround(mh * 4)), {}, int(blur_q * 2), rgba8(shadow.color)};
  for (int i = 0; i < 4; ++i) key.r[i] = int(std::lround(radii[i] * 4));
  const Entry& e = lookup(key, mw, mh, radii, blur_q, color);
  const QImage& img = e.image;
  const float m = float(e.margin);
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Target rectangle in layout units, the rendering's in its pixels.
  const QRectF target(rect.x() - m / scale, rect.y() - m / scale, rect.width() + 2 * m / scale,
                      rect.height() + 2 * m / scale);
  if (!slice_x && !slice_y) {
    painter.drawImage(target, img, QRectF(0, 0, mw + 2 * m, mh + 2 * m));
  } else {
    // Cut in the middle of the flat band: the two halves are drawn 1:1 and one
    // pixel from the band's centre stretches between them, so filtering only
    // ever reads flat pixels there.
    const float iw = float(img.width()), ih = float(img.height());
    // Counted from the image's edge: the outer margin, the corner, the inward reach, which equals
    // the margin, and half the flat band. In the example above this is 16 + 22 + 4 = 42, the
    // middle of an image 62 + 22 = 84 wide.
    const float cx = std::ceil(left) + 2 * m + kFlat / 2.f, cy = std::ceil(top) + 2 * m + kFlat / 2.f;
    struct Cut {
      float src0, src1, dst0, dst1;
    };
    const QTransform t = painter.deviceTransform();
    // Snapping works on each axis alone, so it is skipped under rotation or shear, and a zero
    // scale could not be divided back out.
    const bool plain = !t.isRotating() && t.m11() != 0 && t.m22() != 0;
    bool horizontal = true;
    auto snap = [&](float v, bool x) {
      if (!plain) return v;
      const double d = x ? t.m11() * v + t.dx() : t.m22() * v + t.dy();
      return float(x ? (std::round(d) - t.dx()) / t.m11() : (std::round(d) - t.dy()) / t.m22());
    };
    // Fills three source and target spans for one axis. An axis that is not sliced gets one full
    // span and two empty ones, which the drawing loop skips.
    auto cuts = [&](bool sliced, float c, float size, float t0, float t1, Cut out[3]) {
      if (!sliced) {
        out[0] = {0, size, t0, t1};
        out[1] = out[2] = {0, 0, 0, 0};
        return;
      }
      // The joins sit on whole device pixels: antialiased edges meeting
      // inside a pixel would leave a visible seam.
      const float a = snap(t0 + c / scale, horizontal), b = snap(t1 - (size - c) / scale, horizontal);
      out[0] = {0, c, t0, a};
      out[1] = {c - 0.5f, c + 0.5f, a, b};
      out[2] = {c, size, b, t1};
    };
    Cut xs[3], ys[3];
    // snap reads this flag through its reference capture, so it must be set before each call to
    // cuts.
    horizontal = true;
    cuts(slice_x, cx, iw, float(target.left()), float(target.right()), xs);
    horizontal = false;
    cuts(slice_y, cy, ih, float(target.top()), float(target.bottom()), ys);
    for (const auto& y : ys)
      for (const auto& x : xs) {
        if (x.src1 <= x.src0 || y.src1 <= y.src0 || x.dst1 <= x.dst0 || y.dst1 <= y.dst0) continue;
        painter.drawImage(QRectF(x.dst0, y.dst0, x.dst1 - x.dst0, y.dst1 - y.dst0), img,
                          QRectF(x.src0, y.src0, x.src1 - x.src0, y.src1 - y.src0));
      }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace ui::render
