#pragma once
// A screen's state held by the App without its definition: the App's header
// names the type only, so a change to one screen's state rebuilds the files
// that read it, not every file that holds an App. A box holds a value until
// it is moved from; it is built, moved and destroyed where the type is
// complete (the App's own members file), and reads as the value itself where
// a reference is taken.
#include <memory>
#include <utility>

template <class T>
class Boxed {
 public:
  Boxed() : value_(std::make_unique<T>()) {}
  Boxed(Boxed&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  Boxed& operator=(Boxed&& other) noexcept {
    // The moved-from box keeps a value of its own, so it stays usable.
    std::swap(value_, other.value_);
    return *this;
  }
  ~Boxed() = default;

  // A screen's state is replaced by assignment: `app.library = LibraryState{}`.
  Boxed& operator=(T value) {
    *value_ = std::move(value);
    return *this;
  }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }
  operator T&() { return *value_; }
  operator const T&() const { return *value_; }

 private:
  std::unique_ptr<T> value_;
};
