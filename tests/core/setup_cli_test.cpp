// The setup mode and the start-up, run against the built program.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

#include <chrono>
#include <thread>

#include "main/dates.h"
#include "setup/installer.h"
#include "test_folder.h"

// POSIX leaves it to the program to declare this variable; run_program reads the inherited
// environment through it.
extern char** environ;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A run that was stopped because its condition held also reports exited as false, and so does a
// program that could not be spawned. exited with code -1 means it was ended by a signal.
struct Outcome {
  bool exited = false;  // false: still running at the deadline (then killed)
  int code = -1;
};

// Runs the program with `args` and extra environment entries; waits until it
// ends, `until()` holds, or the deadline passes.
Outcome run_program(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    std::function<bool()> until = nullptr, std::chrono::milliseconds limit = 20s) {
  // The program's own path goes first, as argv[0].
  std::vector<std::string> argv_s = {TARNWICK_EXE};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of argv_s, which must not grow or change until the spawn is
  // done.
  for (auto& s : argv_s) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // Names are compared up to and including the equals sign, so TMPDIR= doesn't match a longer
    // name such as TMPDIR2=. An inherited entry that the caller replaces is left out; with two
    // entries of one name, which of them counts would be up to the reader.
    for (const auto& mine : env)
      if (entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1)) replaced = true;
    if (!replaced) env_s.push_back(entry);
  }
  env_s.insert(env_s.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& s : env_s) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns an error number directly, 0 for success. A failure gives the default
  // Outcome.
  if (posix_spawn(&pid, TARNWICK_EXE, nullptr, nullptr, argv.data(), envp.data()) != 0) return {};
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs. It comes before the condition, so a
    // child that has already ended is reported with its real code even if until() holds as well.
    if (waitpid(pid, &status, WNOHANG) == pid) return {true, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    if ((until && until()) || std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Blocks until the killed child is gone. This collects its exit state, and the program can
      // write no more files while the test reads them.
      waitpid(pid, &status, 0);
      return {false, -1};
    }
    std::this_thread::sleep_for(10ms);
  }
}

