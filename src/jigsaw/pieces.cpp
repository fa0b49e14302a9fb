/*
 * Turns picture bytes into the images the board draws. Bytes are decoded and stretched to the
 * board's pixel size; render_piece then cuts out one piece or merged group with its bevel and
 * shadow, while render_layout paints the groups into one picture-sized image. Both take their
 * shapes from outline_path and coverage_mask, so pieces and layout share the same outlines.
 * Picture::scale, in pixels per board unit, ties the steps together and has to match the pixel
 * size, which fit_to_board sees to. draw_piece finally puts the finished bitmaps on the table
 * through the view.
 */
#include "jigsaw/pieces.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "ui/canvas/picture.h"
#include "ui/render/image_codec.h"

namespace jigsaw::pieces {

namespace {

// Converting a float outside the integer's range is undefined, so both ends are caught before the
// cast, and NaN, which would pass both comparisons unnoticed, becomes 0.
std::int32_t saturate_i32(float v) {
  if (std::isnan(v)) return 0;
  // As a float this constant rounds to 2147483648, so whatever gets past the test still fits.
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// The negated test sends NaN to 0 along with zero and negative values; fit_to_board takes a side
// of 0 as no picture.
std::uint32_t saturate_u32(float v) {
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

// The cast drops the fraction, so callers that want the nearest byte round first.
std::uint8_t clamp_byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// One straight RGBA pixel as the renderer's premultiplied ARGB32 word, rounded
// as the renderer rounds its own conversion.
std::uint32_t premultiplied(const std::uint8_t* rgba) {
  const std::uint32_t a = rgba[3];
  const auto times_alpha = [a](std::uint32_t c) {
    const std::uint32_t v = c * a;
    // Divides by 255 without a division: c = 255 and a = 128 give v = 32640, then (32640 + 127 +
    // 128) >> 8 = 128.
    return (v + (v >> 8) + 0x80) >> 8;
  };
  return a << 24 | times_alpha(rgba[0]) << 16 | times_alpha(rgba[1]) << 8 | times_alpha(rgba[2]);
}

float catmull_rom(float x) {
  x = std::fabs(x);
  if (x < 1) return 1.5f * x * x * x - 2.5f * x * x + 1;
  if (x < 2) return -0.5f * x * x * x + 2.5f * x * x - 4 * x + 2;
  return 0;
}

float triangle(float x) { return std::max(0.0f, 1 - std::fabs(x)); }

// Weights of one output line over the input line: support 2 for Catmull-Rom,
// 1 for the triangle, widened when shrinking so every input pixel counts.
struct Taps {
  // The first input pixel read by each output pixel.
  std::vector<std::int32_t> first;
  std::vector<std::int32_t> count;
  // One block of `stride` weights per output pixel, of which the first `count` are used.
  std::vector<float> weights;
  std::int32_t stride = 0;
};

Taps taps(std::uint32_t in, std::uint32_t out, Filter filter) {
  Taps t;
  // Input pixels per output pixel. Shrinking 400 pixels to 100 gives 4, so the Catmull-Rom support
  // becomes 8 and the stride 17.
  const float ratio = static_cast<float>(in) / static_cast<float>(out);
  const float widen = std::max(ratio, 1.0f);
  const auto kernel = filter == Filter::Triangle ? triangle : catmull_rom;
  const float support = (filter == Filter::Triangle ? 1.0f : 2.0f) * widen;
  t.stride = static_cast<std::int32_t>(std::ceil(support)) * 2 + 1;
  t.first.resize(out);
  t.count.resize(out);
  t.weights.assign(std::size_t(out) * t.stride, 0);
  for (std::uint32_t o = 0; o < out; ++o) {
    // Pixel centres lie at half positions: at ratio 4, output pixel 0 is centred at 2, midway
    // between the centres of input pixels 1 and 2.
    const float centre = (static_cast<float>(o) + 0.5f) * ratio;
    const std::int32_t lo = std::max(0, static_cast<std::int32_t>(std::floor(centre - support)));
    const std::int32_t hi =
        std::min(static_cast<std::int32_t>(in) - 1, static_cast<std::int32_t>(std::ceil(centre + support)));
    float sum = 0;
    // Rounding both ends outwards can span one pixel more than the stride, but that pixel lies
    // beyond the support and weighs nothing. A centre of 10.5 with support 2 spans pixels 8 to 13;
    // pixel 13, dropped by the cap, has its centre 3 away.
    const std::int32_t n = std::min(hi - lo + 1, t.stride);
    for (std::int32_t k = 0; k < n; ++k) {
      const float w = kernel((static_cast<float>(lo + k) + 0.5f - centre) / widen);
      t.weights[std::size_t(o) * t.stride + k] = w;
      sum += w;
    }
    // Dividing by the sum makes the weights add up to 1, so lines cut short at the picture's edge
    // do not come out darker.
    if (sum != 0)
      for (std::int32_t k = 0; k < n; ++k) t.weights[std::size_t(o) * t.stride + k] /= sum;
    t.first[o] = lo;
    t.count[o] = n;
  }
  return t;
}

}  // namespace

// Filters rows horizontally into a ring, then blends the ring's rows vertically for each output
// row. `rgba` has to hold w * h * 4 bytes. Equal sizes give a plain copy; otherwise a zero side
// gives a zero-filled result of the new size.
std::vector<std::uint8_t> resize(std::span<const std::uint8_t> rgba, std::uint32_t w, std::uint32_t h, std::uint32_t nw,
                                 std::uint32_t nh, Filter filter) {
  if (w == nw && h == nh) return {rgba.begin(), rgba.end()};
  std::vector<std::uint8_t> out(std::size_t(nw) * nh * 4);
  if (w == 0 || h == 0 || nw == 0 || nh == 0) return out;
  const Taps tx = taps(w, nw, filter), ty = taps(h, nh, filter);
  // Input rows filtered horizontally are kept only while an output row still
  // reads them: a ring of as many rows as the vertical filter spans, instead
  // of a float copy of the whole picture (which for a board picture weighed
  // several times the picture itself). Premultiplied so that transparent
  // pixels lend no colour.
  const std::size_t ring = static_cast<std::size_t>(ty.stride);
  // Input row y lives in slot y % ring. An output row reads at most `stride` consecutive input
  // rows, so no two of them share a slot.
  std::vector<float> rows(ring * nw * 4);
  std::int64_t next = 0;  // the next input row to filter
  const auto filter_row = [&](std::uint32_t y) {
    const std::uint8_t* row = rgba.data() + std::size_t(y) * w * 4;
    float* dst = &rows[(y % ring) * nw * 4];
    for (std::uint32_t x = 0; x < nw; ++x) {
      float acc[4] = {0, 0, 0, 0};
      const float* wt = &tx.weights[std::size_t(x) * tx.stride];
      for (std::int32_t k = 0; k < tx.count[x]; ++k) {
        const std::uint8_t* p = row + std::size_t(tx.first[x] + k) * 4;
        const float a = p[3] / 255.0f;
        acc[0] += wt[k] * p[0] * a;
        acc[1] += wt[k] * p[1] * a;
        acc[2] += wt[k] * p[2] * a;
        acc[3] += wt[k] * p[3];
      }
      std::copy(acc, acc + 4, dst + std::size_t(x) * 4);
    }
  };
  for (std::uint32_t y = 0; y < nh; ++y) {
    const std::int64_t first = ty.first[y], last = first + ty.count[y];
    // `first` and `last` never decrease from one output row to the next, so rows filtered earlier
    // are still in the ring when needed again, and input rows that no output row reads are
    // skipped.
    for (next = std::max(next, first); next < last; ++next) filter_row(static_cast<std::uint32_t>(next));
    const float* wt = &ty.weights[std::size_t(y) * ty.stride];
    for (std::uint32_t x = 0; x < nw; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (std::int32_t k = 0; k < ty.count[y]; ++k) {
        const float* p = &rows[((std::size_t(first + k) % ring) * nw + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += wt[k] * p[c];
      }
      std::uint8_t* o = &out[(std::size_t(y) * nw + x) * 4];
      // Negative weights can take alpha below 0 or above 255, so it is clamped before the colours
      // are divided by it; where it ends at 0 the colour is set to black.
      const float a = std::clamp(acc[3], 0.0f, 255.0f);
      const float unpremul = a > 0 ? 255.0f / a : 0;
      for (int c = 0; c < 3; ++c) o[c] = clamp_byte(std::round(acc[c] * unpremul));
      o[3] = clamp_byte(std::round(a));
    }
  }
  return out;
}

// Tries the formats in turn and keeps the first that decodes, or gives nullopt when none does. The
// scale looks at the width alone: 1920 pixels over a board width of 3840 give 0.5.
std::optional<Picture> decode_unscaled(std::span<const std::uint8_t> bytes, float board_width) {
  // The format comes from the content; the toolkit's decoder sniffs it.
  for (const char* format : {"jpg", "png", "webp", "gif"}) {
    if (auto rgba = ui::decode_image(bytes, format)) {
      Picture p;
      p.width = rgba->width;
      p.height = rgba->height;
      p.rgba = std::move(rgba->pixels);
      p.scale = static_cast<float>(p.width) / board_width;
      return p;
    }
  }
  return std::nullopt;
}

std::optional<Picture> fit_to_board(Picture picture, float scale, Filter filter) {
  const std::uint32_t nw = saturate_u32(std::round(cut::board_width * scale));
  const std::uint32_t nh = saturate_u32(std::round(cut::board_height * scale));
  if (nw == 0 || nh == 0 || picture.width == 0 || picture.height == 0) return std::nullopt;
  if (picture.width != nw || picture.height != nh)
    picture.rgba = resize(picture.rgba, picture.width, picture.height, nw, nh, filter);
  picture.width = nw;
  picture.height = nh;
  picture.scale = scale;
  return picture;
}

std::optional<Picture> decode_picture(std::span<const std::uint8_t> bytes, float scale) {
  auto p = decode_unscaled(bytes);
  if (!p) return std::nullopt;
  // The scale found while decoding is replaced by the requested one.
  return fit_to_board(std::move(*p), scale);
}

// A file that cannot be opened gives nullopt, the same answer as bytes that do not decode.
std::optional<Picture> decode_picture(const std::filesystem::path& path, float scale) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode_picture(bytes, scale);
}

ui::ImageHandle premultiplied_handle(const ui::ImageHandle::Rgba& picture) {
  // The smaller of the stated size and the whole pixels present, so the loop stays inside the
  // buffer when it is short.
  const std::size_t n = std::min(std::size_t(picture.width) * picture.height, picture.pixels.size() / 4);
  std::vector<std::uint32_t> words(n);
  for (std::size_t i = 0; i < n; ++i) words[i] = premultiplied(&picture.pixels[i * 4]);
  return ui::ImageHandle::from_premultiplied(picture.width, picture.height, std::move(words));
}

// Takes the top left pixel of each 2 x 2 block, so an odd last column or row is dropped, and makes
// the result opaque whatever the source alpha.
ui::ImageHandle::Rgba peek_image(const Picture& picture) {
  ui::ImageHandle::Rgba out;
  out.width = picture.width / 2;
  out.height = picture.height / 2;
  out.pixels.resize(std::size_t(out.width) * out.height * 4);
  for (std::uint32_t y = 0; y < out.height; ++y)
    for (std::uint32_t x = 0; x < out.width; ++x) {
      const std::uint8_t* s = &picture.rgba[(std::size_t(2 * y) * picture.width + 2 * x) * 4];
      std::uint8_t* d = &out.pixels[(std::size_t(y) * out.width + x) * 4];
      const float R = s[0], G = s[1], B = s[2];
      const float l = B * 0.114f + (R * 0.299f + G * 0.587f);
      // Each channel keeps a quarter of its distance from the luma. Pure red has l = 76.2, so red
      // becomes 178.8 * 0.25 + 76.2 = 120.9, stored as 120, and green and blue become 57.
      for (int c = 0; c < 3; ++c) d[c] = clamp_byte((static_cast<float>(s[c]) - l) * 0.25f + l);
      d[3] = 255;
    }
  return out;
}

// Puts each cell into one path as its own closed contour. Points are scaled from board units to
// pixels before the origin, itself in pixels, is taken off. A cell outside the cut's grid makes
// the whole call fail, and an empty list of cells gives nullopt too.
std::optional<ui::canvas::Path> outline_path(const cut::Cut& cut, std::span<const Cell> cells, float scale,
                                             float origin_x, float origin_y) {
  ui::canvas::Path path;
  auto map = [&](cut::Point p) { return ui::Point{p.x * scale - origin_x, p.y * scale - origin_y}; };
  for (const Cell& cell : cells) {
    if (cell.row >= cut.rows || cell.col >= cut.cols) return std::nullopt;
    // The segments supply only control and end points, so the pen has to be set on the cell's top
    // left corner first.
    path.move_to(map({static_cast<float>(cell.col) * cut.cell_w, static_cast<float>(cell.row) * cut.cell_h}));
    for (const cut::Segment& s : cut::cell_path(cut, cell.row, cell.col)) {
      if (const auto* l = std::get_if<cut::Line>(&s))
        path.line_to(map(l->end));
      else {
        const auto& c = std::get<cut::Cubic>(s);
        path.bezier_to(map(c.c1), map(c.c2), map(c.end));
      }
    }
    path.close();
  }
  if (path.empty()) return std::nullopt;
  return path;
}

// Lets the canvas rasterise the path and keeps the alpha channel alone, 255 becoming 1; nullopt
// when the canvas returns no picture.
std::optional<std::vector<float>> coverage_mask(const ui::canvas::Path& path, std::uint32_t width,
                                                std::uint32_t height) {
  auto raster = ui::canvas::render_picture(
      width, height, [&](ui::canvas::Frame& f) { f.fill(path, ui::canvas::Fill(ui::Color::white())); },
      ui::canvas::Alpha::Straight);
  if (!raster) return std::nullopt;
  std::vector<float> mask(std::size_t(width) * height);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<float>(raster->rgba[i * 4 + 3]) / 255.0f;
  return mask;
}

// Works in a box of W x H pixels around the cells: first the mask, then the shaded image, its
// trimmed copy, and a blurred quarter-size mask as the shadow. Results are turned back into board
// units by dividing by the scale, which therefore has to be above zero. nullopt means no cells, or
// a failed outline or mask.
std::optional<PieceBitmap> render_piece(const Picture& picture, const cut::Cut& cut, std::span<const Cell> cells) {
  if (cells.empty()) return std::nullopt;
  const float s = picture.scale;
  const float m = std::max(cut.cell_w, cut.cell_h);
  // Room for what sticks out past the cells, 46 units for a cell of 100 x 100. The shadow is
  // blurred inside the same box, so this also bounds its spread.
  const float margin = m * 0.06f + (m * 0.38f + 2);
  std::uint16_t r0 = UINT16_MAX, c0 = UINT16_MAX, r1 = 0, c1 = 0;
  for (const Cell& c : cells) {
    r0 = std::min(r0, c.row), c0 = std::min(c0, c.col);
    r1 = std::max(r1, c.row), c1 = std::max(c1, c.col);
  }
  const std::int32_t x0 = saturate_i32(std::floor((static_cast<float>(c0) * cut.cell_w - margin) * s));
  const std::int32_t y0 = saturate_i32(std::floor((static_cast<float>(r0) * cut.cell_h - margin) * s));
  const std::int32_t x1 = saturate_i32(std::ceil((static_cast<float>(c1 + 1) * cut.cell_w + margin) * s));
  const std::int32_t y1 = saturate_i32(std::ceil((cut.cell_h * static_cast<float>(r1 + 1) + margin) * s));
  // Subtracted in 64 bits, because two saturated ends can lie further apart than 32 bits hold.
  const std::uint32_t W = static_cast<std::uint32_t>(std::max<std::int64_t>(std::int64_t(x1) - x0, 1));
  const std::uint32_t H = static_cast<std::uint32_t>(std::max<std::int64_t>(std::int64_t(y1) - y0, 1));
  auto path = outline_path(cut, cells, s, static_cast<float>(x0), static_cast<float>(y0));
  if (!path) return std::nullopt;
  auto mask = coverage_mask(*path, W, H);
  if (!mask) return std::nullopt;
  // Bevel width in pixels: a cell 200 units wide at scale 1 gives round(3.6) = 4. At 0 each pixel
  // would be compared with itself and the rim would vanish, hence the minimum of 1.
  const std::int32_t b = std::max<std::int32_t>(static_cast<std::int32_t>(std::round(cut.cell_w * s * 0.018f)), 1);

  std::vector<std::uint8_t> image(std::size_t(W) * H * 4, 0);
  const auto cover = [&](std::int64_t x, std::int64_t y) { return (*mask)[std::size_t(y) * W + std::size_t(x)]; };
  for (std::uint32_t y = 0; y < H; ++y)
    for (std::uint32_t x = 0; x < W; ++x) {
      const float M = cover(x, y);
      if (M <= 0) continue;
      // The picture pixel under this mask pixel. The margin can reach past the picture's edge,
      // where the colour stays black.
      const std::int64_t px = std::int64_t(x0) + x, py = std::int64_t(y0) + y;
      float rgb[3] = {0, 0, 0};
      if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) {
        const std::uint8_t* src = &picture.rgba[(std::size_t(py) * picture.width + std::size_t(px)) * 4];
        rgb[0] = src[0], rgb[1] = src[1], rgb[2] = src[2];
      }
      const std::int64_t ux = std::int64_t(x) - b, uy = std::int64_t(y) - b;
      const std::int64_t dx = std::int64_t(x) + b, dy = std::int64_t(y) + b;
      // U is the coverage b pixels up and to the left, D the coverage b pixels down and to the
      // right, both 0 outside the box. Where U is below M the pixel is on the upper left rim and
      // gets lighter; where D is below M it is on the lower right rim and gets darker.
      const float U = ux >= 0 && uy >= 0 ? cover(ux, uy) : 0;
      const float D = dx < W && dy < H ? cover(dx, dy) : 0;
      const float light = std::max(M - U, 0.0f);
      const float shade = std::max(M - D, 0.0f) * -0.45f + 1;
      std::uint8_t* o = &image[(std::size_t(y) * W + x) * 4];
      // Full light lifts a channel of 100 to 155 * 0.36 + 100 = 155.8, stored as 156; full shade
      // alone lowers it to 55.
      for (int c = 0; c < 3; ++c) o[c] = clamp_byte(std::round(((255 - rgb[c]) * 0.36f * light + rgb[c]) * shade));
      o[3] = clamp_byte(std::round(M * 255));
    }

  // The outline's bounds: pixels beyond them are transparent and not kept.
  std::uint32_t bx0 = W, by0 = H, bx1 = 0, by1 = 0;
  for (std::uint32_t y = 0; y < H; ++y)
    for (std::uint32_t x = 0; x < W; ++x)
      if (cover(x, y) > 0) bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x + 1), by1 = y + 1;
  // With no covered pixel the bounds are still inverted; one transparent pixel is kept so that the
  // image has a size.
  if (bx0 >= bx1 || by0 >= by1) bx0 = by0 = 0, bx1 = by1 = 1;
  const std::uint32_t Wp = bx1 - bx0, Hp = by1 - by0;
  // Handed over premultiplied, so the renderer draws these pixels and keeps no copy.
  std::vector<std::uint32_t> kept(std::size_t(Wp) * Hp);
  for (std::uint32_t y = 0; y < Hp; ++y)
    for (std::uint32_t x = 0; x < Wp; ++x)
      kept[std::size_t(y) * Wp + x] = premultiplied(&image[(std::size_t(by0 + y) * W + bx0 + x) * 4]);
  image = {};

  // Rounded up so that a partial block at the right or bottom gets a cell of its own: W = 101
  // gives 26.
  const std::uint32_t Wq = (W + 3) / 4, Hq = (H + 3) / 4;
  std::vector<float> q(std::size_t(Wq) * Hq, 0);
  // Each of a block's 16 pixels adds a sixteenth, so the sum is the block's mean coverage, with
  // pixels beyond the box counted as empty.
  for (std::uint32_t y = 0; y < H; ++y)
    for (std::uint32_t x = 0; x < W; ++x) q[std::size_t(y / 4) * Wq + x / 4] += cover(x, y) * 0.0625f;
  // Blur radius in quarter-size pixels, hence the 0.25: a cell 200 units wide at scale 1 gives
  // round(1.75) = 2.
  const std::int32_t r =
      std::max<std::int32_t>(static_cast<std::int32_t>(std::round(cut.cell_w * s * 0.035f * 0.25f)), 1);
  std::vector<float> line;
  // Box blur with a running sum. The line is copied first because `at` overwrites it in place
  // while later steps still subtract the old values. Dividing by the full 2r + 1 at the ends too
  // treats everything outside as 0, so the shadow fades out there.
  auto blur = [&](std::size_t n, auto at) {
    line.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) line[i] = at(i);
    float sum = 0;
    for (std::int64_t k = -r; k <= r; ++k)
      if (k >= 0 && std::size_t(k) < n) sum += line[std::size_t(k)];
    const float div = static_cast<float>(2 * r + 1);
    for (std::size_t i = 0; i < n; ++i) {
      at(i) = sum / div;
      const std::int64_t out = std::int64_t(i) - r, in = std::int64_t(i) + r + 1;
      if (out >= 0) sum -= line[std::size_t(out)];
      if (in < std::int64_t(n)) sum += line[std::size_t(in)];
    }
  };
  // Repeated box blurs come close to a Gaussian, at a cost that does not grow with the radius.
  for (int pass = 0; pass < 3; ++pass) {
    for (std::uint32_t y = 0; y < Hq; ++y)
      blur(Wq, [&](std::size_t i) -> float& { return q[std::size_t(y) * Wq + i]; });
    for (std::uint32_t x = 0; x < Wq; ++x) blur(Hq, [&](std::size_t i) -> float& { return q[i * Wq + x]; });
  }
  std::vector<std::uint32_t> shadow(std::size_t(Wq) * Hq, 0);  // black: only the alpha word is set
  for (std::size_t i = 0; i < q.size(); ++i) shadow[i] = std::uint32_t(clamp_byte(std::round(q[i] * 255))) << 24;

