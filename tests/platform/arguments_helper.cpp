// Stands in for an installer in the Windows build's process tests: writes
// each argument it was given, followed by "|", to the file named by
// TW_ARGUMENTS_FILE and exits with 7.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <fstream>
#include <string>

#include "platform/windows/text.h"

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t* file = _wgetenv(L"TW_ARGUMENTS_FILE");
  if (!args || !file) return 1;
  std::ofstream out(file, std::ios::binary);
  for (int i = 1; i < count; ++i) out << platform::win::narrow(args[i]) << '|';
  LocalFree(args);
  return 7;
}
