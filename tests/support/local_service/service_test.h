#pragma once
// A test against the local service, with the service's address in
// TARNWICK_API and the local app-data folder in a fresh temporary folder.
#include <gtest/gtest.h>

#include "service.h"
#include "test_env.h"

namespace local_service {

class ServiceTest : public ::testing::Test {
 protected:
  Service service;
  TempDir local;
  ScopedEnv api{"TARNWICK_API", service.base_url()};
  ScopedEnv appdata{"LOCALAPPDATA", local.path().string()};
  Server& server = service.server();
};

}  // namespace local_service
