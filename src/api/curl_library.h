#pragma once
// libcurl, opened by the first exchange of the run instead of linked: the
// library and its chain (TLS, HTTP/2, IDN, Kerberos, LDAP, SSH...) are some
// forty shared objects that the first window has no use for. Every exchange
// of the program goes through this table.
#include <curl/curl.h>

#include <chrono>
#include <string>
#include <variant>

namespace curl {

struct Library {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_share_init) share_init = nullptr;
  CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...) = nullptr;
  decltype(&::curl_share_cleanup) share_cleanup = nullptr;
};

// The soname of the library the program is built against.
inline constexpr const char* system_library_file = "libcurl.so.4";

// Opens a libcurl by file name and fills the table; the sentence for the user
// when it can't be opened or lacks a function. Nothing is initialised.
std::variant<Library, std::string> open_library_file(const std::string& file);

// The system's library, opened and initialised once, by whichever thread asks first; null when the
// library can't be opened.
const Library* library();

// Opening the library maps its forty objects, and while the system does,
// the other threads of the process wait for the address space: the program
// holds the opening back until its first frame is out, at most `limit`. The
// first exchange waits for that; later ones find the library open.
void hold_opening(std::chrono::milliseconds limit);
void release_opening();
// Returns once the hold is released or past its limit (at once when none).
void wait_for_opening();

// The sentence for the user when library() is null.
const std::string& missing_library_text();

}  // namespace curl
