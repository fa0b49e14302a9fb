/*
 * Sets up a complete download-and-install environment for one test and takes it down again. The
 * constructor points environment variables at the running service and the scratch folder, signs in
 * an account that owns the add-on, and replaces the process list and the retry wait. A test then
 * publishes a version, starts a job and polls it to its outcome with finish(). The environment,
 * process list and retry wait belong to the whole process, so two of these fixtures must not be
 * alive together.
 */
#pragma once
// A transfer against the local service: the service on a loopback port, the
// environment that points the client, the token and the cache at it, and a
// scratch Community folder.
#include <openssl/evp.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "media/paths.h"
#include "platform/processes.h"
#include "service.h"
#include "transfer/download.h"
#include "transfer/fixtures.h"
#include "transfer/install.h"
#include "transfer/job.h"

namespace fixtures {

inline std::string sha256(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    // High half first: the byte 0xA7 gives "a7", and a whole digest 64 characters.
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

// Entries are stored uncompressed by default, so the file sizes a test picks carry over to the
// size of the download. The archive on disk is only a step on the way and is removed once read.
inline std::string zip_bytes(const Scratch& dir, const std::vector<ZipEntry>& entries, bool store = true) {
  fs::path p = dir / "made.zip";
  write_zip(p, entries, store);
  std::string b = read(p);
  fs::remove(p);
  return b;
}

constexpr const char* kTop = "quillmoor-aircraft-vantor";

class ServiceFixture {
 public:
  // Declared first because community and request are built from it. Members are destroyed in
  // reverse order, so the service is gone before its scratch folder is deleted.
  Scratch dir{"service"};
  local_service::Service service;
  fs::path community = dir / "Community";
  transfer::Request request{"vantor", "fs2020", {kTop}, community, std::nullopt, Simulator::fs2020};

  ServiceFixture() {
    fs::create_directories(community);
    setenv("TARNWICK_API", service.base_url().c_str(), 1);
    setenv("TARNWICK_TOKEN", service.valid_token().c_str(), 1);
    setenv("LOCALAPPDATA", (dir / "local").c_str(), 1);
    service.set_me(R"({"email":"pilot@example.com","owned":[{"slug":"vantor","bought_with":"pilot@example.com"}],
      "emails":[],"notices":false,"devices":[]})");
    platform::install_fake_processes(std::vector<std::string>{});
    // A global that shortens the waits between retries; the destructor sets 2000 again for later
    // tests.
    transfer::retry_wait_unit_ms = 50;
  }
  ~ServiceFixture() {
    unsetenv("TARNWICK_API");
    unsetenv("TARNWICK_TOKEN");
    unsetenv("LOCALAPPDATA");
    platform::install_fake_processes(std::nullopt);
    transfer::retry_wait_unit_ms = 2000;
  }

  // Publishes the add-on of `version`; its archive bytes are returned.
  std::string publish(const std::string& version, int files = 3, size_t file_size = 1000) {
    std::string bytes = zip_bytes(dir, addon_entries(kTop, version, files, file_size));
    service.add_download("vantor", "fs2020", version, file_name(version), bytes);
    return bytes;
  }
  static std::string file_name(const std::string& version) { return "vantor-" + version + ".zip"; }
  std::string file_path(const std::string& version) const { return "/files/" + file_name(version); }
  fs::path cache_folder() const { return *media::cache_dir() / "downloads" / "vantor-fs2020"; }

  // Runs a job to its end, calling `watch` on every poll.
  template <typename F>
  transfer::Outcome finish(transfer::Started& s, F&& watch, std::chrono::seconds limit = std::chrono::seconds(60)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      // The outcome is looked at before `watch`, so a job that has already ended is not watched
      // again.
      if (auto o = s.take_outcome()) return *o;
      watch(*s.job);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A job that hangs becomes a failed outcome instead of blocking the test run.
    return transfer::Failed{"test: the job did not end"};
  }
  transfer::Outcome finish(transfer::Started& s) {
    return finish(s, [](transfer::Job&) {});
  }
  std::vector<std::string> ranges() {
    std::vector<std::string> out;
    // One entry for each archive request, in the order recorded; "-" marks a request without a
    // Range header.
    for (const auto& r : service.server().requests())
      if (r.path.starts_with("/files/")) out.push_back(r.header("Range").value_or("-"));
    return out;
  }
};

}  // namespace fixtures
