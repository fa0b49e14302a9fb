/*
 * Takes an installer out of a ZIP archive once the archive's SHA-256 matches the expected one.
 * extract_installer reads the file into memory, hashes that buffer and opens the ZIP from the same
 * buffer, so the bytes checked are the bytes unpacked even if the file changes on disk. Both
 * libcrypto and the ZIP library are reached through function tables that may be missing, so these
 * are asked for before use and their absence becomes a sentence for the user.
 */
#include "setup/installer.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/library.h"
#include "text/utf8.h"
#include "transfer/zip_library.h"

namespace setup {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Only called once an archive was opened, so the library is there.
struct ZipClose {
  // Discarding frees the archive without trying to write changes back.
  void operator()(zip_t* z) const { ziplib::library()->discard(z); }
};
struct ZipFileClose {
  void operator()(zip_file_t* f) const { ziplib::library()->fclose(f); }
};

// libcrypto, opened by the first digest: only installs need it.
struct Digests {
  decltype(&::EVP_Digest) digest = nullptr;
  decltype(&::EVP_sha256) sha256 = nullptr;
};
constexpr const char* crypto_library_file = "libcrypto.so.3";
std::once_flag digests_once;
Digests digests_table;
std::optional<std::string> digests_missing;

const Digests* digests() {
  // Runs once even with several threads calling. A failure is remembered too, so a library
  // installed later is found only after a restart, as the messages say.
  std::call_once(digests_once, [] {
    auto refused = platform::bind_library(crypto_library_file, [](platform::LibraryBinder& bind) {
      bind.bind(digests_table.digest, "EVP_Digest");
      bind.bind(digests_table.sha256, "EVP_sha256");
    });
    if (!refused) return;
    const std::string library =
        "Tarnwick can't check installers: its cryptography library " + std::string(crypto_library_file);
    // A library that opened but lacks a function needs replacing; one that didn't open needs
    // installing.
    digests_missing =
        refused->opened
            ? library + " has no " + refused->reason + ". Install a current libcrypto, then start Tarnwick again."
            : library + " can't be opened (" + refused->reason + "). Install libcrypto, then start Tarnwick again.";
  });
  return digests_missing ? nullptr : &digests_table;
}

const char* const damaged = "The installer archive is damaged.";

}  // namespace

std::optional<std::string> digest_library_missing() {
  digests();
  return digests_missing;
}

std::string sha256_hex(std::string_view bytes) {
  const Digests* d = digests();
  if (!d) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // EVP_Digest returns 0 on failure, which gives the same empty text as a missing library.
  if (!d->digest(bytes.data(), bytes.size(), digest, &len, d->sha256(), nullptr)) return {};
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // High half first: byte 0x3f becomes "3f".
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

std::string entry_name_text(std::string_view raw) {
  if (text::is_valid_utf8(raw)) return std::string(raw);
  return text::from_cp437(raw);
}

std::variant<Installer, std::string> extract_installer(std::string_view archive_path,
                                                       std::string_view expected_sha256) {
  // Going through char8_t makes the path read as UTF-8, whatever the platform's narrow encoding
  // is.
  std::filesystem::path path(std::u8string(archive_path.begin(), archive_path.end()));
  std::ifstream in(path, std::ios::binary);
  if (!in) return "Can't read the installer: " + std::string(std::strerror(errno ? errno : ENOENT));
  std::string bytes;
  // The last read usually comes up short and fails, so its byte count is checked as well: a
  // 70000-byte file arrives as 65536 and then 4464 bytes.
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return "Can't read the installer: " + std::string(std::strerror(errno ? errno : EIO));
  // Asked before comparing, because an empty digest would otherwise be reported as an archive that
  // doesn't match.
  if (auto missing = digest_library_missing()) return *missing;
  if (sha256_hex(bytes) != lower_ascii(expected_sha256))
    return "The installer doesn't match the one published. Nothing was installed.";

  const ziplib::Library* lib = ziplib::library();
  if (!lib) return ziplib::missing_library_text();
  const ziplib::Library& zl = *lib;
  zip_error_t error;
  zl.error_init(&error);
  // The 0 leaves the buffer owned by `bytes`, which must outlive the archive; being declared
  // earlier, it is destroyed later.
  zip_source_t* source = zl.source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return damaged;
  std::unique_ptr<zip_t, ZipClose> archive(zl.open_from_source(source, ZIP_RDONLY, &error));
  zl.error_fini(&error);
  if (!archive) {
    // A successful open hands the source to the archive. After a failed one it still belongs to
    // this function.
    zl.source_free(source);
    return damaged;
  }
  zip_int64_t count = zl.get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zl.stat_init(&st);
    // Raw names come back undecoded, leaving the choice of encoding to entry_name_text. Entries
    // without a name are passed over.
    if (zl.stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME))
      continue;
    std::string name = entry_name_text(st.name);
    // Either separator marks an entry inside a folder.
    if (name.find_first_of("/\\") != std::string::npos) continue;
    std::string lower = lower_ascii(name);
    if (lower.size() <= 3 || !lower.ends_with(".exe")) continue;

    // Declared after the archive, so it is closed before the archive is discarded.
    std::unique_ptr<zip_file_t, ZipFileClose> file(zl.fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
    if (!file) return damaged;
    std::vector<std::uint8_t> out;
    std::uint8_t buf[65536];
    for (;;) {
      zip_int64_t n = zl.fread(file.get(), buf, sizeof buf);
      // Besides read errors this covers a checksum mismatch, which libzip reports once the entry's
      // data has been read.
      if (n < 0) return damaged;
      if (n == 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return Installer{std::move(name), std::move(out)};
  }
  return "No installer in the archive.";
}

}  // namespace setup
