/*
 * Opens libcurl at run time, once per process, and hands out a table of its functions. The first
 * caller of library() waits for a hold to end, then binds and initialises the library, while other
 * callers block until that is done. The outcome is final: a failed opening isn't tried again, and
 * its sentence stays available. The hold has its own mutex and works only if it is set before that
 * first call.
 */
#include "api/curl_library.h"

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "platform/library.h"

namespace curl {

namespace {

std::mutex hold_mutex;
std::condition_variable hold_ended;
bool held = false;
std::chrono::steady_clock::time_point held_until;

// Written only inside the call_once, so threads that have passed through library() may read the
// table, the flag and the text without a lock.
std::once_flag once;
Library table;
bool loaded = false;
std::string missing_text;

void load() {
  auto opened = open_library_file(system_library_file);
  if (auto* why = std::get_if<std::string>(&opened)) {
    missing_text = std::move(*why);
    // Service requests only tell the screens that no network answered; the
    // reason is written here, once.
    std::fprintf(stderr, "%s\n", missing_text.c_str());
    return;
  }
  table = std::get<Library>(opened);
  // curl_global_init must come before other libcurl use; `loaded` is set after it, so the table
  // isn't handed out earlier.
  table.global_init(CURL_GLOBAL_DEFAULT);
#ifndef _WIN32
  // Exchanges run without signals (they run on many threads); a peer that
  // hangs up mid-write must end the exchange, not the program.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  loaded = true;
}

}  // namespace

std::variant<Library, std::string> open_library_file(const std::string& file) {
  Library out;
  auto refused = platform::bind_library(file, [&out](platform::LibraryBinder& bind) {
    bind.bind(out.global_init, "curl_global_init");
    bind.bind(out.easy_init, "curl_easy_init");
    bind.bind(out.easy_setopt, "curl_easy_setopt");
    bind.bind(out.easy_getinfo, "curl_easy_getinfo");
    bind.bind(out.easy_perform, "curl_easy_perform");
    bind.bind(out.easy_cleanup, "curl_easy_cleanup");
    bind.bind(out.easy_strerror, "curl_easy_strerror");
    bind.bind(out.slist_append, "curl_slist_append");
    bind.bind(out.slist_free_all, "curl_slist_free_all");
    bind.bind(out.share_init, "curl_share_init");
    bind.bind(out.share_setopt, "curl_share_setopt");
    bind.bind(out.share_cleanup, "curl_share_cleanup");
  });
  // The binder reports nothing on success. Otherwise `opened` tells a file that can't be opened
  // from one that lacks a function, and picks the sentence.
  if (!refused) return out;
  if (!refused->opened)
    return "Tarnwick can't reach the network: its network library " + file + " can't be opened (" + refused->reason +
           "). Install libcurl, then start Tarnwick again.";
  return "Tarnwick can't reach the network: its network library " + file + " has no " + refused->reason +
         ". Install a current libcurl, then start Tarnwick again.";
}

void hold_opening(std::chrono::milliseconds limit) {
  std::lock_guard lock(hold_mutex);
  held = true;
  held_until = std::chrono::steady_clock::now() + limit;
}

void wait_for_opening() {
  std::unique_lock lock(hold_mutex);
  // Without a hold the condition is true at once and the unset time doesn't matter. Past the limit
  // `held` stays true, but the time has gone by, so the wait still ends.
  hold_ended.wait_until(lock, held_until, [] { return !held; });
}

void release_opening() {
  {
    // Changed under the lock, so a thread between its check and its sleep can't miss the wake-up.
    std::lock_guard lock(hold_mutex);
    held = false;
  }
  hold_ended.notify_all();
}

// The wait sits inside the call_once, so threads arriving meanwhile are held back too.
const Library* library() {
  std::call_once(once, [] {
    wait_for_opening();
    load();
  });
  return loaded ? &table : nullptr;
}

// Calls library() first, since the text is filled in only by the attempt to open.
const std::string& missing_library_text() {
  library();
  return missing_text;
}

}  // namespace curl
