/*
 * Keeps secrets as generic credentials of the Windows credential store, or in a memory store while
 * a flag is on. Read, write and delete each test the flag first and then use one store alone.
 * Entries are found by a name made of service and user, so all three must build it through the
 * same helper.
 */
#include "platform/credentials.h"

#include <atomic>
#include <vector>

#include "platform/memory_credentials.h"
#include "platform/windows/text.h"
// wincred.h needs the types of windows.h.
#include <wincred.h>

namespace platform {

namespace {

std::atomic<bool> memory_only{false};
detail::MemoryCredentials test_store;

std::wstring target(const std::string& service, const std::string& user) { return win::wide(service + ":" + user); }

}  // namespace

void use_memory_credentials(bool on) {
  // Switching in either direction empties the memory store, so no entry outlives a switch.
  test_store.clear();
  memory_only.store(on);
}

std::optional<std::string> read_credential(const std::string& service, const std::string& user) {
  if (memory_only.load()) return test_store.read(service, user);
  PCREDENTIALW cred = nullptr;
  if (!CredReadW(target(service, user).c_str(), CRED_TYPE_GENERIC, 0, &cred)) return std::nullopt;
  // The blob is counted bytes without a terminator, and it must be copied before CredFree releases
  // it.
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
  std::wstring user_name = win::wide(user);
  // The structure takes non-const pointers and only borrows them, so name, user and blob are local
  // copies that live until CredWriteW returns.
  std::vector<BYTE> blob(secret.begin(), secret.end());
  CREDENTIALW cred{};
  cred.Type = CRED_TYPE_GENERIC;
  cred.TargetName = name.data();
  cred.UserName = user_name.data();
  cred.CredentialBlobSize = static_cast<DWORD>(blob.size());
  cred.CredentialBlob = blob.data();
  cred.Persist = CRED_PERSIST_LOCAL_MACHINE;
  if (CredWriteW(&cred, 0)) return true;
  if (error) error->text = win::error_text(GetLastError());
  return false;
}

bool delete_credential(const std::string& service, const std::string& user) {
  if (memory_only.load()) return test_store.erase(service, user);
  return CredDeleteW(target(service, user).c_str(), CRED_TYPE_GENERIC, 0) != 0;
}

}  // namespace platform
