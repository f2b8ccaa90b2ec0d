#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <atomic>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include "runtime/system/zlk_os.h"

namespace {

// Sets or unsets an environment variable for the life of the object.
class t_envguard {
 public:
  t_envguard(const char* name, const char* value) : m_name(name) {
    if (const char* old = getenv(name)) m_old = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~t_envguard() {
    if (m_old) setenv(m_name.c_str(), m_old->c_str(), 1); else unsetenv(m_name.c_str());
  }
 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

int countfds() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (dirent* e = readdir(d)) if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

std::string readall(FILE* f) {
  std::string r;
  int c;
  while ((c = fgetc(f)) != EOF) r += static_cast<char>(c);
  return r;
}

}  // namespace

TEST(AlignedAlloc, AlignmentAndFailures) {
  struct Case { uint64_t align, size; int rc, err; uintptr_t mult; };
  const Case cases[] = {
      {8, 100, 0, 0, 16}, {1, 3, 0, 0, 16}, {16, 1, 0, 0, 16}, {64, 1000, 0, 0, 64}, {4096, 10, 0, 0, 4096},
      {24, 100, -1, EINVAL, 0}, {0, 100, -1, EINVAL, 0}, {8, 0, -1, 0, 0}, {16, UINT64_MAX - 4, -1, ENOMEM, 0},
  };
  for (const Case& c : cases) {
    void* p = reinterpret_cast<void*>(1);
    errno = 0;
    EXPECT_EQ(zlk_posix_memalign(&p, c.align, c.size), c.rc) << c.align << " " << c.size;
    if (c.rc == 0) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.mult, 0u) << c.align;
      memset(p, 0xab, c.size);  // the whole block is ours
    } else {
      EXPECT_EQ(p, nullptr);
      if (c.err) {
        EXPECT_EQ(errno, c.err) << c.align << " " << c.size;
      }
    }
    zlk_posix_memalign_free(p);
  }
  zlk_posix_memalign_free(nullptr);
}

// The text is measured before it is written: whatever its length, it comes
// whole, and the arguments are read once for each pass.
TEST(CheckedAlloc, FormattedTextOfAnyLength) {
  const std::string longword(5000, 'w');
  struct Case {
    std::string expected;
    char* got;
  };
  const Case cases[] = {
      {"", zlk_asprintf("%s", "")},
      {"-7|2.5|x", zlk_asprintf("%d|%g|%s", -7, 2.5, "x")},
      {longword + "|12345678901", zlk_asprintf("%s|%lld", longword.c_str(), 12345678901LL)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.got, nullptr);
    EXPECT_EQ(std::string(c.got), c.expected);
    free(c.got);
  }
}

TEST(AlignedAlloc, StaticAllocator) {
  for (uint64_t align : {16u, 32u, 256u}) {
    void* p = t_aligned_staticzlkallocator::allocate(10, 24, align);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
    memset(p, 1, 240);
    t_aligned_staticzlkallocator::deallocate(p, 10, 24, align);
  }
  EXPECT_EQ(t_aligned_staticzlkallocator::allocate(UINT64_MAX / 2, 4, 16), nullptr);
}

TEST(OsInfo, NamesAndFigures) {
  EXPECT_EQ(std::string(zlk_getosname()).rfind("Linux", 0), 0u);
  unsigned long long cur = 0, peak = 0;
  zlk_getmemused(cur, peak);
  EXPECT_GT(cur, 0u);
  EXPECT_GE(peak, cur);

  struct Case { const char* xdg; const char* home; const char* want; };
  const Case cases[] = {
      {"/x/data", "/h", "/x/data"}, {"", "/h", "/h"}, {nullptr, "/h", "/h"}, {nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    t_envguard g1("XDG_DATA_HOME", c.xdg), g2("HOME", c.home);
    const char* d = zlk_getuserdirectory();
    if (c.want) {
      EXPECT_STREQ(d, c.want);
    } else {
      EXPECT_EQ(d, nullptr);
    }
  }
}

// The memory-fit check answers from the machine's size read once: the bound
// is the machine's memory exactly, from every thread, and a budget set later
// still holds below it.
TEST(OsInfo, FitsInMemoryBoundIsTheMachines) {
  const unsigned long long pages = (unsigned long long)sysconf(_SC_PHYS_PAGES);
  const unsigned long long size = (unsigned long long)sysconf(_SC_PAGESIZE);
  ASSERT_GT(pages, 0u);
  const unsigned long long machine = pages * size;
  EXPECT_TRUE(zlk_fitsinmemory(0));
  EXPECT_TRUE(zlk_fitsinmemory(machine - 1));
  EXPECT_FALSE(zlk_fitsinmemory(machine));
  EXPECT_FALSE(zlk_fitsinmemory(~0ULL));
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i)
        if (!zlk_fitsinmemory(machine - 1) || zlk_fitsinmemory(machine)) wrong.fetch_add(1);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  zlk_setmemorylimit(1ULL << 20);
  EXPECT_TRUE(zlk_fitsinmemory((1ULL << 20) - 1));
  EXPECT_FALSE(zlk_fitsinmemory(1ULL << 20));
  zlk_setmemorylimit(0);
  EXPECT_TRUE(zlk_fitsinmemory(machine - 1));
}

