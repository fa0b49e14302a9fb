// Add-on archives as the ZIP writers people use make them, written at test
// time from one folder: each must install byte for byte, and damaged copies
// of each must be refused without touching the installed add-on. The writers
// are installed by scripts/install-deps.sh; a missing one fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>

#include "platform/processes.h"
#include "transfer/archive.h"
#include "transfer/fixtures.h"
#include "transfer/install.h"
#include "transfer/zip_layout.h"
#include "zip_edit.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;

// Goes into the shell commands unquoted, so it must stay free of spaces and shell characters.
constexpr const char* kTop = "quillmoor-aircraft-vantor";
const std::string kUnicodeFolder = "Ünïcödé";
const std::string kUnicodeFile = "naïve – ✈.txt";

// Writes an archive of the folder `top` inside `src` to `out`, stored or
// deflated. Every command runs in a UTF-8 locale so names are read as such.
struct Writer {
  // One archiver and the shell command that runs it. The command is a plain function pointer, so
  // the lambdas in the table cannot capture; all they need comes in as arguments.
  const char* name;
  std::vector<const char*> tools;  // the first one found is used
  std::string (*command)(const std::string& tool, const std::string& src, const std::string& out, bool store);
};

// Single quotes keep the shell from expanding anything inside, provided that s holds no single
// quote itself.
std::string quote(const std::string& s) { return "'" + s + "'"; }
// Changing into src makes entry names start at the top folder rather than at the scratch path.
// Since the tool then runs from there, the output path has to be absolute.
std::string in_source(const std::string& src) { return "cd " + quote(src) + " && LC_ALL=C.UTF-8 "; }

// Python's zipfile on a file it cannot seek in writes every entry streamed,
// sizes in a data descriptor after the data. With `zip64`, the size limits
// are lowered so that small entries get the zip64 records a large add-on has.
const char* kPythonWriter = R"(import io, os, sys, zipfile
src, top, out, mode, zip64 = sys.argv[1:6]
if zip64 == "1":
    zipfile.ZIP64_LIMIT = 64
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
method = zipfile.ZIP_STORED if mode == "store" else zipfile.ZIP_DEFLATED
with open(out, "wb") as f, zipfile.ZipFile(Unseekable(f), "w", compression=method) as z:
    for folder, dirs, files in os.walk(os.path.join(src, top)):
        dirs.sort()
        rel = os.path.relpath(folder, src)
        z.writestr(zipfile.ZipInfo(rel + "/"), b"")
        for name in sorted(files):
            with open(os.path.join(folder, name), "rb") as data:
                with z.open(rel + "/" + name, "w", force_zip64=(zip64 == "1")) as entry:
                    entry.write(data.read())
)";

std::string python(const std::string& tool, const std::string& src, const std::string& out, bool store, bool zip64) {
  // The script goes beside the source folder, not in it, or it would be part of the tree being
  // compared.
  fs::path script = fs::path(src).parent_path() / "writer.py";
  fixtures::write(script, kPythonWriter);
  return "LC_ALL=C.UTF-8 " + tool + " " + quote(script.string()) + " " + quote(src) + " " + kTop + " " + quote(out) +
         (store ? " store" : " deflate") + (zip64 ? " 1" : " 0");
}

const Writer kWriters[] = {
    {"Info-ZIP zip",
     {"zip"},
     [](const std::string& tool, const std::string& src, const std::string& out, bool store) {
       // -0 stores and -6 deflates; -X leaves out extra file attributes.
       return in_source(src) + tool + " -q -r -X " + (store ? "-0 " : "-6 ") + quote(out) + " " + kTop;
     }},
    {"7-Zip",
     {"7zz", "7z"},
     [](const std::string& tool, const std::string& src, const std::string& out, bool store) {
       // -mcu=on makes 7-Zip mark non-ASCII names as UTF-8; the -b switches only silence its
       // output.
       return in_source(src) + tool + " a -tzip -mcu=on -bd -bso0 -bsp0 " + (store ? "-mx=0 " : "-mx=5 ") + quote(out) +
              " " + kTop;
     }},
    // To standard output: sizes in data descriptors, padded to whole blocks.
    {"libarchive bsdtar",
     {"bsdtar"},
     [](const std::string& tool, const std::string& src, const std::string& out, bool store) {
       return in_source(src) + tool + " --format zip " + (store ? "--options zip:compression=store " : "") + "-cf - " +
              kTop + " > " + quote(out);
     }},
    {"Python zipfile, streamed",
     {"python3"},
     [](const std::string& tool, const std::string& src, const std::string& out, bool store) {
       return python(tool, src, out, store, false);
     }},
    {"Python zipfile, streamed zip64",
     {"python3"},
     [](const std::string& tool, const std::string& src, const std::string& out, bool store) {
       return python(tool, src, out, store, true);
     }},
};