// Returns nothing because the ASSERT macros need a void function. A failed one leaves only
// make_zip; the caller goes on.
void make_zip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  // libzip doesn't copy these buffers and reads them at zip_close, so they have to live until
  // then. Each string is held by pointer so its characters stay put when the vector grows.
  std::vector<std::unique_ptr<std::string>> keep;
  for (const auto& [name, content] : entries) {
    keep.push_back(std::make_unique<std::string>(content));
    zip_source_t* s = zip_source_buffer(z, keep.back()->data(), keep.back()->size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// A folder for one run: APPDATA, TMPDIR and the archives live inside.
struct Sandbox : TestFolder {
  explicit Sandbox(const std::string& name) : TestFolder(name) {
    fs::create_directories(path / "appdata");
    // Made beforehand because TMPDIR points here; temp_empty then shows whether a run removed its
    // work folder.
    fs::create_directories(path / "temp");
  }
  // The offscreen platform lets Qt open its windows on a machine without a display.
  std::vector<std::string> env() const {
    return {"APPDATA=" + (path / "appdata").string(), "TMPDIR=" + (path / "temp").string(),
            "QT_QPA_PLATFORM=offscreen"};
  }
  fs::path prefs() const { return path / "appdata" / "Quillmoor" / "Tarnwick" / "prefs.json"; }
  // An installer archive whose program is a shell script; returns its SHA-256.
  std::string installer(const std::string& archive, const std::string& body) {
    // Logs the path it was started from and its arguments, split by a bar, then runs body, whose
    // exit code stands for the installer's result.
    std::string program = "#!/bin/sh\necho \"$0|$*\" >> '" + (path / "installer.log").string() + "'\n" + body + "\n";
    // The decoy is a second .exe in a subfolder, placed before the real one, so taking the first
    // program found would fail.
    make_zip(path / archive, {{"readme.txt", "hello"}, {"sub/decoy.exe", "x"}, {"Setup.exe", program}});
    // Taken from the finished archive on disk, the same bytes that the program has to check.
    return setup::sha256_hex(slurp(path / archive));
  }
  // The start-up has saved the settings with the running version.
  bool started() const { return slurp(prefs()).find("\"last_version\": \"1.2.0\"") != std::string::npos; }
  bool temp_empty() const { return fs::is_empty(path / "temp"); }
};

}  // namespace

TEST(SetupCli, UninstallWithoutKeyIsABadRequest) {
  Sandbox box("bad");
  auto result = box / "result.txt";
  spit(result, "old content that must go");
  auto r = run_program({"--tarnwick-setup", result.string(), "uninstall"}, box.env());
  ASSERT_TRUE(r.exited);
  // The exit code is 0 although the request failed: the outcome stands in the result file, which
  // starts with "go" and then has one line for each request.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(slurp(result), "go\nerr Bad request.\n");
  EXPECT_FALSE(fs::exists(box.prefs()));  // no window road at all
}

TEST(SetupCli, InstallRequests) {
  struct Case {
    const char* name;
    std::string body;
    std::string want;  // the result line
  } cases[] = {
      {"success", "exit 0", "ok"},
      {"runtime missing", "exit 1", "err The installer couldn't start. Is the .NET 9 Desktop Runtime installed?"},
      {"canceled (2)", "exit 2", "err The installation was canceled."},
      {"canceled (5)", "exit 5", "err The installation was canceled."},
      {"app open (7)", "exit 7", "err The installer couldn't prepare the installation: close the app, then try again."},
      {"app open (8)", "exit 8", "err The installer couldn't prepare the installation: close the app, then try again."},
      {"other code", "exit 42", "err The installer stopped with an error (code 42)."},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so the log and the result can't come from the case before.
    Sandbox box("install");
    std::string sha = box.installer("app.zip", c.body);
    auto result = box / "result.txt";
    auto r = run_program({"--tarnwick-setup", result.string(), "install", (box / "app.zip").string(), sha}, box.env());
    ASSERT_TRUE(r.exited) << c.name;
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_EQ(slurp(result), "go\n" + c.want + "\n") << c.name;
    EXPECT_TRUE(box.temp_empty()) << c.name << ": the work folder is left behind";
    // The installer ran once, silently, inside a work folder of its own.
    std::string log = slurp(box / "installer.log");
    // The part before the bar is the script's own path, and it has to lie in a folder whose name
    // starts with tarnwick-.
    EXPECT_NE(log.find("/tarnwick-"), std::string::npos) << log;
    EXPECT_NE(log.find("|/VERYSILENT /SUPPRESSMSGBOXES /NORESTART\n"), std::string::npos) << log;
  }
}

TEST(SetupCli, SeveralRequestsEachWriteTheirLine) {
  Sandbox box("several");
  std::string sha_a = box.installer("a.zip", "exit 0");
  std::string sha_b = box.installer("b.zip", "exit 0");
  auto result = box / "result.txt";
  auto r = run_program({"--tarnwick-setup", result.string(), "install", (box / "a.zip").string(), sha_a, "install",
                        (box / "b.zip").string(), sha_b},
                       box.env());
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(slurp(result), "go\nok\nok\n");

  // The result file starts afresh, and a failed request doesn't stop those after it. The unknown
  // word uses up one argument, install takes a path and a hash, uninstall takes a key. The hash of
  // 64 f's is well formed but wrong.
  r = run_program({"--tarnwick-setup", result.string(), "bogus", "install", (box / "a.zip").string(),
                   std::string(64, 'f'), "uninstall", "Some App_is1", "install", (box / "missing.zip").string(), "00"},
                  box.env());
  ASSERT_TRUE(r.exited);
  std::string text = slurp(result);
  EXPECT_TRUE(
      text.starts_with("go\nerr Bad request.\n"
                       "err The installer doesn't match the one published. Nothing was installed.\n"
                       "err This app isn't installed.\n"
                       "err Can't read the installer: "))
      << text;
  // One "go" and four error lines. The last is matched only by its beginning, since the reason
  // after it is not fixed here.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  EXPECT_TRUE(box.temp_empty());
}

TEST(SetupCli, UnusableSwitchOpensTheNormalRoad) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"switch last", {"--tarnwick-setup"}},
      {"result folder missing", {"--tarnwick-setup", "/nonexistent-folder/result.txt", "uninstall"}},
  };
  for (const auto& c : cases) {
    Sandbox box("window");
    // The normal start opens a window and doesn't end by itself, so the run is stopped as soon as
    // the settings are saved.
    auto r = run_program(c.args, box.env(), [&] { return box.started(); });
    EXPECT_TRUE(fs::exists(box.prefs())) << c.name;
    // The missing folder must not be created just to hold a result.
    EXPECT_FALSE(fs::exists("/nonexistent-folder")) << c.name;
    (void)r;
  }
}