// Reserved stacks count against a cap on the address space: under one, the
// threads' stacks together take an eighth of it at most, 8 MB each at least,
// in whole 64 KB units; without one each gets what it asked.
TEST(OsInfo, ThreadStacksShareACapOnTheAddressSpace) {
  const size_t mib = size_t(1) << 20, gib = size_t(1) << 30;
  struct t_row {
    size_t wanted;
    int count;
    uint64_t cap;
    size_t expected;  // 0: a share of the cap
  } rows[] = {
      {gib, 15, 0, gib},                  // no cap
      {gib, 15, uint64_t(1) << 40, gib},  // a cap far above
      {gib, 15, 4000ull * mib, 0},        {gib, 15, 2000ull * mib, 0}, {gib, 1, 2048ull * mib, 256 * mib},
      {gib, 15, 256ull * mib, 8 * mib},   // the least a thread gets
      {4 * mib, 15, 256ull * mib, 4 * mib},  // asked below the least: as asked
      {gib, 0, 4096ull * mib, 512 * mib},    // no count: one thread
  };
  for (const t_row& r : rows) {
    const size_t got = zlk_threadstacksize(r.wanted, r.count, r.cap);
    SCOPED_TRACE(testing::Message() << r.wanted << " " << r.count << " " << r.cap);
    if (r.expected) {
      EXPECT_EQ(got, r.expected);
    } else {
      EXPECT_LE((uint64_t)got * (uint64_t)r.count, r.cap / 8);
      EXPECT_GE(got, 8 * mib);
      EXPECT_EQ(got % (64 * 1024), 0u);
    }
  }
}