std::optional<std::string> find_tool(const Writer& w) {
  // The shell's exit status tells whether the tool is on the PATH, so with 7-Zip "7zz" is
  // preferred and "7z" is the fallback.
  for (const char* t : w.tools)
    if (std::system(("command -v " + std::string(t) + " >/dev/null 2>&1").c_str()) == 0) return std::string(t);
  return std::nullopt;
}

// Every folder and file below `root`, files with their bytes.
std::map<std::string, std::optional<std::string>> snapshot(const fs::path& root) {
  // Folders map to nullopt and files to their bytes, so an empty folder and an empty file compare
  // as different. Keys are relative to root with forward slashes, which lets two trees in
  // different places be compared with ==.
  std::map<std::string, std::optional<std::string>> out;
  // A root that is missing gives an empty map instead of an exception, so a failed install shows
  // up as a mismatch.
  if (!fs::is_directory(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = reinterpret_cast<const char*>(e.path().lexically_relative(root).generic_u8string().c_str());
    out[rel] = e.is_directory() ? std::nullopt : std::optional(fixtures::read(e.path()));
  }
  return out;
}

class ZipWriters : public ::testing::Test {
 protected:
  Scratch dir{"writers"};
  fs::path source = dir / "source";
  fs::path community = dir / "Community";
  fs::path cache = dir / "cache";
  // Built from community, which must therefore be declared above it.
  transfer::Request request{"vantor", "fs2020", {kTop}, community, std::nullopt, Simulator::fs2020};

  // Builds a source tree that covers the cases where archivers differ: an empty file, an empty
  // folder, compressible text, incompressible data and non-ASCII names.
  void SetUp() override {
    platform::install_fake_processes(std::vector<std::string>{});
    fs::create_directories(community);
    const fs::path top = source / kTop;
    fixtures::write(top / "manifest.json", fixtures::manifest("1.0.0"));
    fixtures::write(top / "layout.json", "{\"content\":[{\"path\":\"SimObjects/a.cfg\"}]}");
    fixtures::write(top / "empty.txt", "");
    // The phrase is 39 bytes long, so the loop stops after 7693 rounds at 300027 bytes, text that
    // deflates very well.
    std::string words;
    while (words.size() < 300000) words += "flaps one, gear down, cleared to land; ";
    fixtures::write(top / "SimObjects" / "checklist.txt", words);
    // The fixed seed gives the same bytes on every run. Random bytes hardly shrink, so this entry
    // stays large in deflated archives too, leaving plenty of data for the damage cases to hit.
    std::mt19937 rng(16);
    std::string noise(200000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    fixtures::write(top / "SimObjects" / "texture" / "noise.bin", noise);
    fixtures::write(top / text_path(kUnicodeFolder) / text_path(kUnicodeFile), "ünïcödé\n");
    fs::create_directories(top / "effects");  // an empty folder
  }
  void TearDown() override { platform::install_fake_processes(std::nullopt); }

  // Going through u8string has the bytes read as UTF-8 whatever the platform's narrow encoding is.
  static fs::path text_path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

  // The archive `w` writes of the source folder, in the download cache.
  fs::path archive_by(const Writer& w, bool store) {
    // On failure this records a test failure and returns an empty path; callers skip that writer
    // and go on with the rest.
    auto tool = find_tool(w);
    if (!tool) {
      ADD_FAILURE() << w.name << " is not installed: scripts/install-deps.sh installs it";
      return {};
    }
    fs::path out = cache / (std::string(store ? "stored-" : "deflated-") + tool->c_str() + ".zip");
    fs::create_directories(cache);
    // zip and 7-Zip update an archive that already exists, so an old one has to go first. The name
    // depends only on mode and tool, and both Python writers share stored-python3.zip.
    fs::remove(out);
    std::string cmd = w.command(*tool, source.string(), out.string(), store);
    // A zero exit status is not enough: the file must exist as well.
    if (std::system(cmd.c_str()) != 0 || !fs::exists(out)) {
      ADD_FAILURE() << w.name << " failed: " << cmd;
      return {};
    }
    return out;
  }

  // Only the add-on itself: no staging or backup folder beside it.
  std::vector<std::string> top_level() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(community)) out.push_back(e.path().filename().string());
    return out;
  }

  std::string install(const fs::path& archive) {
    transfer::Job job;
    return transfer::outcome_text(transfer::install_from_archive(request, job, {archive, {"1.0.0", "a.zip", 0, ""}}));
  }
};

