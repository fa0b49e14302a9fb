// Runs the local service until interrupted, so the application can be started
// against it:  TARNWICK_API=<printed address> bash scripts/run.sh
//
//   fake-service [--tls CERT_OUT] [--fixtures DIR] [--media DIR] [--demo DIR]
//
// --fixtures DIR: every DIR/<name>.json is served as the feed <name>, every
//   DIR/articles/<slug>.json as the body of that article.
// --media DIR: every file under DIR is served at its relative path.
// --demo DIR: the demo catalog DIR/catalog.json (assets/fixtures) as the feed
//   "catalog", its media addresses moved onto this service, and every file
//   under DIR/media (the demo checklists) at "media/<relative path>", so the
//   catalog's products come with their checklists.
// --tls CERT_OUT: serve HTTPS with a fresh self-signed certificate, written to
//   CERT_OUT (PEM) for clients that are told to trust it.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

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
std::string on_this_service(std::string catalog, const std::string& origin) {
  const std::string site = "https://www.quillmoor.example/";
  for (std::size_t at = catalog.find(site); at != std::string::npos; at = catalog.find(site, at + origin.size()))
    catalog.replace(at, site.size(), origin);
  return catalog;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> cert_out, fixtures, media, demo;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--tls")
      cert_out = argv[i + 1];
    else if (a == "--fixtures")
      fixtures = argv[i + 1];
    else if (a == "--media")
      media = argv[i + 1];
    else if (a == "--demo")
      demo = argv[i + 1];
    else {
      std::cerr << "Unknown option " << a << ". Use --tls, --fixtures, --media or --demo.\n";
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
  std::signal(SIGINT, [](int) { stop = 1; });
  std::signal(SIGTERM, [](int) { stop = 1; });
  std::cout << "base address: " << service.base_url() << "\n"
            << "token: " << service.valid_token() << "\n"
            << std::flush;
  while (!stop) ::pause();
  return 0;
}
