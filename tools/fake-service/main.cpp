// Runs the local service until interrupted, so the application can be started
// against it:  TARNWICK_API=<printed address> bash scripts/run.sh
//
//   fake-service [--tls CERT_OUT] [--fixtures DIR] [--media DIR] [--demo DIR]
//                [--account FILE] [--download PRODUCT/BUILD/VERSION=ARCHIVE]...
//                [--stall BYTES/MS]
//
// --fixtures DIR: every DIR/<name>.json is served as the feed <name>, every
//   DIR/articles/<slug>.json as the body of that article.
// --media DIR: every file under DIR is served at its relative path.
// --demo DIR: the demo catalog DIR/catalog.json (assets/fixtures) as the feed
//   "catalog", its media addresses moved onto this service, and every file
//   under DIR/media (the demo checklists and pictures) at
//   "media/<relative path>", so the catalog's products come with their
//   checklists and pictures. Its purchase addresses are moved onto this
//   service too: opening "checkout/<product>" there (as the browser does
//   after "Get it now!") adds the product to the account, so the next
//   account read finds it.
// --account FILE: the account (JSON of GET me) instead of the built-in one.
// --download PRODUCT/BUILD/VERSION=ARCHIVE: the archive the download link of
//   that build points to (may be given several times); the account must own
//   the product.
// --stall BYTES/MS: every download request (the first and each resumed one)
//   stops for MS milliseconds after BYTES bytes, so a download can be
//   watched, paused and resumed.
// --tls CERT_OUT: serve HTTPS with a fresh self-signed certificate, written to
//   CERT_OUT (PEM) for clients that are told to trust it.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "service.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

volatile std::sig_atomic_t stop = 0;

// The demo catalog names the maker's site; media addresses there are moved
// onto this service, whose origin ends in "/".
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string on_this_service(std::string catalog, const std::string& origin) {
  catalog = replace_all(std::move(catalog), "https://pay.quillmoor.example/", origin);
  return replace_all(std::move(catalog), "https://www.quillmoor.example/", origin);
}

// "vantor/fs2020/1.4.1=archive.zip"
struct DownloadOption {
  std::string product, build, version;
  fs::path archive;
};

std::optional<DownloadOption> read_download_option(const std::string& text) {
  const auto eq = text.find('=');
  const auto a = text.find('/');
  const auto b = a == std::string::npos ? a : text.find('/', a + 1);
  if (eq == std::string::npos || b == std::string::npos || b > eq) return std::nullopt;
  return DownloadOption{text.substr(0, a), text.substr(a + 1, b - a - 1), text.substr(b + 1, eq - b - 1),
                        text.substr(eq + 1)};
}

// The shop's checkout in miniature: the page answers at once and the
// product is the account's from then on.
void serve_checkout(local_service::Service& service) {
  service.server().handle_prefix("GET", "/checkout/", [&service](const local_service::Request& req) {
    const std::string product = req.path.substr(std::string("/checkout/").size());
    auto me = nlohmann::json::parse(service.me());
    bool owned = false;
    for (const auto& o : me["owned"]) owned = owned || (o.is_object() && o.value("slug", "") == product);
    if (!owned && !product.empty()) {
      me["owned"].push_back({{"slug", product}, {"bought_with", me.value("email", "")}});
      service.set_me(me.dump());
      std::cerr << "checkout: " << product << " is now owned\n";
    }
    local_service::Response r;
    r.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
    r.body = "<!doctype html><title>Thank you</title><p>Thank you! " + product +
             " is on your account. You can go back to the application now.</p>";
    return r;
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> cert_out, fixtures, media, demo, account;
  std::vector<DownloadOption> downloads;
  std::optional<std::pair<std::size_t, int>> stall;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--download") {
      auto option = read_download_option(argv[i + 1]);
      if (!option) {
        std::cerr << "--download wants PRODUCT/BUILD/VERSION=ARCHIVE, not " << argv[i + 1] << ".\n";
        return 2;
      }
      downloads.push_back(std::move(*option));
    } else if (a == "--stall") {
      std::size_t bytes = 0;
      int ms = 0;
      if (std::sscanf(argv[i + 1], "%zu/%d", &bytes, &ms) != 2) {
        std::cerr << "--stall wants BYTES/MS, not " << argv[i + 1] << ".\n";
        return 2;
      }
      stall = {bytes, ms};
    } else if (a == "--account")
      account = argv[i + 1];
    else if (a == "--tls")
      cert_out = argv[i + 1];
    else if (a == "--fixtures")
      fixtures = argv[i + 1];
    else if (a == "--media")
      media = argv[i + 1];
    else if (a == "--demo")
      demo = argv[i + 1];
    else {
      std::cerr << "Unknown option " << a
                << ". Use --tls, --fixtures, --media, --demo, --account, --download or --stall.\n";
      return 2;
    }
  }
  std::optional<local_service::TlsIdentity> identity;
  if (cert_out) {
    identity = local_service::make_self_signed_identity();
    std::ofstream(*cert_out) << identity->certificate_pem;
  }
  local_service::Service service(identity);
  std::error_code ec;
  if (fixtures) {
    for (const auto& e : fs::directory_iterator(*fixtures, ec))
      if (e.is_regular_file() && e.path().extension() == ".json")
        service.set_feed(e.path().stem().string(), read_file(e.path()));
    for (const auto& e : fs::directory_iterator(*fixtures / "articles", ec))
      if (e.is_regular_file() && e.path().extension() == ".json")
        service.set_feed("articles/" + e.path().stem().string(), read_file(e.path()));
  }
  if (media) {
    for (const auto& e : fs::recursive_directory_iterator(*media, ec))
      if (e.is_regular_file()) service.set_media(fs::relative(e.path(), *media).generic_string(), read_file(e.path()));
  }
  if (demo) {
    if (auto catalog = read_file(*demo / "catalog.json"); !catalog.empty())
      service.set_feed("catalog", on_this_service(std::move(catalog), service.media_url("")));
    for (const auto& e : fs::recursive_directory_iterator(*demo / "media", ec))
      if (e.is_regular_file())
        service.set_media("media/" + fs::relative(e.path(), *demo / "media").generic_string(), read_file(e.path()));
  }
  if (demo) serve_checkout(service);
  if (account) {
    const std::string text = read_file(*account);
    if (!nlohmann::json::accept(text)) {
      std::cerr << "The account file " << account->string() << " is not JSON.\n";
      return 2;
    }
    service.set_me(text);
  }
  for (const auto& d : downloads) {
    std::string bytes = read_file(d.archive);
    if (bytes.empty()) {
      std::cerr << "The archive " << d.archive.string() << " cannot be read.\n";
      return 2;
    }
    const std::string name = d.archive.filename().string();
    service.add_download(d.product, d.build, d.version, name, std::move(bytes));
    if (stall) {
      local_service::Fault f;
      f.stall_after_bytes = stall->first;
      f.stall = std::chrono::milliseconds(stall->second);
      service.server().fault("/files/" + name, f);
    }
  }
  std::signal(SIGINT, [](int) { stop = 1; });
  std::signal(SIGTERM, [](int) { stop = 1; });
  std::cout << "base address: " << service.base_url() << "\n"
            << "token: " << service.valid_token() << "\n"
            << std::flush;
  while (!stop) ::pause();
  return 0;
}