TEST_F(ZipWriters, EveryWriterStoredOrDeflatedInstallsByteForByte) {
  const auto expected = snapshot(source / kTop);
  // Were these missing from the source, the comparison below would still hold and prove nothing
  // about Unicode names or empty folders.
  ASSERT_TRUE(expected.count(kUnicodeFolder + "/" + kUnicodeFile));
  ASSERT_TRUE(expected.count("effects"));
  for (const Writer& w : kWriters) {
    for (bool store : {true, false}) {
      SCOPED_TRACE(std::string(w.name) + (store ? ", stored" : ", deflated"));
      fs::path archive = archive_by(w, store);
      if (archive.empty()) continue;
      // Clears the previous writer's result, whose files could otherwise hide ones this archive
      // fails to deliver.
      fs::remove_all(community / kTop);
      EXPECT_EQ(install(archive), "Installed");
      EXPECT_EQ(snapshot(community / kTop), expected);
      EXPECT_EQ(top_level(), (std::vector<std::string>{kTop}));
    }
  }
}

// One way to damage an archive: a function of its bytes and its layout.
struct Damage {
  // The bytes are taken by value, so the intact original survives each edit. Layout offsets
  // describe that original and hold only until the size or order of the bytes changes.
  const char* what;
  std::string (*apply)(std::string bytes, const std::vector<transfer::archive::StoredEntry>& layout);
};

const transfer::archive::StoredEntry& entry_named(const std::vector<transfer::archive::StoredEntry>& layout,
                                                  const std::string& suffix) {
  // Returns a reference into layout, which must outlive it. The leading slash callers put in the
  // suffix ties the match to a whole file name.
  for (const auto& e : layout)
    if (e.name.ends_with(suffix)) return e;
  std::abort();
}

const Damage kDamages[] = {
    {"one flipped byte in an entry's data",
     [](std::string z, const auto& layout) {
       const auto& e = entry_named(layout, "/noise.bin");
       // Flips one bit halfway through the data: for 200000 stored bytes, the one at data +
       // 100000. All sizes and offsets stay true, so the damage lies in the content alone.
       z[e.data + e.stored / 2] ^= 0x20;
       return z;
     }},
    {"the tail cut off",
     [](std::string z, const auto&) {
       // Keeps the first two thirds, which loses the end record and the directory stored just
       // before it.
       z.resize(z.size() * 2 / 3);
       return z;
     }},
    {"the end record one byte short",
     [](std::string z, const auto&) {
       // An end record without a comment takes 22 bytes, so 21 cuts off its last one. Any padding
       // after the record goes too.
       z.resize(zip_edit::end_record(z) + 21);
       return z;
     }},
    {"a second entry over the same stored bytes",
     [](std::string z, const auto& layout) {
       const auto& e = entry_named(layout, "/noise.bin");
       return zip_edit::with_overlap(z, e.name, std::string(kTop) + "/SimObjects/texture/noise-again.bin");
     }},
};

TEST_F(ZipWriters, DamagedCopiesAreRefusedAndTheInstalledAddonStays) {
  // Every kind of damage must end in this same message, whichever check notices it.
  const std::string damaged = "Failed(\"" + std::string(transfer::archive::kDamaged) + "\")";
  for (const Writer& w : kWriters) {
    for (bool store : {true, false}) {
      fs::path archive = archive_by(w, store);
      if (archive.empty()) continue;
      // Kept in memory because each round overwrites the archive and the refusal then deletes it;
      // every damage starts from these bytes, never from an earlier damaged copy.
      const std::string good = fixtures::read(archive);
      auto layout = transfer::archive::read_layout(archive);
      ASSERT_TRUE(layout) << w.name;
      for (const Damage& d : kDamages) {
        SCOPED_TRACE(std::string(w.name) + (store ? ", stored: " : ", deflated: ") + d.what);
        // Each round starts with only version 0.9.0 in place. The archive holds 1.0.0, so even a
        // partial replacement would be noticed.
        fs::remove_all(community);
        fixtures::install_folder(community, kTop, "0.9.0");
        fixtures::write(archive, d.apply(good, *layout));
        EXPECT_EQ(install(archive), damaged);
        EXPECT_TRUE(fixtures::holds_addon(community, kTop, "0.9.0"));
        EXPECT_EQ(top_level(), (std::vector<std::string>{kTop}));
        EXPECT_FALSE(fs::exists(archive)) << "the damaged archive stays in the cache";
      }
    }
  }
}

}  // namespace
