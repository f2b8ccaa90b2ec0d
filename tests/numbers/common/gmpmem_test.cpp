#include <gtest/gtest.h>
#include <gmp.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "clock_wait.h"
#include "numbers/libs/flintlib.h"
#include "numbers/common/gmpmem.h"
#include "coef/coef_numtypes.h"
#include "numbers/common/numlife.h"
#include "runtime/system/system.h"

namespace {

// A block keeps its bytes when it grows or shrinks, within a size class,
// across the classes and to and from the heap; freeing each block at its last
// size leaves nothing behind for the checker to report.
TEST(GmpMem, GrowingAndShrinkingKeepTheBytes) {
  const std::vector<std::vector<size_t>> chains = {
      {8, 16},             // within the least class
      {16, 24, 32},        // to the next
      {24, 8},             // and back
      {32, 40, 64},        // to the largest, within it
      {48, 24, 56},        // from the largest and back
      {64, 72, 200},       // the largest to the heap
      {300, 40, 16},       // the heap down to the classes
      {8, 4096, 8, 24, 1000, 32, 64, 8},
  };
  for (const auto& sizes : chains) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    unsigned char* p = static_cast<unsigned char*>(zlk_gmpmem_alloc(sizes[0]));
    for (size_t i = 0; i < sizes[0]; ++i) p[i] = (unsigned char)(i * 7 + 1);
    for (size_t k = 1; k < sizes.size(); ++k) {
      const size_t kept = std::min(sizes[k - 1], sizes[k]);
      p = static_cast<unsigned char*>(zlk_gmpmem_realloc(p, sizes[k - 1], sizes[k]));
      for (size_t i = 0; i < kept; ++i) ASSERT_EQ(p[i], (unsigned char)(i * 7 + 1)) << "byte " << i;
      for (size_t i = kept; i < sizes[k]; ++i) p[i] = (unsigned char)(i * 7 + 1);
    }
    zlk_gmpmem_free(p, sizes.back());
  }
}

// Live blocks of all sizes never overlap.
TEST(GmpMem, LiveBlocksAreDistinct) {
  std::mt19937 g(3);
  std::vector<std::pair<unsigned char*, size_t>> live;
  for (int i = 0; i < 20000; ++i) {
    const size_t n = 1 + g() % 80;
    auto* p = static_cast<unsigned char*>(zlk_gmpmem_alloc(n));
    memset(p, i & 0xff, n);
    live.push_back({p, n});
    if (g() % 3 == 0) {
      const size_t j = g() % live.size();
      zlk_gmpmem_free(live[j].first, live[j].second);
      live[j] = live.back();
      live.pop_back();
    }
  }
  // every block still holds the byte it was filled with
  for (auto& [p, n] : live) {
    for (size_t i = 1; i < n; ++i) ASSERT_EQ(p[i], p[0]);
    zlk_gmpmem_free(p, n);
  }
}

// The own limb of an integer cell is never freed (the address sanitizer reports
// a free of an address inside a block) and grows into a block of its own
// holding its bytes, the cell left as it was.
TEST(GmpMem, OwnLimbOfAnIntegerCellStaysWithItsCell) {
  __mpz_struct* z = zlk_mpzcell_alloc();
  ASSERT_TRUE(zlk_mpz_ownlimb(z));
  ASSERT_TRUE(zlk_mpzcell_inown(z));
  mp_limb_t* own = z->_mp_d;
  ASSERT_TRUE(zlk_cellblock_holds(own));
  own[0] = 0x0123456789abcdefULL;
  EXPECT_EQ(zlk_gmpmem_realloc(own, 8, 8), own);
  for (size_t n : {16, 24, 200}) {
    auto* q = static_cast<mp_limb_t*>(zlk_gmpmem_realloc(own, 8, n));
    EXPECT_NE(q, own);
    if (n <= 16) {
      EXPECT_FALSE(zlk_cellblock_holds(q));
    }
    EXPECT_EQ(q[0], 0x0123456789abcdefULL);
    EXPECT_EQ(own[0], 0x0123456789abcdefULL);
    zlk_gmpmem_free(q, n);
  }
  zlk_gmpmem_free(own, 8);
  EXPECT_EQ(own[0], 0x0123456789abcdefULL);
  zlk_mpzcell_free(z);
  // blocks of one limb never look like an own limb, nor their records
  for (size_t n : {1, 8, 16}) {
    void* p = zlk_gmpmem_alloc(n);
    EXPECT_FALSE(zlk_cellblock_holds(p)) << n;
    zlk_gmpmem_free(p, n);
  }
  mpz_t one;
  mpz_init_set_ui(one, 5);
  EXPECT_FALSE(zlk_mpz_ownlimb(one));
  mpz_clear(one);
}

