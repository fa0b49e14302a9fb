// Dialogs through the desktop's dialog programs.
#include "platform/dialogs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace platform {
namespace {

struct Answer {
  bool started = false;
  // Stays -1 unless the program exits by itself, so a program ended by a signal does not count as
  // a success.
  int code = -1;
  std::string out;
};

// Runs a program found on PATH with `args` (no shell) and collects its output.
Answer run_capture(const std::string& program, std::vector<std::string> args) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end becomes the child's standard output before both original descriptors are closed
  // there; closing first would leave nothing to duplicate.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change until the spawn is done.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The error comes back as the return value, not through errno.
  int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end, or the read loop below would never see the end of the
  // output.
  close(pipe_fds[1]);
  Answer answer;
  if (err != 0) {
    close(pipe_fds[0]);
    return answer;
  }
  answer.started = true;
  char buf[4096];
  // Output is drained before waiting for the exit: a child blocked on a full pipe could not
  // finish.
  for (;;) {
    ssize_t n = read(pipe_fds[0], buf, sizeof buf);
    if (n > 0) {
      answer.out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  answer.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A program that is missing from PATH shows up as exit code 127.
  if (answer.code == 127) answer.started = false;
  return answer;
}

// Strips the line ending the dialog prints, so "/data/a\n" gives "/data/a". A cancelled dialog,
// seen by its nonzero exit code, gives nothing.
std::optional<std::filesystem::path> chosen(const Answer& a) {
  if (!a.started || a.code != 0) return std::nullopt;
  std::string path = a.out;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty()) return std::nullopt;
  return std::filesystem::path(path);
}

}  // namespace

std::optional<std::filesystem::path> pick_folder(const std::string& title,
                                                 const std::optional<std::filesystem::path>& start) {
  std::vector<std::string> z = {"--file-selection", "--directory", "--title=" + title};
  // Joining with an empty name adds a trailing separator, "/data" becoming "/data/", so that
  // zenity starts inside the folder.
  if (start) z.push_back("--filename=" + (*start / "").string());
  Answer a = run_capture("zenity", z);
  // Once zenity has run, its answer stands even when empty; otherwise cancelling it would bring up
  // a second dialog.
  if (a.started) return chosen(a);
  std::vector<std::string> k = {"--title", title, "--getexistingdirectory"};
  if (start) k.push_back(start->string());
  return chosen(run_capture("kdialog", k));
}

std::optional<std::filesystem::path> pick_save_file(const SaveDialog& d) {
  // For "jpg" this gives "*.jpg". The filter orders differ: zenity takes "JPEG picture | *.jpg",
  // kdialog "*.jpg|JPEG picture".
  const std::string pattern = "*." + d.extension;
  Answer a =
      run_capture("zenity", {"--file-selection", "--save", "--confirm-overwrite", "--title=" + d.title,
                             "--filename=" + d.suggested_name, "--file-filter=" + d.filter_name + " | " + pattern});
  if (a.started) return chosen(a);
  return chosen(run_capture(
      "kdialog", {"--title", d.title, "--getsavefilename", d.suggested_name, pattern + "|" + d.filter_name}));
}

}  // namespace platform
