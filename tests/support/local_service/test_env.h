/*
 * Temporary changes to process-wide state, each undone by a destructor. ScopedEnv reads the old
 * value before writing the new one and puts it back at the end, so scopes on the same name must
 * end in reverse order, as locals and members do. TempDir makes its folder on construction and
 * deletes it with its contents.
 */
#pragma once
// Test helpers: an environment variable set for one scope, and a fresh
// temporary folder removed afterwards.
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace local_service {

#ifdef _WIN32
// The C runtime keeps the process environment in step.
inline void set_env(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }
// The Windows runtime removes a variable when it is given an empty value.
inline void unset_env(const std::string& name) { _putenv_s(name.c_str(), ""); }
inline int process_id() { return _getpid(); }
#else
inline void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }
inline void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }
inline int process_id() { return ::getpid(); }
#endif

class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Copied at once, because a later change to the environment may invalidate the pointer. A
    // variable that was not set leaves old_ empty, and the destructor then unsets it again.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
      set_env(name_, *value);
    else
      unset_env(name_);
  }
  ~ScopedEnv() {
    if (old_)
      set_env(name_, *old_);
    else
      unset_env(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("tarnwick-test-" + std::to_string(process_id()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error_code form keeps the destructor from throwing; a folder that can't be deleted stays
    // behind silently.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace local_service