std::string hexof(const __mpz_struct* z) {
  char* s = mpz_get_str(nullptr, 16, z);
  std::string r = s;
  void (*gfree)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &gfree);
  gfree(s, strlen(s) + 1);
  return r;
}

// Whatever GMP does to the records of cells (growing, shrinking back, swapping
// the records of two cells), a value moved out of a cell stays right after
// every cell is freed: a limb of a cell, its own or after a swap another's, is
// copied, never taken. The checker reports a limb read after its cell went,
// freed twice or left behind.
TEST(GmpMem, ValuesMovedOutOfCellsOutliveTheCells) {
  std::mt19937_64 g(11);
  std::vector<__mpz_struct*> cells;
  mpz_t big;
  mpz_init(big);
  for (int i = 0; i < 3000; ++i) {
    __mpz_struct* z = zlk_mpzcell_alloc();
    switch (i % 4) {
      case 0: mpz_set_si(z, (long)g()); break;  // in the own limb
      case 1:                                   // grown out of it
        mpz_ui_pow_ui(big, 3, 40 + g() % 100);
        mpz_set(z, big);
        break;
      case 2:  // grown, then shrunk back to one limb of a block
        mpz_set_ui(z, 7 + g() % 1000);
        mpz_mul_2exp(z, z, 64);
        mpz_tdiv_q_2exp(z, z, 64);
        break;
      default: break;  // zero
    }
    cells.push_back(z);
  }
  for (size_t i = 0; i + 1 < cells.size(); i += 3) mpz_swap(cells[i], cells[i + 1]);
  std::vector<std::string> want;
  for (auto* z : cells) want.push_back(hexof(z));
  std::vector<__mpz_struct> out(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    move(&out[i], cells[i]);
    mpz_init(cells[i]);
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    t_intmpcell p = reinterpret_cast<t_intmpcell>(cells[(i * 7919) % cells.size()]);  // out of order
    clear(p);
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(hexof(&out[i]), want[i]) << i;
    mpz_clear(&out[i]);
  }
  mpz_clear(big);
}

// Integers and fractions freed in a row through chains of blocks, as the
// leaves of a freed series are: cells in their own limb, grown out of it to
// every class of blocks and to the heap, shrunk back, zero, swapped with
// another cell; fractions of small and large parts. The numbers kept and
// those made afterwards, which take the freed blocks again, hold their
// values; the checker reports a block freed twice, by the wrong size or
// left behind.
TEST(GmpMem, NumbersFreedThroughChainsLeaveTheOthersWhole) {
  std::mt19937_64 g(23);
  mpz_t big;
  mpz_init(big);
  struct t_num {
    bool rational;
    void* cell;
  };
  auto make = [&](int i) {
    if (i % 6 < 4) {
      __mpz_struct* z = zlk_mpzcell_alloc();
      switch (i % 6) {
        case 0: mpz_set_si(z, (long)g()); break;
        case 1:  // grown to 2 .. 12 limbs: each class and the heap
          mpz_ui_pow_ui(big, 3, 41 * (1 + g() % 12));
          mpz_set(z, big);
          break;
        case 2:
          mpz_set_ui(z, 7 + g() % 1000);
          mpz_mul_2exp(z, z, 64 * (1 + g() % 9));
          mpz_tdiv_q_2exp(z, z, 64 * 9);
          break;
        default: break;  // zero
      }
      return t_num{false, z};
    }
    auto* q = static_cast<__mpq_struct*>(zlk_mpqcell_alloc());
    mpq_init(q);
    mpz_ui_pow_ui(mpq_numref(q), 5, i % 6 == 4 ? 1 + g() % 20 : 30 * (1 + g() % 12));
    mpz_ui_pow_ui(mpq_denref(q), 7, 1 + g() % 60);
    return t_num{true, q};
  };
  auto text = [&](const t_num& x) {
    if (!x.rational) return hexof(static_cast<__mpz_struct*>(x.cell));
    const __mpq_struct* q = static_cast<__mpq_struct*>(x.cell);
    return hexof(mpq_numref(q)) + "/" + hexof(mpq_denref(q));
  };
  auto clearone = [](t_num& x) {
    if (x.rational) {
      t_ratmpcell p = reinterpret_cast<t_ratmpcell>(x.cell);
      clear(p);
    } else {
      t_intmpcell p = reinterpret_cast<t_intmpcell>(x.cell);
      clear(p);
    }
  };
  std::vector<t_num> nums;
  for (int i = 0; i < 3000; ++i) nums.push_back(make(i));
  // the records of two cells swapped (a limb of each then in the other's
  // cell): both go in the chains
  std::vector<bool> swapped(nums.size(), false);
  for (size_t i = 0; i + 7 < nums.size(); i += 7)
    if (!nums[i].rational && !nums[i + 6].rational) {
      mpz_swap(static_cast<__mpz_struct*>(nums[i].cell), static_cast<__mpz_struct*>(nums[i + 6].cell));
      swapped[i] = swapped[i + 6] = true;
    }
  std::vector<t_num> kept;
  std::vector<std::string> want;
  {
    t_gmpmem_chains chains;
    for (size_t i = 0; i < nums.size(); ++i) {
      const size_t at = (i * 7919) % nums.size();  // out of order
      t_num& x = nums[at];
      if (i % 3 == 0 && !swapped[at]) {
        kept.push_back(x);
        want.push_back(text(x));
      } else if (x.rational) {
        t_ratmpcell p = reinterpret_cast<t_ratmpcell>(x.cell);
        clear(p, chains);
      } else {
        t_intmpcell p = reinterpret_cast<t_intmpcell>(x.cell);
        clear(p, chains);
      }
    }
  }
  std::vector<t_num> fresh;
  std::vector<std::string> freshwant;
  for (int i = 0; i < 2000; ++i) {
    fresh.push_back(make(i));
    freshwant.push_back(text(fresh.back()));
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(text(kept[i]), want[i]) << i;
    clearone(kept[i]);
  }
  for (size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(text(fresh[i]), freshwant[i]) << i;
    clearone(fresh[i]);
  }
  mpz_clear(big);
}

