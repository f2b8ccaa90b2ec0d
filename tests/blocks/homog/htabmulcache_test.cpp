#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include "blocks/homog_testing.h"

namespace {

// The entries of a pinned table, as a flat copy.
std::vector<unsigned> entries(HMulTable* t) {
  Htabmulcache_lock(t);
  std::vector<unsigned> v;
  for (uint64_t r = 0; r < t->nrows; ++r)
    for (uint64_t c = 0; c < t->ncols; ++c) v.push_back(homog_test_entry(t, r, c));
  Htabmulcache_unlock(t);
  return v;
}
HMulTable* table(int i, int j) {
  int swap;
  return g_homoginfo.Hgettabmul(i, j, swap);
}
int64_t state(HMulTable* t) { return t->cache->state.load(); }
off_t filesize() {
  struct stat st;
  return fstat(fileno(Htabmulcache_get()->file), &st) == 0 ? st.st_size : -1;
}

// With no budget every registration spills the older tables not in use; a
// reload brings back the same entries; a table spilled a second time keeps its
// first copy and the file does not grow; the file has no name on disk.
TEST(HomogCache, SpillReloadAndSpillAgain) {
  t_homog_state st(3, 12);
  g_homoginfo.memlimit = 0;
  HMulTable *a = table(2, 3), *b = table(1, 4);
  const std::vector<unsigned> ea = entries(a), eb = entries(b);
  HMulTable* c = table(3, 3);
  EXPECT_EQ(a->rows, nullptr);
  EXPECT_EQ(b->rows, nullptr);
  EXPECT_NE(c->rows, nullptr);  // the newest stays until another arrives
  EXPECT_EQ(state(a), -1);
  ASSERT_NE(Htabmulcache_get()->file, nullptr);
  struct stat onDisk;
  EXPECT_NE(stat(Htabmulcache_get()->path, &onDisk), 0) << "the spill file is left in the temporary directory";
  const off_t offset = a->cache->offset;
  const off_t size = filesize();
  EXPECT_EQ(size, (off_t)(a->len + b->len));
  EXPECT_EQ(entries(a), ea);  // reloaded (c spilled to make room)
  EXPECT_EQ(entries(b), eb);  // reloaded: a spilled again, written once only
  EXPECT_EQ(a->cache->offset, offset);
  EXPECT_EQ(filesize(), size + (off_t)c->len);
  EXPECT_EQ(state(a), -1);
}

// Offsets past 2 GiB address the file right: a table written beyond them (the
// file made sparse up to 3 GiB) reads back as it was.
TEST(HomogCache, SpillFileBeyondTwoGigabytes) {
  t_homog_state st(3, 12);
  g_homoginfo.memlimit = 0;
  HMulTable* a = table(2, 3);
  table(1, 4);  // a spilled: the file exists
  FILE* f = Htabmulcache_get()->file;
  ASSERT_EQ(fseeko(f, (off_t)3 << 30, SEEK_SET), 0);
  ASSERT_EQ(fputc(0, f), 0);
  ASSERT_EQ(fflush(f), 0);
  HMulTable* b = table(3, 3);
  const std::vector<unsigned> eb = entries(b);
  table(2, 2);  // b spilled past 3 GiB
  ASSERT_EQ(state(b), -1);
  EXPECT_GT(b->cache->offset, (off_t)3 << 30);
  EXPECT_EQ(entries(b), eb);
  EXPECT_EQ(state(a), -1);
}

// A pinned table is passed over, never waited for: registration and reload go
// on over budget while the oldest table is in use.
TEST(HomogCache, PinnedTablesAreSkipped) {
  t_homog_state st(3, 12);
  g_homoginfo.memlimit = 0;
  HMulTable* a = table(2, 3);
  Htabmulcache_lock(a);
  HMulTable* b = table(1, 4);
  table(2, 2);  // spills b, passes over a
  EXPECT_NE(a->rows, nullptr);
  EXPECT_EQ(b->rows, nullptr);
  Htabmulcache_lock(b);  // reload while the oldest table is pinned
  EXPECT_NE(b->rows, nullptr);
  Htabmulcache_unlock(b);
  Htabmulcache_unlock(a);
  EXPECT_EQ(state(a), 0);
}

// Two threads pinning one spilled table: both end pinned on the entries read
// once, and it can be spilled again only after both let go.
TEST(HomogCache, TwoThreadsPinOneSpilledTable) {
  t_homog_state st(4, 12);
  g_homoginfo.memlimit = 0;
  HMulTable* a = table(3, 4);
  const std::vector<unsigned> ea = entries(a);
  table(2, 4);
  ASSERT_EQ(state(a), -1);
  const off_t size = filesize();
  std::thread t1([&] { Htabmulcache_lock(a); }), t2([&] { Htabmulcache_lock(a); });
  t1.join();
  t2.join();
  EXPECT_EQ(state(a), 2);
  EXPECT_EQ(filesize(), size + (off_t)table(2, 4)->len);  // the other table made room once
  table(1, 1);  // a is in use: not spilled
  EXPECT_EQ(state(a), 2);
  Htabmulcache_unlock(a);
  Htabmulcache_unlock(a);
  EXPECT_EQ(entries(a), ea);
}

// A spill file that cannot be made is run-time error 255 once; the tables stay
// in memory over budget and registration goes on.
TEST(HomogCache, NoSpillFileKeepsTablesInMemory) {
  t_homog_state st(3, 12);
  const char* old = getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", "/nonexistent/zelk-test-dir", 1);
  g_homoginfo.memlimit = 0;
  HMulTable* a = table(2, 3);
  EXPECT_TRUE(raises(255, [] { table(1, 4); }));
  zlk_seterrorflag(0);
  HMulTable* c = table(3, 3);
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(zlk_errorflag(), 0);
  EXPECT_NE(a->rows, nullptr);
  EXPECT_NE(c->rows, nullptr);
  EXPECT_EQ(Htabmulcache_get()->file, nullptr);
}

}  // namespace
