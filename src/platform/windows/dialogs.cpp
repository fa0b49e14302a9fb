// Dialogs through the shell's common item dialogs.
#include "platform/dialogs.h"

#include <shobjidl.h>

#include "platform/windows/text.h"

namespace platform {
namespace {

// Runs the shell's folder and save dialogs and gives back the chosen path, or nothing when the
// user cancels or a step fails. Both pickers set up COM on the calling thread, create and
// configure a dialog, then leave showing it and reading the result to one shared helper. The
// helper frees the item and path text it obtains, while the picker that created the dialog
// releases it.
std::optional<std::filesystem::path> show(IFileDialog* dialog) {
  std::optional<std::filesystem::path> out;
  if (SUCCEEDED(dialog->Show(nullptr))) {
    IShellItem* item = nullptr;
    if (SUCCEEDED(dialog->GetResult(&item))) {
      PWSTR path = nullptr;
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        out = std::filesystem::path(path);
        CoTaskMemFree(path);
      }
      item->Release();
    }
  }
  return out;
}

// Sets the folder the dialog opens in. A path the shell can't resolve, such as a deleted folder,
// is passed over and the dialog picks its own start.
void start_in(IFileDialog* dialog, const std::filesystem::path& folder) {
  IShellItem* item = nullptr;
  if (SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&item)))) {
    dialog->SetFolder(item);
    item->Release();
  }
}

}  // namespace

std::optional<std::filesystem::path> pick_folder(const std::string& title,
                                                 const std::optional<std::filesystem::path>& start) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
    return std::nullopt;
  DWORD options = 0;
  dialog->GetOptions(&options);
  // The existing options are kept and extended; the file-system flag rules out virtual folders,
  // which have no path to return.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
  dialog->SetTitle(win::wide(title).c_str());
  if (start) start_in(dialog, *start);
  auto out = show(dialog);
  dialog->Release();
  return out;
}

std::optional<std::filesystem::path> pick_save_file(const SaveDialog& d) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  IFileSaveDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
    return std::nullopt;
  // The extension comes without a dot: "zip" gives the pattern "*.zip". The filter below only
  // points into these strings, so they must outlive its use.
  std::wstring name = win::wide(d.filter_name), pattern = L"*." + win::wide(d.extension);
  COMDLG_FILTERSPEC filter{name.c_str(), pattern.c_str()};
  dialog->SetFileTypes(1, &filter);
  dialog->SetDefaultExtension(win::wide(d.extension).c_str());
  dialog->SetTitle(win::wide(d.title).c_str());
  dialog->SetFileName(win::wide(d.suggested_name).c_str());
  auto out = show(dialog);
  dialog->Release();
  return out;
}

}  // namespace platform