// Decimal text of a run of GMP computations whose numbers grow from one limb
// to thousands and shrink back, so that every block is grown, moved between
// the classes and freed.
std::string gmp_workload() {
  std::string out;
  mpz_t a, b, c;
  mpz_init_set_ui(a, 1);
  mpz_init_set_si(b, -3);
  mpz_init(c);
  for (int i = 1; i < 400; ++i) {
    mpz_mul_ui(a, a, (unsigned long)i);
    mpz_mul(c, a, b);
    mpz_tdiv_q_2exp(b, c, (mp_bitcnt_t)(i % 97) * 64);
    mpz_add_ui(b, b, 1);
    if (i % 50 == 0) {
      char* s = mpz_get_str(nullptr, 16, b);
      out += s;
      out += ';';
      void (*gfree)(void*, size_t);
      mp_get_memory_functions(nullptr, nullptr, &gfree);
      gfree(s, strlen(s) + 1);
    }
  }
  for (int i = 0; i < 400; ++i) mpz_tdiv_q_ui(a, a, 7);
  char* s = mpz_get_str(nullptr, 16, a);
  out += s;
  void (*gfree)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &gfree);
  gfree(s, strlen(s) + 1);
  mpz_clear(a);
  mpz_clear(b);
  mpz_clear(c);
  return out;
}

