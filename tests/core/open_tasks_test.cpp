#include "main/open_tasks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <fstream>
#include <iterator>

#include "platform/open.h"
#include "ui/runtime/headless.h"
#include "ui/runtime/runtime.h"
#include "ui/widget/space.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Msg = std::string;
struct State {};

// Qt keeps references to argc and argv, so they are static like the application itself. It is
// created on first use and stays until the process ends.
QGuiApplication& qt() {
  static int argc = 1;
  static char name[] = "open_tasks_test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);
  return *app;
}

// A runtime without a screen whose update returns the task given for "go".
struct Runner {
  std::function<ui::Task<Msg>()> task;
  std::unique_ptr<ui::runtime::Harness<State, Msg>> harness;

  // The update function holds a pointer to this Runner and calls task through it, so the Runner
  // must stay where it was built for as long as the harness lives.
  explicit Runner(std::function<ui::Task<Msg>()> t) : task(std::move(t)) {
    ui::runtime::Application<State, Msg> app;
    app.state = std::make_shared<State>();
    app.update = [this](State&, Msg m) { return m == "go" ? task() : ui::Task<Msg>::none(); };
    app.view = [](const State&) -> ui::Element<Msg> { return ui::space(); };
    harness = std::make_unique<ui::runtime::Harness<State, Msg>>(std::move(app), ui::Size{100, 100});
  }
};

// Stands in for xdg-open: writes what it was given into a file.
struct FakeOpener {
  // The process id keeps test programs that run side by side out of each other's folder. log is
  // built from dir, so dir has to be declared first.
  fs::path dir = fs::temp_directory_path() / ("tw-open-tasks-" + std::to_string(getpid()));
  fs::path log = dir / "received";
  // The script ends each argument with "|", so a test sees how many arguments came and where they
  // end. It writes to a temporary name and then renames it, so received() never reads a
  // half-written file.
  FakeOpener() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto script = dir / "opener";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << log.string() << ".tmp' && mv '" << log.string()
                          << ".tmp' '" << log.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    platform::set_opener_program(script);
  }
  ~FakeOpener() {
    platform::set_opener_program(std::nullopt);
    fs::remove_all(dir);
  }
  // The opener runs as its own process, so this looks every 5 ms until the file is there or the
  // time is up. No file gives nullopt.
  std::optional<std::string> received(std::chrono::milliseconds wait = 5s) const {
    auto until = std::chrono::steady_clock::now() + wait;
    while (!fs::exists(log) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    std::ifstream in(log);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST(OpenTasks, TheAccountsAndContactPagesAddressesOpenWithoutAnAnswer) {
  FakeOpener opener;
  for (auto make : std::vector<std::function<ui::Task<Msg>()>>{
           [] { return *ui_command_task<Msg>(account::Command{account::OpenUrl{"https://example.invalid/a"}}); },
           [] { return *ui_command_task<Msg>(contact::Command{contact::OpenUrl{"https://example.invalid/a"}}); }}) {
    // Without this, the second round would find the first round's file and pass unseen.
    fs::remove(opener.log);
    Runner r(make);
    r.harness->send("go");
    EXPECT_EQ(opener.received(), "https://example.invalid/a|");
    // Gives a late message time to arrive. Only "go" may be in the list, since opening an address
    // reports nothing back.
    std::this_thread::sleep_for(20ms);
    r.harness->pump();
    EXPECT_EQ(r.harness->messages(), std::vector<Msg>{"go"});
  }
}

// Local paths and a backtick are refused as addresses, and a plain file or a web address is
// refused as a folder. Each case has to wait out its full 200 ms, as silence is the result.
TEST(OpenTasks, ARefusedAddressStartsNothing) {
  FakeOpener opener;
  const std::string file = (opener.dir / "opener").string();
  for (auto make : std::vector<std::function<ui::Task<Msg>()>>{
           [] { return open_url_task<Msg>("file:///etc/passwd"); }, [] { return open_url_task<Msg>("/etc"); },
           [] { return open_url_task<Msg>("https://example.invalid/`reboot`"); },
           [file] { return open_folder_task<Msg>(file); },
           [] { return open_folder_task<Msg>("https://example.invalid/"); }}) {
    Runner r(make);
    r.harness->send("go");
    EXPECT_EQ(opener.received(200ms), std::nullopt);
  }
}

TEST(OpenTasks, AnAddOnsFolderOpensInTheFileManager) {
  FakeOpener opener;
  const std::string folder = opener.dir.string();
  Runner r([folder] { return open_folder_task<Msg>(folder); });
  r.harness->send("go");
  EXPECT_EQ(opener.received(), folder + "|");
}

TEST(OpenTasks, TheContactAddressLandsOnTheClipboard) {
  // The clipboard needs the Qt application, and the known text shows that the task really replaced
  // something.
  qt().clipboard()->setText("before");
  Runner r([] { return *ui_command_task<Msg>(contact::Command{contact::CopyToClipboard{"hello@example.invalid ✉"}}); });
  r.harness->send("go");
  EXPECT_EQ(qt().clipboard()->text().toStdString(), "hello@example.invalid ✉");
  EXPECT_EQ(r.harness->messages(), std::vector<Msg>{"go"});
}

// An empty result tells the caller that the command is a request to be handled elsewhere. Moving
// the focus is handled here and gives a task.
TEST(OpenTasks, RequestsAreLeftToTheScreensTaskFunctions) {
  EXPECT_FALSE(ui_command_task<Msg>(account::Command{account::FetchMe{"token"}}));
  EXPECT_FALSE(ui_command_task<Msg>(contact::Command{contact::FetchForm{}}));
  EXPECT_TRUE(ui_command_task<Msg>(account::Command{account::FocusWidget{"account-code"}}));
}
