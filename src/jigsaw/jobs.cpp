/*
 * Prepares the pictures a board and the box list need: decoded, cut into pieces, blurred or
 * tinted. Board pictures and previews go through a Cut, while backdrops and cards are shrunk,
 * blurred and then tinted for the light or dark theme. Failures come back as empty results, and
 * batch functions still return an entry for each item. Pixel buffers are handed on by move, so
 * each step that reads one has to precede the step that takes it.
 */
#include "jigsaw/jobs.h"

#include <algorithm>
#include <cmath>

#include "jigsaw/list/list.h"
#include "jigsaw/sources.h"
#include "ui/render/image_codec.h"

namespace jigsaw::jobs {

std::optional<RenderedPieces> render_pieces(std::size_t box, std::shared_ptr<const cut::Cut> cut) {
  auto bytes = picture_bytes(box);
  if (!bytes) return std::nullopt;
  // Cuts of 500 or more cells get the full scale, smaller ones three quarters: 25 x 20 is already
  // full.
  const float scale = cut->cols * cut->rows >= 500 ? 1.0f : 0.75f;
  auto decoded = pieces::decode_unscaled(*bytes);
  if (!decoded) return std::nullopt;
  RenderedPieces out;
  // The original size is noted here because the fit below consumes the decoded picture.
  out.full_size = {static_cast<float>(decoded->width), static_cast<float>(decoded->height)};
  auto picture = pieces::fit_to_board(std::move(*decoded), scale);
  if (!picture) return std::nullopt;
  out.full = ui::ImageHandle::from_bytes(std::move(*bytes));
  out.peek = pieces::premultiplied_handle(pieces::peek_image(*picture));
  out.pieces.reserve(cut->cols * cut->rows);
  for (std::uint16_t r = 0; r < cut->rows; ++r)
    for (std::uint16_t c = 0; c < cut->cols; ++c) {
      const Cell cell{r, c};
      // One entry per cell, pushed without a check, so cell (r, c) stays at index r * cols + c.
      out.pieces.push_back(pieces::render_piece(*picture, *cut, std::span<const Cell>(&cell, 1)));
    }
  // The picture is given away last, since the peek image and the pieces are made from it.
  out.picture = std::make_shared<const pieces::Picture>(std::move(*picture));
  return out;
}

namespace {

// A separable Gaussian blur, edges clamped.
void gaussian_blur(std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h, float sigma) {
  // The kernel reaches three sigmas each way: sigma 2.5 gives r = 8 and 17 weights, sigma 7 gives
  // 21 and 43.
  const int r = static_cast<int>(std::ceil(sigma * 3));
  std::vector<float> k(std::size_t(2 * r + 1));
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[std::size_t(i + r)] = std::exp(-(i * i) / (2 * sigma * sigma));
  // Weights are scaled to sum to 1, so an evenly coloured area keeps its brightness.
  for (float& v : k) v /= sum;
  // The first pass writes floats, so values are rounded once, after the second pass, and rgba can
  // be overwritten while tmp is read.
  std::vector<float> tmp(rgba.size());
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        float a = 0;
        for (int i = -r; i <= r; ++i) {
          const int xx = std::clamp(int(x) + i, 0, int(w) - 1);
          a += k[std::size_t(i + r)] * rgba[(std::size_t(y) * w + xx) * 4 + c];
        }
        tmp[(std::size_t(y) * w + x) * 4 + c] = a;
      }
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        float a = 0;
        for (int i = -r; i <= r; ++i) {
          const int yy = std::clamp(int(y) + i, 0, int(h) - 1);
          a += k[std::size_t(i + r)] * tmp[(std::size_t(yy) * w + x) * 4 + c];
        }
        rgba[(std::size_t(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(std::clamp(std::round(a), 0.0f, 255.0f));
      }
}

}  // namespace

// Takes a fifth of the colour out toward the pixel's brightness, then mixes the result with the
// theme's target; alpha stays as it was. A grey of 100 becomes 24 + 193.8, rounded to 218, in
// light and 30 + 9.8, rounded to 40, in dark.
void tint_backdrop(std::span<std::uint8_t> rgba, bool dark) {
  const float k = dark ? 0.3f : 0.24f;
  const float target[3] = {dark ? 14.0f : 255.0f, dark ? 14.0f : 255.0f, dark ? 16.0f : 255.0f};
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // Brightness is read before the loop overwrites the channels it depends on.
    const float l = 0.299f * rgba[i] + 0.587f * rgba[i + 1] + 0.114f * rgba[i + 2];
    for (int c = 0; c < 3; ++c) {
      const float v = ((rgba[i + c] - l) * 0.8f + l) * k + (1 - k) * target[c];
      rgba[i + c] = static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f));
    }
  }
}