// Fractions turned back into zeros keep their denominators' blocks (and
// small numerators theirs) and serve again: every kind of value (zero, small,
// numerator or denominator past one or two words, negative) reads as a fresh
// zero, then takes a value in place, by a sum with itself as an operand too,
// as a block's element does. A
// denominator held in the own limb of an integer cell is no block to keep:
// the array is left live, the zeros made before it included, and freed as
// any other. The checker reports a block freed twice or left behind.
TEST(GmpMem, FractionsTurnedBackIntoZerosServeAgain) {
  const char* const values[] = {"0", "3/7", "-5", "1180591620717411303425/3", "1/18446744073709551629",
                                "-36893488147419103232/36893488147419103233",
                                "6277101735386680763835789423207666416102355444464034512897/5"};
  const size_t n = sizeof values / sizeof values[0];
  std::vector<__mpq_struct> v(n);
  zlk_mpq_zeros(v.data(), n);
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(mpq_set_str(&v[i], values[i], 10), 0) << values[i];
  ASSERT_TRUE(zlk_mpq_rezeros(v.data(), n));
  mpq_t zero, x, want;
  mpq_init(zero), mpq_init(x), mpq_init(want);
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_TRUE(mpq_equal(&v[i], zero));
    EXPECT_EQ(mpz_cmp_ui(mpq_denref(&v[i]), 1), 0);
    // v[i] += values[n - 1 - i], twice
    mpq_set_str(x, values[n - 1 - i], 10);
    mpq_canonicalize(x);
    mpq_add(&v[i], &v[i], x);
    mpq_add(&v[i], &v[i], x);
    mpq_add(want, x, x);
    EXPECT_TRUE(mpq_equal(&v[i], want));
  }
  // a denominator in a cell's own limb: the array stays live
  __mpz_struct* cell = zlk_mpzcell_alloc();
  mpz_set_ui(cell, 1);
  ASSERT_TRUE(zlk_mpz_ownlimb(cell));
  const size_t at = 3;
  mpz_swap(mpq_denref(&v[at]), cell);
  mpq_set_str(x, "2/9", 10);
  mpq_set(&v[at + 1], x);
  EXPECT_FALSE(zlk_mpq_rezeros(v.data(), n));
  for (size_t i = 0; i < at; ++i) EXPECT_TRUE(mpq_equal(&v[i], zero)) << i;
  EXPECT_TRUE(mpq_equal(&v[at + 1], x));
  mpz_swap(mpq_denref(&v[at]), cell);
  // a zero never written is passed over, whatever holds its denominator: it
  // stays the zero it is, the others are made zeros around it
  mpq_t untouched;
  mpq_init(untouched);
  mpz_swap(mpq_denref(untouched), cell);
  std::swap(v[at], *untouched);
  EXPECT_TRUE(zlk_mpq_rezeros(v.data(), n));
  for (size_t i = 0; i < n; ++i) EXPECT_TRUE(mpq_equal(&v[i], zero)) << i;
  EXPECT_TRUE(zlk_mpz_ownlimb(mpq_denref(&v[at])));
  std::swap(v[at], *untouched);
  mpz_swap(mpq_denref(untouched), cell);
  mpq_clear(untouched);
  zlk_mpzcell_free(cell);
  zlk_mpq_clears(v.data(), n);
  mpq_clear(zero), mpq_clear(x), mpq_clear(want);
}

// GMP computes the same through these functions as through the C heap. Where
// the functions are not GMP's already, a child process installs them before
// making any number.
TEST(GmpMem, GmpComputesTheSameThroughTheSlabs) {
  const std::string here = gmp_workload();
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fd[0]);
    if (!zlk_gmpmem_installed()) mp_set_memory_functions(zlk_gmpmem_alloc, zlk_gmpmem_realloc, zlk_gmpmem_free);
    const std::string there = gmp_workload();
    const bool same = write(fd[1], there.data(), there.size()) == (ssize_t)there.size();
    _exit(same ? 0 : 1);
  }
  close(fd[1]);
  std::string there;
  char buf[4096];
  for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) there.append(buf, (size_t)n);
  close(fd[0]);
  int status = 0;
  ASSERT_TRUE(wait_child_by_clock(pid, &status, 300));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(here.size(), 1000u);
  EXPECT_EQ(there, here);
}

}  // namespace

namespace {

// What a refused block threw inside a recoverable scope, or why it did not.
int refused(void (*ask)(), size_t bytes, const char* source) {
  try {
    ask();
  } catch (const t_zlk_nomemory& e) {
    return e.bytes() == bytes && strcmp(e.source(), source) == 0 ? 0 : 3;
  }
  return 2;
}

// The child of the death test: every check, its number when one fails.
int recoverablechild() {
#ifndef ZELK_ASAN
  // without the checker's budget the system gives what it has: a cap makes
  // the sizes below fail as they would on a smaller machine
  struct rlimit cap = {size_t(1) << 32, size_t(1) << 32};
  if (setrlimit(RLIMIT_AS, &cap) != 0) return 10;
#endif
  constexpr size_t kHuge = size_t(1) << 60;
  if (zlk_recoverable()) return 11;
  t_zlk_recoverable outer;
  struct t_case {
    void (*ask)();
    size_t bytes;
    const char* source;
  };
  const t_case cases[] = {
      {[] { (void)zlk_malloc(kHuge, "one"); }, kHuge, "one"},
      {[] { (void)zlk_calloc(size_t(1) << 30, size_t(1) << 30, "two"); }, kHuge, "two"},
      {[] { (void)zlk_gmpmem_alloc(kHuge); }, kHuge, "fballoc_alloc"},
      {[] { zlk_nomemory(77, "direct"); }, 77, "direct"},
  };
  for (const t_case& c : cases)
    if (int r = refused(c.ask, c.bytes, c.source)) return 20 + r;
  // a block that cannot grow stays the caller's, whole
  char* p = static_cast<char*>(zlk_malloc(16, "keep"));
  memcpy(p, "fifteen letters", 16);
  try {
    p = static_cast<char*>(zlk_realloc(p, kHuge, "grow"));
    return 30;
  } catch (const t_zlk_nomemory& e) {
    if (e.bytes() != kHuge || strcmp(p, "fifteen letters") != 0) return 31;
  }
  free(p);
  // through GMP's own code: a number that cannot grow keeps its value
  mpz_t z;
  mpz_init_set_ui(z, 12345);
  try {
    mpz_realloc2(z, (mp_bitcnt_t)1 << 36);  // 8 GB of limbs
    return 40;
  } catch (const t_zlk_nomemory& e) {
    if (e.bytes() != (size_t(1) << 33) || mpz_cmp_ui(z, 12345) != 0) return 41;
  }
  mpz_mul_ui(z, z, 2);
  if (mpz_cmp_ui(z, 24690) != 0) return 42;
  mpz_clear(z);
  // FLINT's blocks, once it is loaded with the kernel's functions (builds with
  // FLINT)
#ifdef ZELK_HAVE_FLINT
  using t_flintmalloc = void* (*)(size_t);
  if (zlk_flint_ready()) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(zlk_flintlib_ifloaded()->flint_cleanup), &info)) return 62;
    void* flint = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    auto fm = flint ? reinterpret_cast<t_flintmalloc>(dlsym(flint, "flint_malloc")) : nullptr;
    if (flint) dlclose(flint);
    if (!fm) return 63;
    try {
      fm(kHuge);
      return 60;
    } catch (const t_zlk_nomemory& e) {
      if (e.bytes() != kHuge || strcmp(e.source(), "flint_malloc") != 0) return 61;
    }
  }
