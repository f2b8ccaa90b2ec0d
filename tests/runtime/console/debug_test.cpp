/*
 * Checks the debug printing of index lists, both called directly and looked up by conversion name,
 * and its answer when printing fails. Lists are built by make_list, printed into memory through
 * capture_file and compared with the expected text. Each list and copy is deleted by the test that
 * made it.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "runtime/capture.h"
#include "runtime/containers/list_tabnum_borne.h"
#include "runtime/console/zlk_debug.h"

namespace {

struct t_ptbcase {
  std::vector<tabnum_borne> ranges;
  const char* text;
};

// Each new node goes in front of the list so far, so walking the ranges backwards keeps their
// order. No ranges give a null list, which prints as "NULL".
list_tabnum_borne* make_list(const std::vector<tabnum_borne>& ranges) {
  list_tabnum_borne* head = nullptr;
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) head = list_tabnum_borne_cree(*it, head);
  return head;
}

// The direct printer and the one registered under "%ptb" write the same text.
TEST(DebugPrint, IndexListsPrintTheirRecords) {
  const t_ptbcase cases[] = {
      {{}, "NULL"},
      {{{3, 3, 1, 0}}, "{[3:3:1,0]}"},
      {{{3, 3, 1, 0}, {1, 9, 2, 1}, {-4, -1, 1, 1}}, "{[3:3:1,0],[1:9:2,1],[-4:-1:1,1]}"},
  };
  for (const t_ptbcase& c : cases) {
    list_tabnum_borne* l = make_list(c.ranges);
    bool direct = false, registered = false;
    EXPECT_EQ(capture_file([&](FILE* f) { direct = list_tabnum_borne_debug(nullptr, f, l); }), c.text);
    EXPECT_EQ(capture_file([&](FILE* f) { registered = dbg_print(nullptr, f, "%ptb", l); }), c.text);
    EXPECT_TRUE(direct);
    EXPECT_TRUE(registered);
    // the count of nodes, of the list and of its copy
    list_tabnum_borne* copy = list_tabnum_borne_copy(l);
    EXPECT_EQ(list_tabnum_borne_count(l), (int)c.ranges.size());
    EXPECT_EQ(list_tabnum_borne_count(copy), (int)c.ranges.size());
    list_tabnum_borne_delete(copy);
    list_tabnum_borne_delete(l);
  }
}

TEST(DebugPrint, FailuresAreReported) {
  EXPECT_EQ(dbg_find("%no such conversion"), nullptr);
  EXPECT_FALSE(dbg_print(nullptr, stdout, "%no such conversion", nullptr));
  // a stream opened for reading refuses every write
  FILE* f = fopen("/dev/null", "r");
  ASSERT_NE(f, nullptr);
  list_tabnum_borne* l = list_tabnum_borne_cree({3, 3, 1, 0}, nullptr);
  EXPECT_FALSE(dbg_print(nullptr, f, "%ptb", l));
  // A null list prints well on a working stream, so the failure here comes from the refused write
  // alone.
  EXPECT_FALSE(dbg_print(nullptr, f, "%ptb", nullptr));
  fclose(f);
  list_tabnum_borne_delete(l);
}

}  // namespace
