/*
 * Looks for running processes and starts new ones: waited for, detached, or elevated through the
 * shell. Arguments travel as one command-line string, so each is quoted in such a way that the
 * child's parser splits it back into the same list. Most starts close their handles before
 * returning; an elevated one passes its process handle to the caller, who polls it with
 * wait_for_exit and gives it up with release.
 */
#include "platform/processes.h"

#include <objbase.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include "platform/detail.h"
#include "platform/paths.h"
#include "platform/windows/text.h"

namespace platform {
namespace {

// One argument quoted by the Windows command-line convention.
std::wstring quoted(const std::wstring& arg) {
  // Backslashes are special only in front of a quote, so a run of them is counted and written once
  // the next character is known. Before a quote the run is doubled and one more added to escape
  // the quote: a\"b becomes "a\\\"b". Before other characters it stays as it is.
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      out.append(backslashes * 2 + 1, L'\\');
    else
      out.append(backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

// Joins the quoted arguments with spaces. An empty argument still yields a pair of quotes, so it
// keeps its place in the child's list.
std::wstring parameters(const std::vector<std::string>& args) {
  std::wstring out;
  for (const auto& a : args) {
    if (!out.empty()) out.push_back(L' ');
    out += quoted(win::wide(a));
  }
  return out;
}

}  // namespace

namespace detail {
bool system_process_running(std::string_view image_name) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  // The first call fails unless the structure's size is filled in.
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL ok = Process32FirstW(snap, &entry); ok && !found; ok = Process32NextW(snap, &entry)) {
    std::wstring_view exe(entry.szExeFile, wcsnlen(entry.szExeFile, MAX_PATH));
    found = equal_ignoring_ascii_case(win::narrow(exe), image_name);
  }
  CloseHandle(snap);
  return found;
}
}  // namespace detail

std::variant<std::int32_t, std::string> run_and_wait(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args) {
  std::wstring command = quoted(program.wstring());
  // The program's own path leads the command line, since a child expects its name as the first
  // argument.
  if (!args.empty()) command += L" " + parameters(args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return win::error_text(GetLastError());
  CloseHandle(pi.hThread);
  // Blocks the calling thread without a limit until the child ends.
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  return static_cast<std::int32_t>(code);
}

std::optional<std::string> start_detached(const std::filesystem::path& program,
                                          const std::filesystem::path& working_folder) {
  std::wstring command = quoted(program.wstring());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, working_folder.c_str(), &si,
                      &pi))
    return win::error_text(GetLastError());
  // Closing the handles doesn't end the child; it only gives up this process's hold on it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return std::nullopt;
}

std::optional<std::string> start_detached_with(const std::filesystem::path& program,
                                               const std::vector<std::string>& args,
                                               const std::filesystem::path& working_folder) {
  std::wstring command = quoted(program.wstring());
  if (!args.empty()) command += L" " + parameters(args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, working_folder.c_str(), &si, &pi))
    return win::error_text(GetLastError());
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return std::nullopt;
}

std::variant<ElevatedProcess, ElevatedStartFailure> start_self_elevated(const std::vector<std::string>& args) {
  auto exe = current_executable();
  if (!exe)
    return ElevatedStartFailure{ElevatedStartFailure::Kind::Failed, GetLastError(), win::error_text(GetLastError())};
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::wstring file = exe->wstring();
  std::wstring params = parameters(args);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // The first flag asks for the process handle needed for waiting; the second makes the call
  // finish its work before returning, so the thread needs no message loop afterwards.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = params.c_str();
  info.nShow = SW_HIDE;
  if (!ShellExecuteExW(&info)) {
    DWORD err = GetLastError();
    // ERROR_CANCELLED means the user declined the elevation prompt, which is told apart from a
    // real failure.
    auto kind = err == ERROR_CANCELLED ? ElevatedStartFailure::Kind::Refused : ElevatedStartFailure::Kind::Failed;
    return ElevatedStartFailure{kind, err, win::error_text(err)};
  }
  // The shell can succeed without starting a process, and then there is nothing to wait for.
  if (!info.hProcess) return ElevatedStartFailure{ElevatedStartFailure::Kind::NoProcess, 0, {}};
  return ElevatedProcess{reinterpret_cast<std::uintptr_t>(info.hProcess)};
}

std::optional<std::int32_t> wait_for_exit(ElevatedProcess& process, std::chrono::milliseconds timeout) {
  // Without a handle the answer is -1 at once, so a polling caller doesn't wait for nothing.
  if (process.handle == 0) return -1;
  HANDLE h = reinterpret_cast<HANDLE>(process.handle);
  // An absent result means the process hasn't been seen to end, so the caller may ask again. The
  // handle stays open either way.
  if (WaitForSingleObject(h, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(h, &code);
  return static_cast<std::int32_t>(code);
}

void release(ElevatedProcess& process) {
  if (process.handle) CloseHandle(reinterpret_cast<HANDLE>(process.handle));
  // Zeroing the handle makes a second release harmless and lets wait_for_exit see that it is gone.
  process.handle = 0;
}

}  // namespace platform
