#pragma once
// What the library's screens ask of the App, apart from the library's state,
// so that a message carrying a request needs nothing else of the library.
#include <string>
#include <variant>

#include "catalog/simulator.h"

namespace library {

// Requests only the App can carry out.
namespace request {
struct OpenNewsPage {};
struct OpenChecklistsPage {};
struct OpenChecklist {
  std::string key;
};
struct OpenAccount {};
struct OpenProduct {
  std::string slug;
};
struct ManageInstalls {
  std::string slug;
  Simulator sim = Simulator::fs2020;
};
struct OpenArticlesPage {};
struct CompanionApp {
  std::string key;
};
}  // namespace request
using AppRequest =
    std::variant<request::OpenNewsPage, request::OpenChecklistsPage, request::OpenChecklist, request::OpenAccount,
                 request::OpenProduct, request::ManageInstalls, request::OpenArticlesPage, request::CompanionApp>;

}  // namespace library
