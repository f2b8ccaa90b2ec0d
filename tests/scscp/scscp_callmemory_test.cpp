// The bound on the memory of the SCSCP calls evaluated at once: the reports
// come from each call's own watcher, one at a time and at its own pace, so a
// call's figure is read while the others' are older.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include "scscp/om_callmemory.h"

namespace {

constexpr int64_t MB = int64_t(1) << 20;

// Four calls of about 300 MB under a bound of 1024 MB: the largest stops
// alone, and the three others, reporting again (and more) while the stopped
// one has not yet gone, go on; once it has gone, nothing changes. Each call
// past the bound alone stops; calls that together stay under it all go on.
TEST(ScscpCallMemory, TheLargestStopsNotEveryCall) {
  t_callmemory m(1024 * MB);
  EXPECT_FALSE(m.over(1, 300 * MB));
  EXPECT_FALSE(m.over(2, 290 * MB));
  EXPECT_FALSE(m.over(3, 280 * MB));
  // the fourth passes the sum; the first is the largest and stops at its next report
  EXPECT_FALSE(m.over(4, 295 * MB));
  EXPECT_TRUE(m.over(1, 301 * MB));
  // the others grow while the first is being stopped: its figure no longer counts
  EXPECT_FALSE(m.over(2, 302 * MB));
  EXPECT_FALSE(m.over(3, 303 * MB));
  EXPECT_FALSE(m.over(4, 304 * MB));
  EXPECT_TRUE(m.over(1, 301 * MB));  // once chosen, it stays chosen
  m.forget(1);
  EXPECT_FALSE(m.over(2, 320 * MB));
  EXPECT_FALSE(m.over(3, 330 * MB));
  // the largest of the three passes the sum again: it stops, the others not
  EXPECT_TRUE(m.over(4, 380 * MB));
  EXPECT_FALSE(m.over(2, 330 * MB));
  m.forget(2), m.forget(3), m.forget(4);

  // each past the bound alone
  for (pid_t p = 10; p < 14; ++p) EXPECT_TRUE(m.over(p, 1100 * MB)) << p;
  for (pid_t p = 10; p < 14; ++p) m.forget(p);
  // under it together
  for (int round = 0; round < 3; ++round)
    for (pid_t p = 20; p < 24; ++p) EXPECT_FALSE(m.over(p, (200 + 20 * round) * MB)) << p;
}

// A forked process counts what it writes, not the pages it shares with its
// parent: 64 MB the parent touched are not the child's until the child
// writes them.
TEST(ScscpCallMemory, PrivatePagesOfAForkedProcess) {
  const size_t size = size_t(64 * MB);
  char* block = static_cast<char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(block, MAP_FAILED);
  memset(block, 1, size);
  int go[2], ready[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    char c;
    // shared with the parent first, then written over
    if (write(ready[1], "r", 1) != 1 || read(go[0], &c, 1) != 1) _exit(1);
    memset(block, 2, size);
    if (write(ready[1], "w", 1) != 1 || read(go[0], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const int64_t shared = zlk_private_memory(child);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const int64_t written = zlk_private_memory(child);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  munmap(block, size);
  EXPECT_LT(shared, 32 * MB);
  EXPECT_GE(written - shared, 60 * MB);
}

}  // namespace
