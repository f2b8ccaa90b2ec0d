// Completion from the tables a session fills: user procedures after "%", and the
// declared type names among the other candidates.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "interp_testing.h"
#include "language/interp/arbreid.h"
#include "language/interp/macro.h"
#include "language/interp/parse_entry.h"
#include "runtime/console/console.h"
#include "../runtime/standin.h"

namespace {

using Completion = InterpWorld;

// Copies of what one completion call returned, so that the tests can compare values after the raw
// arrays are freed. Entry i of prototypes belongs to entry i of names.
struct t_completed {
  std::vector<std::string> names, prototypes;
  std::string completion;
};

// Only the two arrays and the completion text are freed, not the strings inside the arrays, so
// those are copied but left to their owner. A null completion becomes an empty string.
t_completed complete(t_cctx* cctx, const char* word) {
  const char** names = nullptr;
  const char** prototypes = nullptr;
  char* completion = nullptr;
  const int n = zlk_completion_fill(cctx, word, int(strlen(word)), &names, &completion, &prototypes);
  t_completed r;
  for (int i = 0; i < n; ++i) {
    r.names.emplace_back(names[i]);
    r.prototypes.emplace_back(prototypes[i]);
  }
  if (completion) r.completion = completion;
  free(names);
  free(prototypes);
  free(completion);
  return r;
}

TEST_F(Completion, UserProceduresAfterPercent) {
  ASSERT_TRUE(quiet([] { zelk("macro foo[x] { return x; }; macro fob { return 1; }; macro bar[a, b] { return a; };"); }));
  // Names come back in alphabetical order, not in the order of definition. The completion is the
  // part still to be typed: %b matches only bar and gives "ar". For %fo it is empty because fob
  // and foo differ at the next letter, and for %foo because the word is already whole.
  struct {
    const char* word;
    std::vector<std::string> names;
    std::string completion;
  } cases[] = {
      {"%", {"bar", "fob", "foo"}, ""},
      {"%fo", {"fob", "foo"}, ""},
      {"%foo", {"foo"}, ""},
      {"%b", {"bar"}, "ar"},
      {"%z", {}, ""},
  };
  for (const auto& c : cases) {
    const t_completed r = complete(&ctx, c.word);
    EXPECT_EQ(r.names, c.names) << c.word;
    EXPECT_EQ(r.completion, c.completion) << c.word;
  }
  // Each name comes with the prototype of its procedure.
  const t_completed all = complete(&ctx, "%");
  ASSERT_EQ(all.prototypes.size(), 3u);
  EXPECT_NE(all.prototypes[0].find("bar"), std::string::npos);
  EXPECT_NE(all.prototypes[0].find("a"), std::string::npos);
  EXPECT_NE(all.prototypes[2].find("x"), std::string::npos);
  // Procedures are not offered without "%", keywords are not offered with it.
  EXPECT_TRUE(complete(&ctx, "fob").names.empty());
  EXPECT_TRUE(complete(&ctx, "%whil").names.empty());
  // Deletes the procedures made above, after which a bare % must offer nothing.
  macro_efface_tout(&ctx);
  EXPECT_TRUE(complete(&ctx, "%").names.empty());
}

TEST_F(Completion, DeclaredTypeNames) {
  // The two types differ in one of their flags, and both must be offered.
  zlk_register_declaretype(120, "qqtypeone", true, true, false, false, true);
  zlk_register_declaretype(121, "qqtypetwo", true, false, false, false, true);
  const t_completed r = complete(&ctx, "qqtype");
  EXPECT_EQ(r.names, (std::vector<std::string>{"qqtypeone", "qqtypetwo"}));
  // A type has no parameters to show, so its prototype is just its name.
  EXPECT_EQ(r.prototypes, r.names);
  // After a separator the word is the rest; a single candidate completes fully.
  const t_completed one = complete(&ctx, "(qqtypet");
  EXPECT_EQ(one.names, (std::vector<std::string>{"qqtypetwo"}));
  // The bracket is not counted as part of the word: qqtypet is matched, and "wo" completes
  // qqtypetwo.
  EXPECT_EQ(one.completion, "wo");
  EXPECT_TRUE(complete(&ctx, "%qqtype").names.empty());
  // Empties the table of declared types, so the names registered here are not offered afterwards.
  zlk_declaretype_reset(&ctx);
  EXPECT_TRUE(complete(&ctx, "qqtype").names.empty());
}

}  // namespace