  PieceBitmap out;
  out.piece = ui::ImageHandle::from_premultiplied(Wp, Hp, std::move(kept));
  out.shadow = ui::ImageHandle::from_premultiplied(Wq, Hq, std::move(shadow));
  out.shadow_w = Wq;
  out.shadow_h = Hq;
  // The full box, margin included, is where the shadow is drawn; the piece_ fields give the
  // trimmed part inside it, which piece_place maps to the canvas.
  out.x = static_cast<float>(x0) / s;
  out.y = static_cast<float>(y0) / s;
  out.width = static_cast<float>(W) / s;
  out.height = static_cast<float>(H) / s;
  out.piece_x = static_cast<float>(std::int64_t(x0) + bx0) / s;
  out.piece_y = static_cast<float>(std::int64_t(y0) + by0) / s;
  out.piece_w = static_cast<float>(Wp) / s;
  out.piece_h = static_cast<float>(Hp) / s;
  return out;
}

// Stretches the trimmed part's offset and size as `at` stretches the box. If the piece starts 10
// units into a box 100 wide that is drawn 200 wide, it starts 20 in. A box without a size returns
// `at`, which avoids dividing by zero.
ui::Rect piece_place(const PieceBitmap& bitmap, const ui::Rect& at) {
  if (!(bitmap.width > 0) || !(bitmap.height > 0)) return at;
  const float kx = at.width / bitmap.width, ky = at.height / bitmap.height;
  return {at.x + (bitmap.piece_x - bitmap.x) * kx, at.y + (bitmap.piece_y - bitmap.y) * ky, bitmap.piece_w * kx,
          bitmap.piece_h * ky};
}

// The accumulated colour is straight and already runs to 255, while alpha runs from 0 to 1, so
// only alpha is scaled.
std::vector<std::uint8_t> layout_to_rgba(const Accumulators& acc) {
  std::vector<std::uint8_t> out(acc.alpha.size() * 4);
  for (std::size_t i = 0; i < acc.alpha.size(); ++i) {
    for (int c = 0; c < 3; ++c) out[i * 4 + c] = clamp_byte(acc.colour[i * 3 + c]);
    out[i * 4 + 3] = clamp_byte(std::round(acc.alpha[i] * 255));
  }
  return out;
}

// Paints the groups in list order, so later ones cover earlier ones, each through a mask no larger
// than its part of the picture. One failed outline or mask gives up the whole layout, while empty
// groups and groups off the picture are skipped.
std::optional<ui::ImageHandle::Rgba> render_layout(const Picture& picture, const cut::Cut& cut,
                                                   const std::vector<Group>& groups) {
  const std::uint32_t Q = picture.width, R = picture.height;
  const float s = picture.scale;
  Accumulators acc;
  acc.colour.assign(std::size_t(Q) * R * 3, 0);
  acc.alpha.assign(std::size_t(Q) * R, 0);
  const float margin = std::max(cut.cell_w, cut.cell_h) * 0.38f + 2;
  for (const Group& g : groups) {
    if (g.cells.empty()) continue;
    std::uint16_t r0 = UINT16_MAX, c0 = UINT16_MAX, r1 = 0, c1 = 0;
    for (const Cell& c : g.cells) {
      r0 = std::min(r0, c.row), c0 = std::min(c0, c.col);
      r1 = std::max(r1, c.row), c1 = std::max(c1, c.col);
    }
    const float ox = g.off[0], oy = g.off[1];
    // Clipped while still in floats, so that a group far off the picture ends as an empty window
    // and is skipped before the integer casts. A NaN offset fails the same test.
    const float fx0 = std::max(std::floor(((static_cast<float>(c0) * cut.cell_w - margin) + ox) * s), 0.0f);
    const float fy0 = std::max(std::floor(((static_cast<float>(r0) * cut.cell_h - margin) + oy) * s), 0.0f);
    const float fx1 =
        std::min(std::ceil(((static_cast<float>(c1 + 1) * cut.cell_w + margin) + ox) * s), static_cast<float>(Q));
    const float fy1 =
        std::min(std::ceil(((static_cast<float>(r1 + 1) * cut.cell_h + margin) + oy) * s), static_cast<float>(R));
    if (!(fx0 < fx1) || !(fy0 < fy1)) continue;
    const std::uint32_t x0 = static_cast<std::uint32_t>(fx0), y0 = static_cast<std::uint32_t>(fy0);
    const std::uint32_t w = static_cast<std::uint32_t>(fx1) - x0, h = static_cast<std::uint32_t>(fy1) - y0;
    // Taking the offset out of the origin moves the outline from its home position to where the
    // group lies, relative to the window's corner.
    auto path = outline_path(cut, g.cells, s, fx0 - ox * s, fy0 - oy * s);
    if (!path) return std::nullopt;
    auto mask = coverage_mask(*path, w, h);
    if (!mask) return std::nullopt;
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        const float cov = (*mask)[std::size_t(y) * w + x];
        if (cov <= 0) continue;
        // Goes back from the group's position to the home position, where its colours are on the
        // picture: with an offset of 50 units at scale 2, pixel 300 reads pixel 200.
        const float sx = std::round(static_cast<float>(x0 + x) - ox * s);
        const float sy = std::round(static_cast<float>(y0 + y) - oy * s);
        if (sx < 0 || sy < 0 || sx >= static_cast<float>(Q) || sy >= static_cast<float>(R)) continue;
        const std::uint8_t* src = &picture.rgba[(std::size_t(sy) * Q + std::size_t(sx)) * 4];
        const std::size_t d = std::size_t(y0 + y) * Q + (x0 + x);
        const float a = acc.alpha[d];
        // The new coverage goes over what is there. With cov = 0.5 on an opaque pixel, n = 0.5 and
        // o = 1, an even mix; on an empty pixel n = 0 and the source colour is taken whole. As cov
        // is above 0 here, o is never 0.
        const float n = (1 - cov) * a;
        const float o = cov + n;
        for (int c = 0; c < 3; ++c) acc.colour[d * 3 + c] = (acc.colour[d * 3 + c] * n + src[c] * cov) / o;
        acc.alpha[d] = o;
      }
  }
  ui::ImageHandle::Rgba out;
  out.width = Q;
  out.height = R;
  out.pixels = layout_to_rgba(acc);
  return out;
}

