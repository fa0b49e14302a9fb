#pragma once
// The stack size of the calling thread, as the system set it up.
#include <pthread.h>

#include <cstddef>

namespace test {

inline std::size_t own_stack_size() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

}  // namespace test