TEST(TempFile, PrivateFreshFiles) {
  char dirtpl[] = "/tmp/zelktmpXXXXXX";
  ASSERT_NE(mkdtemp(dirtpl), nullptr);
  const std::string dir = dirtpl;
  {
    t_envguard g("TMPDIR", dir.c_str());
    FILE* f1 = nullptr;
    FILE* f2 = nullptr;
    char* n1 = zlk_tmpnam(&f1, "w+b");
    char* n2 = zlk_tmpnam(&f2, "wt");
    ASSERT_NE(n1, nullptr);
    ASSERT_NE(n2, nullptr);
    EXPECT_STRNE(n1, n2);
    EXPECT_EQ(std::string(n1).rfind(dir + "/", 0), 0u) << n1;
    struct stat st;
    ASSERT_EQ(stat(n1, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_NE(f1, nullptr);
    ASSERT_NE(f2, nullptr);
    fputs("abc", f1);
    rewind(f1);
    EXPECT_EQ(readall(f1), "abc");
    fclose(f1);
    fclose(f2);
    unlink(n1);
    unlink(n2);
    free(n1);
    free(n2);
  }
  // A directory that does not exist, or one too long for the name: no file.
  const std::string longdir = "/" + std::string(1100, 'd');
  for (const std::string& bad : {dir + "/missing", longdir}) {
    t_envguard g("TMPDIR", bad.c_str());
    FILE* f = reinterpret_cast<FILE*>(1);
    EXPECT_EQ(zlk_tmpnam(&f, "w"), nullptr);
    EXPECT_EQ(f, nullptr);
  }
  rmdir(dirtpl);
}

TEST(Child, CatEchoesItsInput) {
  t_zlk_child* c = nullptr;
  FILE *in = nullptr, *out = nullptr;
  ASSERT_EQ(zlk_runchild("cat", &c, &in, &out, nullptr), 0);
  ASSERT_NE(c, nullptr);
  fputs("hi\n", in);
  fflush(in);
  char line[16] = {};
  ASSERT_NE(fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, "hi\n");
  zlk_stopchild(c, in, out, nullptr);
}

// Quotes group words and no shell sees the text.
TEST(Child, CommandLineWords) {
  struct Case { const char* cmd; const char* out; const char* err; };
  const Case cases[] = {
      {"printf \"%s|\" a \"b c\" 'd e' f\\ g \"q\\\"q\"", "a|b c|d e|f g|q\"q|", ""},
      {"printf '%s|' 'x;' '$(id)' '`id`'", "x;|$(id)|`id`|", ""},
      {"sh -c \"echo O; echo E >&2\"", "O\n", "E\n"},
  };
  for (const Case& k : cases) {
    t_zlk_child* c = nullptr;
    FILE *in = nullptr, *out = nullptr, *err = nullptr;
    ASSERT_EQ(zlk_runchild(k.cmd, &c, &in, &out, &err), 0) << k.cmd;
    fclose(in);
    EXPECT_EQ(readall(out), k.out) << k.cmd;
    EXPECT_EQ(readall(err), k.err) << k.cmd;
    zlk_stopchild(c, nullptr, out, err);
  }
}

TEST(Child, FailureLeavesNothingOpen) {
  const int before = countfds();
  for (const char* cmd : {"/nonexistent/zelk-no-such-program", "", "   "}) {
    t_zlk_child* c = reinterpret_cast<t_zlk_child*>(1);
    FILE *in = nullptr, *out = nullptr, *err = nullptr;
    EXPECT_NE(zlk_runchild(cmd, &c, &in, &out, &err), 0) << cmd;
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(in, nullptr);
    EXPECT_NE(zlk_runsimplechild(cmd, &c, -1), 0) << cmd;
  }
  EXPECT_EQ(countfds(), before);
}

// The kernel blocks its stop signals and ignores SIGPIPE; a child must start
// with neither, or it could not be stopped.
TEST(Child, StartsWithCleanSignalState) {
  sigset_t term, old;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &old);
  struct sigaction ign = {}, oldpipe;
  ign.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ign, &oldpipe);

  t_zlk_child* c = nullptr;
  FILE *in = nullptr, *out = nullptr;
  ASSERT_EQ(zlk_runchild("grep -E ^Sig(Blk|Ign) /proc/self/status", &c, &in, &out, nullptr), 0);
  const std::string status = readall(out);
  zlk_stopchild(c, in, out, nullptr);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGPIPE, &oldpipe, nullptr);

  unsigned long long blk = ~0ull, ign_mask = ~0ull;
  ASSERT_EQ(sscanf(status.c_str(), "SigBlk:\t%llx\nSigIgn:\t%llx", &blk, &ign_mask), 2) << status;
  EXPECT_EQ(blk, 0u);
  EXPECT_EQ(ign_mask & (1ull << (SIGPIPE - 1)), 0u);
}

