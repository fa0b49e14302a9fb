#pragma once
// Work the window has asked for and waits on: background jobs whose answer a
// screen shows (marked with `awaited`) that have not been handed to the
// update yet, and pictures the view drew that are still decoding. A
// screenshot run holds its next step while any of it is out, so its shots
// show the work landed however slow the machine is.
//
// Only the work of a step counts: what a step's message set going, with the
// answers, the messages and the pictures that follow from it. A timer's answer
// starts over on the window's own clock (a slideshow's next slide, a
// rotation, a periodic check): what it sets going holds no step, or shots
// timed on the clock would be pushed past the moment they show.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui::runtime {

// The step (or the window's opening) that set a piece of work going; 0 for
// the window's own clock.
using Cause = std::uint64_t;

// Where a message comes from: the work of a cause, the window's own clock
// (cause 0), or a pace that changes nothing by itself (the frames, the
// window's events, a screenshot run's tick), which keeps the view's cause
// as it was.
struct Origin {
  Cause cause = 0;
  bool pace = false;
};

// A cause no work has had yet.
Cause next_cause();

// Registers one awaited job of `cause` from now; the job counts until the
// returned token is let go (on any thread). The window's own work (cause 0)
// is not registered: the token is empty.
std::shared_ptr<void> await_job(Cause cause);

// Awaited jobs still out that began after `since` (steady clock): an older
// one is taken as one that never answers.
std::size_t awaited_jobs(std::chrono::steady_clock::time_point since);

// Tells which cause the view drawn or laid out last stands for: the pictures
// it started decoding since the last call are that cause's work.
void note_decodes(Cause cause);

// Pictures a step's work started decoding that are queued or decoding now.
std::size_t decodes_in_flight();

}  // namespace ui::runtime