std::optional<ui::ImageHandle::Rgba> backdrop_picture(std::span<const std::uint8_t> bytes, bool dark) {
  auto decoded = pieces::decode_unscaled(bytes);
  if (!decoded) return std::nullopt;
  auto picture = pieces::fit_to_board(std::move(*decoded), 0.25f, pieces::Filter::Triangle);
  if (!picture) return std::nullopt;
  // Blurring after the shrink keeps the kernel small for the same visible softness.
  gaussian_blur(picture->rgba, picture->width, picture->height, 2.5f);
  tint_backdrop(picture->rgba, dark);
  return ui::ImageHandle::Rgba{picture->width, picture->height, std::move(picture->rgba)};
}

msg::ThumbsReady thumbnails(std::size_t count, bool dark) {
  msg::ThumbsReady out;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<ui::ImageHandle> thumb, card;
    if (auto source = thumb_of(i)) {
      // The card reads the source's bytes before its handle is moved out.
      card = card_picture(source->bytes, dark);
      thumb = std::move(source->handle);
    }
    out.thumbs.emplace_back(i, std::move(thumb));
    out.cards.emplace_back(i, std::move(card));
  }
  return out;
}

namespace {

std::optional<ui::ImageHandle> preview(const PreviewRequest& r) {
  // A preview never downloads: a thumbnail neither cached nor built in gives none.
  auto bytes = cached_thumb_bytes(r.box);
  if (!bytes) return std::nullopt;
  auto pic = pieces::decode_unscaled(*bytes);
  if (!pic) return std::nullopt;
  // Repeating the cut from the same size and seed gives the shapes the groups were cut with.
  const cut::Cut cut = cut::Cut::make(r.cols, r.rows, r.seed);
  auto layout = pieces::render_layout(*pic, cut, r.groups);
  if (!layout) return std::nullopt;
  return ui::ImageHandle::from_rgba(layout->width, layout->height, std::move(layout->pixels));
}

}  // namespace

msg::PreviewsReady previews(std::vector<PreviewRequest> requests) {
  msg::PreviewsReady out;
  for (PreviewRequest& r : requests) out.previews.emplace_back(r.box, preview(r));
  return out;
}

}  // namespace jigsaw::jobs

namespace jigsaw {

std::optional<std::pair<std::string, ui::ImageHandle>> load_picture(const std::string& slug, bool dark) {
  std::optional<std::size_t> index;
  {
    const auto boxes = list::boxes();
    const auto it = std::find_if(boxes.begin(), boxes.end(), [&](const JigsawBox& b) { return b.slug == slug; });
    if (it == boxes.end()) return std::nullopt;
    index = static_cast<std::size_t>(it - boxes.begin());
  }
  auto bytes = picture_bytes(*index);
  if (!bytes) return std::nullopt;
  auto picture = jobs::backdrop_picture(*bytes, dark);
  if (!picture) return std::nullopt;
  return std::pair{slug, ui::ImageHandle::from_rgba(picture->width, picture->height, std::move(picture->pixels))};
}

// Keeps 45% of the colour and 55% of the strength, then lifts each channel by the theme's offset.
// In light, white's red becomes 140.25 + 106.2 and is cut to 246, and black's becomes 106, so the
// card stays pale with little contrast. Fractions are dropped here, not rounded.
void tint_card(std::span<std::uint8_t> rgba, bool dark) {
  const float offset[3] = {dark ? 4.5f : 106.2f, dark ? 4.5f : 105.3f, dark ? 5.4f : 102.6f};
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const float l = 0.299f * rgba[i] + 0.587f * rgba[i + 1] + 0.114f * rgba[i + 2];
    for (int c = 0; c < 3; ++c) {
      const float v = ((rgba[i + c] - l) * 0.45f + l) * 0.55f + offset[c];
      rgba[i + c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
  }
}

std::optional<ui::ImageHandle> card_picture(std::span<const std::uint8_t> thumbnail, bool dark) {
  constexpr std::uint32_t W = 320, H = 180;
  auto decoded = pieces::decode_unscaled(thumbnail);
  if (!decoded) return std::nullopt;
  // Every thumbnail is stretched to 320 x 180, whatever its own proportions.
  auto pixels = pieces::resize(decoded->rgba, decoded->width, decoded->height, W, H, pieces::Filter::Triangle);
  // Frees the decoded picture before the blur allocates its buffer.
  decoded.reset();
  jobs::gaussian_blur(pixels, W, H, 7.0f);
  tint_card(pixels, dark);
  return ui::ImageHandle::from_rgba(W, H, std::move(pixels));
}

}  // namespace jigsaw
