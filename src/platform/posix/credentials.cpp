/*
 * Sends each credential call to one of three places: the tests' store when it is switched on, the
 * secret service through libsecret, or a store that lasts for this run. Each call checks the test
 * switch first and then whether the service can be reached. A failed lookup or store marks the
 * service as missing, and that mark stays for the rest of the run, so later reads look where the
 * fallback writes. Without libsecret at build time, the run's store takes the service's place.
 */
#include "platform/credentials.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/memory_credentials.h"

#ifdef TARNWICK_HAVE_LIBSECRET
#include <libsecret/secret.h>

#include <mutex>
#include <string>
#include <variant>

#include "platform/library.h"
#endif

namespace platform {

namespace {

std::atomic<bool> memory_only{false};
detail::MemoryCredentials test_store;
// Where secrets go for this run when no secret service answers.
detail::MemoryCredentials run_store;
std::atomic<bool> service_missing{false};
// Separate from service_missing so that the notice is printed once, however often fall_back runs.
std::atomic<bool> told{false};

void fall_back() {
  service_missing.store(true);
  // exchange returns the previous value, so of several threads arriving together just one prints.
  if (!told.exchange(true))
    std::fputs("No secret service answers; the sign-in is kept for this run only and not saved.\n", stderr);
}

#ifdef TARNWICK_HAVE_LIBSECRET
// libsecret (and through it gio and the crypto libraries) is opened by the
// first credential call that reaches the secret service, not linked: most
// starts never get that far before their first frame, and a start without a
// session bus never does.
struct Secret {
  // decltype takes the exact function types from the headers without making the program link to
  // the symbols.
  decltype(&::secret_password_lookup_sync) lookup = nullptr;
  decltype(&::secret_password_store_sync) store = nullptr;
  decltype(&::secret_password_clear_sync) clear = nullptr;
  decltype(&::secret_password_free) free_password = nullptr;
  decltype(&::g_error_free) free_error = nullptr;
};

constexpr const char* secret_library_file = "libsecret-1.so.0";

// The table is filled once, under call_once, and only read afterwards, so threads can share it
// without a lock. A failed load is remembered too and not tried again.
const Secret* secret_library() {
  static std::once_flag once;
  static Secret table;
  static bool loaded = false;
  std::call_once(once, [] {
    auto refused = platform::bind_library(secret_library_file, [](platform::LibraryBinder& bind) {
      bind.bind(table.lookup, "secret_password_lookup_sync");
      bind.bind(table.store, "secret_password_store_sync");
      bind.bind(table.clear, "secret_password_clear_sync");
      bind.bind(table.free_password, "secret_password_free");
      bind.bind(table.free_error, "g_error_free");
    });
    loaded = !refused;
    if (!refused) return;
    const std::string why = refused->opened ? "it lacks " + refused->reason : refused->reason;
    std::fprintf(stderr,
                 "The credential store's library %s can't be opened (%s). Install libsecret to keep the sign-in.\n",
                 secret_library_file, why.c_str());
  });
  return loaded ? &table : nullptr;
}

const SecretSchema* schema() {
  // The attribute names must match those passed in the lookup, store and clear calls; the entry
  // with a null name ends the list.
  static const SecretSchema s = {"org.tarnwick.Credential",
                                 SECRET_SCHEMA_NONE,
                                 {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}
#endif

// Without a session bus no secret service can answer; asking would only make
// the library try to start one.
bool secret_service_reachable() {
#ifdef TARNWICK_HAVE_LIBSECRET
  if (service_missing.load()) return false;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An unset or empty variable does not mark the service as missing, so a plain read without a bus
  // prints nothing and the next call checks again.
  if (!bus || !*bus) return false;
  // Loading is settled here, so callers that got true may use secret_library() without a null
  // check.
  if (!secret_library()) {
    fall_back();
    return false;
  }
  return true;
#else
  return false;
#endif
}

}  // namespace

void use_memory_credentials(bool on) {
  test_store.clear();
  memory_only.store(on);
}

std::optional<std::string> read_credential(const std::string& service, const std::string& user) {
  if (memory_only.load()) return test_store.read(service, user);
  if (!secret_service_reachable()) return run_store.read(service, user);
#ifdef TARNWICK_HAVE_LIBSECRET
  GError* error = nullptr;
  // The attributes are name and value pairs in a variable argument list, which the last nullptr
  // ends.
  gchar* secret =
      secret_library()->lookup(schema(), nullptr, &error, "service", service.c_str(), "user", user.c_str(), nullptr);
  if (error) {
    secret_library()->free_error(error);
    fall_back();
    return run_store.read(service, user);
  }
  // Null without an error means the service answered and holds no such secret, so there is no
  // fallback.
  if (!secret) return std::nullopt;
  // Copied first, because the library's own buffer has to be returned through its free function.
  std::string out(secret);
  secret_library()->free_password(secret);
  return out;
#else
  return std::nullopt;
#endif
}

bool write_credential(const std::string& service, const std::string& user, const std::string& secret,
                      CredentialError* err) {
  if (memory_only.load()) {
    test_store.write(service, user, secret);
    return true;
  }
  if (secret_service_reachable()) {
#ifdef TARNWICK_HAVE_LIBSECRET
    GError* error = nullptr;
    const std::string label = "Tarnwick sign-in (" + user + ")";
    gboolean ok = secret_library()->store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                          &error, "service", service.c_str(), "user", user.c_str(), nullptr);
    if (ok && !error) return true;
    if (error) {
      // The message belongs to the error object, so it is copied before that is freed.
      if (err) err->text = error->message;
      secret_library()->free_error(error);
    }
#endif
  }
  // Reached both when the service is out of reach and when it failed to store. Marking it missing
  // makes the next read_credential look in run_store, where the secret now is.
  fall_back();
  run_store.write(service, user, secret);
  return true;
}

bool delete_credential(const std::string& service, const std::string& user) {
  if (memory_only.load()) return test_store.erase(service, user);
  // The run's copy goes first, so it is dropped whatever the service answers, and the result is
  // true when either place held the secret.
  bool removed = run_store.erase(service, user);
  if (!secret_service_reachable()) return removed;
#ifdef TARNWICK_HAVE_LIBSECRET
  GError* error = nullptr;
  gboolean ok =
      secret_library()->clear(schema(), nullptr, &error, "service", service.c_str(), "user", user.c_str(), nullptr);
  // Unlike in the other two calls, an error here does not mark the service as missing.
  if (error) {
    secret_library()->free_error(error);
    return removed;
  }
  return ok || removed;
#else
  return removed;
#endif
}

}  // namespace platform
