#include "platform/credentials.h"

#include <wincred.h>
#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/memory_credentials.h"

namespace platform {

namespace {

std::atomic<bool> memory_only{false};
detail::MemoryCredentials test_store;

std::wstring widen(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::wstring target(const std::string& service, const std::string& user) { return widen(service + ":" + user); }

std::string last_error_text() {
  wchar_t* buf = nullptr;
  DWORD code = GetLastError();
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::string out;
  if (buf) {
    int n = WideCharToMultiByte(CP_UTF8, 0, buf, -1, nullptr, 0, nullptr, nullptr);
    out.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    WideCharToMultiByte(CP_UTF8, 0, buf, -1, out.data(), n, nullptr, nullptr);
    LocalFree(buf);
  }
  return out;
}

}  // namespace

void use_memory_credentials(bool on) {
  test_store.clear();
  memory_only.store(on);
}

std::optional<std::string> read_credential(const std::string& service, const std::string& user) {
  if (memory_only.load()) return test_store.read(service, user);
  PCREDENTIALW cred = nullptr;
  if (!CredReadW(target(service, user).c_str(), CRED_TYPE_GENERIC, 0, &cred)) return std::nullopt;
  std::string secret(reinterpret_cast<const char*>(cred->CredentialBlob), cred->CredentialBlobSize);
  CredFree(cred);
  return secret;
}

bool write_credential(const std::string& service, const std::string& user, const std::string& secret,
                      CredentialError* error) {
  if (memory_only.load()) {
    test_store.write(service, user, secret);
    return true;
  }
  std::wstring name = target(service, user);
  std::wstring user_name = widen(user);
  std::vector<BYTE> blob(secret.begin(), secret.end());
  CREDENTIALW cred{};
  cred.Type = CRED_TYPE_GENERIC;
  cred.TargetName = name.data();
  cred.UserName = user_name.data();
  cred.CredentialBlobSize = static_cast<DWORD>(blob.size());
  cred.CredentialBlob = blob.data();
  cred.Persist = CRED_PERSIST_LOCAL_MACHINE;
  if (CredWriteW(&cred, 0)) return true;
  if (error) error->text = last_error_text();
  return false;
}

bool delete_credential(const std::string& service, const std::string& user) {
  if (memory_only.load()) return test_store.erase(service, user);
  return CredDeleteW(target(service, user).c_str(), CRED_TYPE_GENERIC, 0) != 0;
}

}  // namespace platform