// Draws the shadow first and the piece over it. `base` is the shadow opacity of a loose piece that
// is not held.
void draw_piece(ui::canvas::Frame& frame, const PieceBitmap& bitmap, const std::array<float, 2>& off,
                const PieceLook& look, const View& view, float base) {
  const float z = view.zoom;
  // The board point (cx, cy) falls in the middle of the canvas: at zoom 0.5 on a canvas 800 wide,
  // an edge 100 units right of cx lands at 450.
  const float x = ((off[0] + bitmap.x) - view.cx) * z + view.width * 0.5f;
  const float y = ((off[1] + bitmap.y) - view.cy) * z + view.height * 0.5f;
  const float w = bitmap.width * z, h = bitmap.height * z;
  if (x > view.width || y > view.height || x + w < 0 || y + h < 0) return;
  // These shifts are in canvas pixels and do not change with the zoom. `placed` is tested first,
  // so it wins over `held`.
  float dx = 2, dy = 3.5f, opacity = base;
  if (look.placed) {
    dx = 0.5f, dy = 1, opacity = base * 0.5f;
  } else if (look.held) {
    dx = 7, dy = 12, opacity = base * 1.1f;
  }
  ui::canvas::Image shadow;
  shadow.handle = bitmap.shadow;
  // The factor of 1.1 for a held piece can pass 1, so the opacity is capped.
  shadow.opacity = std::min(opacity, 1.0f);
  frame.draw_image(ui::Rect{x + dx, y + dy, w, h}, shadow);
  ui::canvas::Image piece;
  piece.handle = bitmap.piece;
  if (look.grown)
    frame.draw_image(piece_place(bitmap, ui::Rect{x - 0.015f * w, y - 0.015f * h, 1.03f * w, 1.03f * h}), piece);
  else
    frame.draw_image(piece_place(bitmap, ui::Rect{x, y, w, h}), piece);
}

}  // namespace jigsaw::pieces
