#include "library/queue.h"

namespace library {

const QueueEntry* find_download(const std::vector<QueueEntry>& queue, Simulator sim, std::string_view slug) {
  for (const auto& entry : queue)
    if (entry.sim == sim && entry.slug == slug) return &entry;
  return nullptr;
}

}  // namespace library
