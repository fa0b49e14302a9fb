/*
 * Keeps secrets in a map keyed by the pair of service and user, with one mutex taken for the whole
 * of each call, so threads may share a store. Reads hand out copies, which stay valid after the
 * entry is overwritten or erased.
 */
#pragma once
// The store in memory that tests install and that Linux falls back to.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace platform::detail {

class MemoryCredentials {
 public:
  std::optional<std::string> read(const std::string& service, const std::string& user) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find({service, user});
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }
  void write(const std::string& service, const std::string& user, const std::string& secret) {
    std::lock_guard lock(mutex_);
    // Adds the entry or replaces the secret already there.
    entries_[{service, user}] = secret;
  }
  bool erase(const std::string& service, const std::string& user) {
    std::lock_guard lock(mutex_);
    return entries_.erase({service, user}) > 0;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> entries_;
};

}  // namespace platform::detail
