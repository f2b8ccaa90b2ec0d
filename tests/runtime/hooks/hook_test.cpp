#include <gtest/gtest.h>

#include <string>

#include "runtime/hooks/zlk_hook.h"
#include "coef/coef_testing.h"

namespace {
int twice(int x) { return 2 * x; }

struct t_record {
  int (*first)(int);
  int (*second)(int);
};
}  // namespace

// A registered hook is handed back as it is; a missing one is internal error
// 1000 naming the accessor, for a single function as for a record judged by
// its first entry.
TEST(Hook, RegisteredHooksPassAndMissingOnesNameTheAccessor) {
  int (*none)(int) = nullptr;
  EXPECT_EQ(zlk_hooked(&twice, "twice")(21), 42);
  const t_record set{twice, nullptr}, unset{nullptr, twice};
  EXPECT_EQ(&zlk_hooked(set, &t_record::first, "record"), &set);

  struct t_case {
    const char* name;
    void (*call)(int (*)(int), const t_record&);
  };
  const t_case cases[] = {
      {"a function", [](int (*f)(int), const t_record&) { zlk_hooked(f, "a function")(1); }},
      {"a record", [](int (*)(int), const t_record& r) { zlk_hooked(r, &t_record::first, "a record"); }},
  };
  for (const t_case& c : cases) {
    const t_test_ice e = coef_test_ice([&] { c.call(none, unset); });
    EXPECT_EQ(e.n, 1000) << c.name;
    EXPECT_NE(e.text.find(std::string("dans la fonction ") + c.name + "\nInformations systeme : NULL."),
              std::string::npos)
        << e.text;
  }
}