TEST(Startup, FirstStartWritesTheSettings) {
  Sandbox box("first");
  run_program({}, box.env(), [&] { return box.started(); });
  std::string text = slurp(box.prefs());
  EXPECT_NE(text.find("\"last_visit\": " + std::to_string(today_day_number()) + ",\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"last_version\": \"1.2.0\",\n"), std::string::npos) << text;
  // One line break after the opening brace and one after each of the 21 settings; the closing
  // brace has none.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
  EXPECT_TRUE(text.starts_with("{\n  \"theme\": \"system\",\n"));
  EXPECT_TRUE(text.ends_with("\n  \"zoom\": 1.0\n}"));
}

TEST(Startup, BrokenSettingsAreSetAside) {
  Sandbox box("broken");
  // A zoom given as text makes the whole file unreadable, so load moves it aside and the start-up
  // save writes the defaults in its place.
  spit(box.prefs(), "{\"zoom\": \"big\"}");
  run_program({}, box.env(), [&] { return box.started(); });
  EXPECT_EQ(slurp(box.path / "appdata" / "Quillmoor" / "Tarnwick" / "prefs.json.bak"), "{\"zoom\": \"big\"}");
  EXPECT_NE(slurp(box.prefs()).find("\"zoom\": 1.0"), std::string::npos);
}

TEST(Startup, ScreenshotModeLeavesTheSettingsAlone) {
  Sandbox box("shots");
  const fs::path shots = box / "shots";
  // The run must get as far as its first shot, or a program that fails to
  // start would pass for one that leaves the settings alone.
  const auto shot_written = [&] {
    // The folder may not exist yet while the program starts. With an error code the iterator is
    // simply empty then, where the other form would throw.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(shots, ec))
      if (e.path().extension() == ".png") return true;
    return false;
  };
  const Outcome r = run_program({"--shots", shots.string(), "checklists"}, box.env(), shot_written, 60s);
  EXPECT_TRUE(shot_written()) << "no shot written; exited " << r.exited << " with " << r.code;
  EXPECT_FALSE(fs::exists(box.prefs()));
}

// The network, credential, sound, archive and cryptography libraries are
// opened by the code that first needs them; linked, each would be mapped and relocated with its whole
// chain before the first window.
TEST(Startup, TheProgramLinksNoLibraryItOpensWhenNeeded) {
  // ldd lists the libraries that the linked ones bring in as well, so one of the names below also
  // counts when it comes in through another library.
  FILE* pipe = popen(("ldd '" + std::string(TARNWICK_EXE) + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) listing.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << listing;
  // Proves that the listing is a real one; in an empty text the names below would be absent too,
  // and the test would pass for nothing.
  ASSERT_NE(listing.find("libQt6Gui"), std::string::npos) << listing;
  for (const char* opened_later :
       {"libcurl", "libsecret", "libasound", "libgio", "libnghttp2", "libgssapi", "libzip", "libcrypto", "libbz2"})
    EXPECT_EQ(listing.find(opened_later), std::string::npos) << opened_later << " is linked:\n" << listing;
}
