#pragma once
// Picture services for the application and the runtime: loading ahead of
// drawing, the "picture is ready" hook, and animated GIF frames. Qt-free.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/core/image.h"

namespace ui::images {

// Decodes the picture now (blocking; any thread) and keeps it in the cache.
// False when it cannot be decoded. The preload task of the runtime uses this.
bool preload(const ImageHandle& handle);
// While the token (or a copy of it) lives, the picture's decoded copy stays
// in the cache whatever its budget: pictures a page must show at once.
using Pin = std::shared_ptr<const ImageHandle>;
Pin pin(const ImageHandle& handle);
// Size in pixels, decoding the picture if needed (blocking).
std::optional<Size> decoded_size(const ImageHandle& handle);
// Called (on a worker thread) whenever a path picture finished decoding in
// the background, so the window can redraw.
void set_ready_notifier(std::function<void()> notify);
// Waits until no background decode is pending (tests and offscreen shots).
void wait_idle();
// Drops queued background decodes and waits for running ones: called when a
// window or test harness ends, before the program tears the readers down.
void settle();
// The straight-alpha RGBA pixels of a picture (blocking), e.g. to read an
// embedded mask.
std::optional<ImageHandle::Rgba> decode_rgba(const ImageHandle& handle);

// The frames of an animated picture, decoded once and shared.
struct Animation {
  struct Frame {
    ImageHandle image;
    std::chrono::milliseconds delay{100};
  };
  std::vector<Frame> frames;
  int loop_count = -1;  // -1: forever
  std::chrono::milliseconds total() const;
  // The frame shown `elapsed` after the animation started.
  const Frame* frame_at(std::chrono::nanoseconds elapsed) const;
  // When the frame after the one shown at `elapsed` is due (for redraws).
  std::chrono::nanoseconds next_change(std::chrono::nanoseconds elapsed) const;
};
using AnimationRef = std::shared_ptr<const Animation>;

// Blocking decoders meant for worker threads; nothing when the data is not a
// picture. A still picture gives one frame.
AnimationRef decode_animation(std::span<const std::uint8_t> bytes);
AnimationRef decode_animation_file(const std::filesystem::path& path);

}  // namespace ui::images