#endif
  {
    t_zlk_recoverable inner;
  }
  // the outer scope still holds once an inner one ends
  if (!zlk_recoverable() || refused(cases[0].ask, kHuge, "one") != 0) return 50;
  return 0;
}

// A recording library call that a refusal unwinds gives back what it made and
// kept, of every size and however it was grown, and nothing else: a block
// made before it and freed in it is not freed again, one made by a call that
// returned and still held (as MPFR's caches hold theirs) stays whole. MPFR's
// exponent range, which its functions widen while they work, is set back.
// The checker reports a block freed twice, read after it was freed, or kept.
// The blocks are asked for as the libraries ask, through GMP's functions,
// which are the kernel's own again once no call records.
TEST(GmpMem, AnUnwoundLibraryCallGivesBackWhatItMadeAndKept) {
  void* (*alloc)(size_t);
  void* (*grow)(void*, size_t, size_t);
  void (*release)(void*, size_t);
  auto* before = static_cast<unsigned char*>(zlk_gmpmem_alloc(40));
  unsigned char* held = nullptr;
  {
    t_gmpmem_libcall call(true);
    mp_get_memory_functions(&alloc, nullptr, nullptr);
    held = static_cast<unsigned char*>(alloc(3000));
    memset(held, 5, 3000);
    call.done();
  }
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  try {
    t_gmpmem_libcall call(true);
    mp_get_memory_functions(&alloc, &grow, &release);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    release(before, 40);
    std::vector<void*> made;
    for (size_t n : {8, 24, 64, 200, 20000, 100000}) made.push_back(alloc(n));
    release(made[1], 24);
    made[0] = grow(made[0], 8, 48);      // within the classes
    made[3] = grow(made[3], 200, 30000);  // on the heap
    made[2] = grow(made[2], 64, 16);      // from the classes down
    // a block made, freed, and its address made again
    void* again = alloc(16);
    release(again, 16);
    made.push_back(alloc(16));
    throw t_zlk_nomemory(1 << 20, "test");
  } catch (const t_zlk_nomemory&) {
  }
  EXPECT_EQ(mpfr_get_emin(), emin);
  EXPECT_EQ(mpfr_get_emax(), emax);
  mp_get_memory_functions(&alloc, &grow, &release);
  EXPECT_TRUE(alloc == zlk_gmpmem_alloc && grow == zlk_gmpmem_realloc && release == zlk_gmpmem_free);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(held[i], 5) << i;
  zlk_gmpmem_free(held, 3000);
}

// Inside a recoverable scope a refused block throws its size and allocator
// instead of ending the process, through GMP's and FLINT's code as well, and
// what could not grow is left whole; scopes nest. Outside any, the same refusal is still
// fatal error 436 with its size.
TEST(GmpMemDeathTest, RefusedBlocksThrowInsideARecoverableScopeOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* old = getenv("ASAN_OPTIONS");
  const std::string saved = old ? old : "";
  setenv("ASAN_OPTIONS", "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1024", 1);
  EXPECT_EXIT(exit(recoverablechild()), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(zlk_malloc(size_t(1) << 60, "outside"), testing::ExitedWithCode(1), "1152921504606846976 .*outside");
  if (old)
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
}

}  // namespace
