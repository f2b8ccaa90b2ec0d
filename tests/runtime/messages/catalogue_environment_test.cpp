// Every unit test runs with the kernel's catalogues registered (catalogue 0) and
// French selected, as after start-up, so numbered messages show their texts.
#include <gtest/gtest.h>

#include "runtime/messages/zlk_language.h"
#include "runtime/system/zlk_path.h"

namespace {
class t_catalogueenv : public ::testing::Environment {
 public:
  void SetUp() override {
    zlk_findzelkdir(nullptr);
    set_language("fr", 1);
    zlk_register_languagefile(nullptr, "zelk_msg");
  }
};
const auto* s_env = ::testing::AddGlobalTestEnvironment(new t_catalogueenv);
}  // namespace