// A child that ignores the termination request is killed after the bounded wait.
TEST(Child, StubbornChildIsKilled) {
  t_zlk_child* c = nullptr;
  FILE *in = nullptr, *out = nullptr;
  ASSERT_EQ(zlk_runchild("sh -c \"trap '' TERM; echo $$; exec sleep 60\"", &c, &in, &out, nullptr), 0);
  int pid = 0;
  ASSERT_EQ(fscanf(out, "%d", &pid), 1);
  zlk_stopchild(c, in, out, nullptr);
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(Child, SimpleChildInheritsDescriptor) {
  int p[2];
  ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
  const std::string cmd = "sh -c \"echo ok >&" + std::to_string(p[1]) + "\"";
  t_zlk_child* c = nullptr;
  ASSERT_EQ(zlk_runsimplechild(cmd.c_str(), &c, p[1]), 0);
  close(p[1]);
  EXPECT_EQ(zlk_waitfordatapipe(p[0]), 1);
  char buf[8] = {};
  EXPECT_EQ(read(p[0], buf, sizeof buf - 1), 3);
  EXPECT_STREQ(buf, "ok\n");
  zlk_stopchild(c, nullptr, nullptr, nullptr);
  close(p[0]);
  EXPECT_EQ(zlk_waitfordatapipe(p[0]), 0);
  EXPECT_EQ(zlk_waitfordatapipe(-1), 0);
}

// A kernel function under a C library name would take the place of the C
// library's for every library in the process.
// A noted stream answers as an unnoted one at every position, nested notes
// answer for their own streams, and a pipe stays unknown.
TEST(FileRemaining, NotedStreamsAnswerAsTheSystemDoes) {
  FILE* a = tmpfile();
  FILE* b = tmpfile();
  ASSERT_TRUE(a && b);
  std::vector<char> bytes(10000, 'x');
  ASSERT_EQ(fwrite(bytes.data(), 1, 10000, a), 10000u);
  ASSERT_EQ(fwrite(bytes.data(), 1, 300, b), 300u);
  rewind(a);
  rewind(b);
  char buf[4096];
  ASSERT_EQ(fread(buf, 1, 10, a), 10u);
  {
    const t_zlk_filesizenote na(a);
    EXPECT_EQ(zlk_file_remaining(a), 9990);
    for (size_t step : {1u, 7u, 4096u, 100u}) {
      ASSERT_EQ(zlk_fread(buf, step, a), step);
      const long pos = ftell(a);
      EXPECT_EQ(zlk_file_remaining(a), 10000 - pos) << step;
    }
    {
      const t_zlk_filesizenote nb(b);
      EXPECT_EQ(zlk_file_remaining(b), 300);
      ASSERT_EQ(fread(buf, 1, 299, b), 299u);
      EXPECT_EQ(zlk_file_remaining(b), 1);
      EXPECT_EQ(zlk_file_remaining(a), 10000 - ftell(a));
    }
    // to the end and a read past it
    ASSERT_EQ(fseek(a, 0, SEEK_END), 0);
    EXPECT_EQ(zlk_file_remaining(a), 0);
    EXPECT_EQ(zlk_fread(buf, 1, a), 0u);
  }
  rewind(a);
  EXPECT_EQ(zlk_file_remaining(a), 10000);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  FILE* p = fdopen(fds[0], "r");
  ASSERT_NE(p, nullptr);
  {
    const t_zlk_filesizenote np(p);
    EXPECT_EQ(zlk_file_remaining(p), -1);
  }
  fclose(p);
  close(fds[1]);
  fclose(a);
  fclose(b);
}

TEST(OsLayer, KernelDefinesNoCLibraryName) {
  Dl_info self;
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&zlk_posix_memalign), &self), 0);
  for (const char* name : {"posix_memalign", "posix_memalign_free", "pipe", "setenv", "getrusage", "ffs",
                           "catopen", "catgets", "catclose", "tmpnam", "signal"}) {
    void* sym = dlsym(RTLD_DEFAULT, name);
    if (sym == nullptr) continue;
    Dl_info where;
    ASSERT_NE(dladdr(sym, &where), 0) << name;
    EXPECT_STRNE(where.dli_fname, self.dli_fname) << name;
  }
}

namespace {
// Whether the page at p is present and a private copy (not the file's page).
bool copied_page(const void* p) {
  FILE* f = fopen("/proc/self/pagemap", "rb");
  if (!f) return false;
  uint64_t e = 0;
  const bool read = fseek(f, long(reinterpret_cast<uintptr_t>(p) / 4096 * 8), SEEK_SET) == 0 &&
                    fread(&e, sizeof e, 1, f) == 1;
  fclose(f);
  return read && ((e >> 63) & 1) && !((e >> 61) & 1);
}
}  // namespace

