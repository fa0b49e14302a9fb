#include "setup/installer.h"

#include <openssl/evp.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "text/utf8.h"

namespace setup {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct ZipClose {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

const char* const damaged = "The installer archive is damaged.";

}  // namespace

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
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
  std::filesystem::path path(std::u8string(archive_path.begin(), archive_path.end()));
  std::ifstream in(path, std::ios::binary);
  if (!in) return "Can't read the installer: " + std::string(std::strerror(errno ? errno : ENOENT));
  std::string bytes;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return "Can't read the installer: " + std::string(std::strerror(errno ? errno : EIO));
  if (sha256_hex(bytes) != lower_ascii(expected_sha256))
    return "The installer doesn't match the one published. Nothing was installed.";

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return damaged;
  std::unique_ptr<zip_t, ZipClose> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(source);
    return damaged;
  }
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME))
      continue;
    std::string name = entry_name_text(st.name);
    if (name.find_first_of("/\\") != std::string::npos) continue;
    std::string lower = lower_ascii(name);
    if (lower.size() <= 3 || !lower.ends_with(".exe")) continue;

    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
    if (!file) return damaged;
    std::vector<std::uint8_t> out;
    std::uint8_t buf[65536];
    for (;;) {
      zip_int64_t n = zip_fread(file.get(), buf, sizeof buf);
      if (n < 0) return damaged;
      if (n == 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return Installer{std::move(name), std::move(out)};
  }
  return "No installer in the archive.";
}

}  // namespace setup
