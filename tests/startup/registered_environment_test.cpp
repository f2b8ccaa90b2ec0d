// Every unit test runs with the subsystems' cells, hooks and printers
// registered, as the kernel's start-up leaves them before building its tables.
#include <gtest/gtest.h>

#include "startup/zlk_startup.h"

namespace {
class t_registeredenv : public ::testing::Environment {
 public:
  void SetUp() override { zlk_startup_register(); }
};
const auto* s_env = ::testing::AddGlobalTestEnvironment(new t_registeredenv);
}  // namespace