// A read makes present ahead of its blocks what it has left to read, two
// steps at most: a small file the pages its blocks fill, not steps of a
// large file's; a large file its two whole steps; a block larger than what
// the read says is left, room for that block alone.
TEST(HeapAhead, StepsNoLargerThanWhatIsLeftToRead) {
  constexpr size_t least = t_zlk_heapahead::kLeast, step = t_zlk_heapahead::kStep;
  struct t_case {
    size_t block;
    long long file;
    int blocks;  // taken, -1: as many as the file holds
    size_t lo, hi;
  };
  const t_case cases[] = {
      {1000, 512 << 10, -1, 0, 2 * least},
      {40 << 10, 256 << 10, -1, 0, 2 * least},
      {1000, 100ll << 20, 1, 2 * step - 1024, 2 * step},
      {1000, 100ll << 20, 3000, 2 * step - 3000 * 1024, 2 * step},
      {(size_t)1 << 20, 4 << 10, 1, least, 2 * least},
  };
  for (const t_case& c : cases) {
    t_zlk_heapahead ahead;
    long long left = c.file;
    for (int k = 0; left > 0 && k != c.blocks; ++k, left -= (long long)c.block) ahead.need(c.block, left);
    EXPECT_GE(ahead.ahead(), c.lo) << "blocks of " << c.block << " bytes, " << c.file << " bytes read";
    EXPECT_LE(ahead.ahead(), c.hi) << "blocks of " << c.block << " bytes, " << c.file << " bytes read";
  }
}

// Every record of the table reads what fill wrote into the one image; a write
// lands in its own record alone and copies only the page it falls in. A table
// or a record size the views cannot take is refused before anything is
// touched.
TEST(MapRecords, ViewsOfOneImage) {
  constexpr size_t page = 4096, size = 3 * page;
  constexpr int count = 5;
  auto* table = static_cast<unsigned char*>(
      mmap(nullptr, size * count + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(table, MAP_FAILED);
  const auto fill = [](void* image, void*) {
    auto* b = static_cast<unsigned char*>(image);
    for (size_t i = 0; i < size; ++i) b[i] = (unsigned char)(i * 7 + 3);
  };
  const auto holds_image = [](const unsigned char* r) {
    for (size_t i = 0; i < size; ++i)
      if (r[i] != (unsigned char)(i * 7 + 3)) return false;
    return true;
  };
  struct t_refused {
    size_t offset, size;
    int count;
  };
  // off the page, a part of a page, no record
  for (const t_refused& c : {t_refused{8, size, count}, t_refused{0, size + 8, count}, t_refused{0, size, 0}}) {
    memset(table, 0x5a, size * count + page);
    bool called = false;
    EXPECT_FALSE(zlk_maprecords(table + c.offset, c.size, c.count, [](void*, void* a) { *static_cast<bool*>(a) = true; },
                                &called));
    EXPECT_FALSE(called);
    for (size_t i = 0; i < size * count + page; ++i) ASSERT_EQ(table[i], 0x5a) << i;
  }
  ASSERT_TRUE(zlk_maprecords(table, size, count, fill, nullptr));
  for (int k = 0; k < count; ++k) EXPECT_TRUE(holds_image(table + k * size)) << k;
  table[2 * size + page + 5] = 0;
  for (int k = 0; k < count; ++k)
    if (k != 2) EXPECT_TRUE(holds_image(table + k * size)) << k;
  EXPECT_EQ(table[2 * size + page + 5], 0);
  EXPECT_EQ(table[2 * size + page + 6], (unsigned char)((page + 6) * 7 + 3));
  EXPECT_TRUE(copied_page(table + 2 * size + page));
  EXPECT_FALSE(copied_page(table + 2 * size));
  EXPECT_FALSE(copied_page(table + 3 * size + page));
  // the range past the records is left as it was
  EXPECT_EQ(table[size * count], 0x5a);
  munmap(table, size * count + page);
  // tables of one view, of whole views and of a part view at the end
  for (int n : {1, 3, 4, 5, 9, 13}) {
    SCOPED_TRACE(testing::Message() << n << " records");
    auto* t = static_cast<unsigned char*>(
        mmap(nullptr, size * n + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(t, MAP_FAILED);
    memset(t, 0x5a, size * n + page);
    ASSERT_TRUE(zlk_maprecords(t, size, n, fill, nullptr));
    for (int k = 0; k < n; ++k) EXPECT_TRUE(holds_image(t + k * size)) << k;
    t[(n - 1) * size] = 0;
    for (int k = 0; k + 1 < n; ++k) EXPECT_TRUE(holds_image(t + k * size)) << k;
    EXPECT_EQ(t[(n - 1) * size], 0);
    EXPECT_EQ(t[size * n], 0x5a);
    munmap(t, size * n + page);
  }
}
