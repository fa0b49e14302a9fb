#pragma once
// Work the window has asked for and waits on: background jobs whose answer a
// screen shows (marked with `awaited`) that have not been handed to the
// update yet, and pictures the view drew that are still decoding. A
// screenshot run holds its next step while any of it is out, so its shots
// show the work landed however slow the machine is.
#include <chrono>
#include <cstddef>
#include <memory>

namespace ui::runtime {

// Registers one awaited job from now; the job counts until the returned
// token is let go (on any thread).
std::shared_ptr<void> await_job();

// Awaited jobs still out that began after `since` (steady clock): an older
// one is taken as one that never answers.
std::size_t awaited_jobs(std::chrono::steady_clock::time_point since);

// Pictures queued for decoding or decoding now.
std::size_t decodes_in_flight();

}  // namespace ui::runtime
