/*
 * Gives tests a folder of their own and whole-file reads and writes in binary mode, so bytes and
 * line endings stay exact.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct TestFolder {
  std::filesystem::path path;
  // The process id keeps parallel runs apart; within one process, live folders need different
  // names.
  explicit TestFolder(const std::string& name) {
    path = std::filesystem::temp_directory_path() / ("tw-core-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TestFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// A file that can't be opened gives an empty string, the same as an empty file.
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void spit(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
