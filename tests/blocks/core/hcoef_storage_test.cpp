#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "blocks/core/hcoef_storage.h"
#include "coef/coefnum_testing.h"
#include "blocks/hcoef_testing.h"

namespace {

// Every kind's fresh array holds live zeros (the library records at the
// context's precision); values with limbs of their own are then released with
// the array, copies are deep, and the sanitizer sees every limb freed once.
TEST(HcoefStorage, ArraysOfEveryKindHoldLiveZerosAndCopyDeep) {
  t_hcoef_test_cells cells;
  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(200);
  for (int k : hcoef_test_kinds())
    hcoef_forkind(k, [&]<class P>() {
      typedef std::remove_pointer_t<P> E;
      Hcoef b = Hcoef_cree(3, k, eBHTypeCompact_NO);
      ASSERT_NE(b.data, nullptr) << k;
      for (int i = 0; i < 3; ++i) {
        const E& x = hcoef_elem<P>(b.data, i);
        EXPECT_TRUE(zlk_iszero(x)) << k << " " << i;
        if constexpr (std::is_same_v<E, __mpfr_struct[1]>) {
          EXPECT_EQ(mpfr_get_prec(x), 200);
        }
        if constexpr (std::is_same_v<E, __mpc_struct[1]>) {
          EXPECT_EQ(mpfr_get_prec(mpc_imagref(x)), 200);
        }
        if constexpr (std::is_same_v<E, __mpq_struct[1]>) {
          EXPECT_EQ(mpz_cmp_ui(mpq_denref(x), 1), 0);
        }
        if constexpr (std::is_same_v<E, ratovf>) {
          EXPECT_TRUE(x.num == 0 && x.den == 1);
        }
        if constexpr (std::is_same_v<E, zratovf>) {
          EXPECT_TRUE(x.re.den == 1 && x.im.den == 1 && x.im.num == 0);
        }
      }
      for (int i = 0; i < 3; ++i) hcoef_test_set(hcoef_elem<P>(b.data, i), i + 1);
      Hcoef c = Hcoef_copy(b);
      EXPECT_NE(c.data, b.data);
      hcoef_test_set(hcoef_elem<P>(b.data, 1), 9);
      E want;
      hcoef_elem_make(want);
      hcoef_test_set(want, 2);
      EXPECT_TRUE(hcoef_test_same(hcoef_elem<P>(c.data, 1), want)) << k << ": the copy shares the original's value";
      hcoef_elem_clear(want);
      Hcoef_free(&b);
      Hcoef_free(&c);
      EXPECT_TRUE(b.data == nullptr && b.count == 0 && b.kind == 0 && b.compact == 0);
    });
}

// Kind 0 has no array: nothing is made and nothing released (a release would
// free the stack address below); a count of 0 gives an array of no element.
TEST(HcoefStorage, ZeroKindAndEmptyArrays) {
  t_hcoef_test_cells cells;
  int marker = 0;
  EXPECT_EQ(HDALcallocC(5, BH_ZERO), nullptr);
  HDALfreeC(&marker, 5, BH_ZERO);
  Hcoef z = Hcoef_cree(4, BH_ZERO, eBHTypeCompact_NO);
  EXPECT_EQ(z.data, nullptr);
  for (int k : hcoef_test_kinds()) {
    void* a = HDALcallocC(0, k);
    EXPECT_NE(a, nullptr) << k;
    HDALfreeC(a, 0, k);
  }
}

// An element destroyed before its array is released is not destroyed again.
TEST(HcoefStorage, ReleasingClearedLibraryElementsFreesNothingTwice) {
  t_hcoef_test_cells cells;
  t_test_cctx tc;
  for (int k : hcoef_test_kinds())  // the multiprecision kinds, whose elements are library records
    if (!coefkind_ismachine(k)) hcoef_forkind(k, [&]<class P>() {
      void* a = HDALcallocC(4, k);
      for (int i = 0; i < 4; ++i) hcoef_test_set(hcoef_elem<P>(a, i), 100 + i);
      for (int i = 0; i < 4; i += 2) hcoef_elem_clear(hcoef_elem<P>(a, i));
      HDALfreeC(a, 4, k);
    });
}

// While a t_hcoef_zeros lives, the arrays of its count of fractions freed
// come back as zeros to the arrays of that count asked for, whatever they
// held (numbers past a word, a cleared element: that array made zeros
// anew); arrays of another count and those freed after it ends are the
// allocator's, as are the ones a second made meanwhile would keep. The
// checker reports the kept arrays left behind (holding numbers still) or
// freed twice.
TEST(HcoefStorage, FractionArraysFreedDuringAProductServeItsZeros) {
  t_hcoef_test_cells cells;
  t_test_cctx tc;
  auto at = [](void* a, int i) { return &static_cast<__mpq_struct*>(a)[i]; };
  const char* const values[] = {"3/7", "1180591620717411303425/18446744073709551629", "-5", "0"};
  {
    const t_hcoef_zeros zeros(4);
    const t_hcoef_zeros second(6);
    void* a = HDALcallocC(4, BH_RATMP);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(mpq_set_str(at(a, i), values[i], 10), 0);
    HDALfreeC(a, 4, BH_RATMP);
    void* b = HDALcallocC(4, BH_RATMP);
    EXPECT_EQ(b, a);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(mpq_sgn(at(b, i)), 0) << i;
      EXPECT_EQ(mpz_cmp_ui(mpq_denref(at(b, i)), 1), 0) << i;
    }
    mpq_set_str(at(b, 1), values[1], 10);
    EXPECT_EQ(hcoef_zeros_take(4, true), nullptr);
    void* c = HDALcallocC(4, BH_RATMP);
    ASSERT_EQ(mpq_set_str(at(c, 0), values[1], 10), 0);
    hcoef_elem_clear(hcoef_elem<__mpq_struct(*)[1]>(c, 2));
    HDALfreeC(c, 4, BH_RATMP);
    void* c2 = HDALcallocC(4, BH_RATMP);
    EXPECT_EQ(c2, c) << "a cleared element";
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(mpq_sgn(at(c2, i)), 0) << i;
      EXPECT_EQ(mpz_cmp_ui(mpq_denref(at(c2, i)), 1), 0) << i;
    }
    ASSERT_EQ(mpq_set_str(at(c2, 3), values[0], 10), 0);
    HDALfreeC(c2, 4, BH_RATMP);
    void* d = HDALcallocC(6, BH_RATMP);
    HDALfreeC(d, 6, BH_RATMP);
    EXPECT_EQ(hcoef_zeros_take(6, true), nullptr) << "another count";
    // left for its end, with c2, holding their numbers
    HDALfreeC(b, 4, BH_RATMP);
  }
  void* e = HDALcallocC(4, BH_RATMP);
  HDALfreeC(e, 4, BH_RATMP);
  EXPECT_EQ(hcoef_zeros_take(4, true), nullptr) << "after its end";
}

// Integers too, and arrays of each of several counts: each count's freed
// arrays come back, as zeros, to arrays of that count of the same kind, the
// numbers of a word or two keeping their blocks for the values written next
// (a zero of two limbs then takes a value of two without growing); a count
// not given, or an integer array asked as fractions, is not served. The
// checker reports an array kept twice or a block lost.
TEST(HcoefStorage, ArraysOfEachCountAndKindFreedDuringAProductServeTheirZeros) {
  t_hcoef_test_cells cells;
  t_test_cctx tc;
  const char* const values[] = {"-7", "36893488147419103233", "0", "-1361129467683753853853498429727072845825", "18446744073709551615"};
  std::vector<std::pair<void*, std::pair<int, int>>> left;  // freed once it ends
  {
    const t_hcoef_zeros zeros(std::vector<int>{5, 3, 0, 5, -2, 9});
    for (int kind : {BH_INTMP, BH_RATMP})
      for (int count : {3, 5, 9}) {
        const bool rational = kind == BH_RATMP;
        auto num = [&](void* a, int i) {
          return rational ? mpq_numref(&static_cast<__mpq_struct*>(a)[i]) : &static_cast<__mpz_struct*>(a)[i];
        };
        void* a = HDALcallocC(count, kind);
        // (set from a copy: each number's block just its size, as a product writes them)
        for (int i = 0; i < count; ++i) {
          mpz_t v;
          mpz_init_set_str(v, values[i % 5], 10);
          mpz_set(num(a, i), v);
          mpz_clear(v);
        }
        if (rational) mpz_set_ui(mpq_denref(&static_cast<__mpq_struct*>(a)[1]), 7);  // 36893488147419103233/7
        HDALfreeC(a, count, kind);
        EXPECT_EQ(hcoef_zeros_take(count, !rational), nullptr) << kind << " " << count << ": the other kind";
        EXPECT_EQ(hcoef_zeros_take(4, rational), nullptr) << kind << ": a count not given";
        void* b = HDALcallocC(count, kind);
        EXPECT_EQ(b, a) << kind << " " << count;
        for (int i = 0; i < count; ++i) {
          EXPECT_EQ(mpz_sgn(num(b, i)), 0) << kind << " " << count << " " << i;
          if (rational) EXPECT_EQ(mpz_cmp_ui(mpq_denref(&static_cast<__mpq_struct*>(b)[i]), 1), 0) << count << " " << i;
        }
        // element 1 held two limbs: its block takes two again, as a
        // product's sums are written (larger numbers' blocks went back)
        __mpz_struct* z = num(b, 1);
        EXPECT_EQ(z->_mp_alloc, 2) << kind << " " << count;
        if (count > 3) EXPECT_EQ(num(b, 3)->_mp_alloc, 0) << kind << " " << count;
        mp_limb_t* l = mpz_limbs_write(z, 2);
        l[0] = 5, l[1] = 9;
        mpz_limbs_finish(z, -2);
        EXPECT_TRUE(z->_mp_size == -2 && z->_mp_d[0] == 5 && z->_mp_d[1] == 9) << kind << " " << count;
        EXPECT_EQ(hcoef_zeros_take(count, rational), nullptr) << kind << " " << count << ": taken once";
        left.push_back({b, {count, kind}});
      }
  }
  for (auto& [data, ck] : left) HDALfreeC(data, ck.first, ck.second);
}

// Shrinking keeps the first elements by value, whatever the kind.
TEST(HcoefStorage, ResizeKeepsTheFirstElements) {
  t_hcoef_test_cells cells;
  t_test_cctx tc;
  for (int k : hcoef_test_kinds())
    hcoef_forkind(k, [&]<class P>() {
      typedef std::remove_pointer_t<P> E;
      Hcoef b = Hcoef_cree(5, k, eBHTypeCompact_SHORTINDICE);
      for (int i = 0; i < 5; ++i) hcoef_test_set(hcoef_elem<P>(b.data, i), 10 + i);
      void* index = b.index;
      Hcoef_resize(&b, 2);
      EXPECT_EQ(b.count, 2u);
      EXPECT_EQ(b.index, index) << "the index array stays";
      for (int i = 0; i < 2; ++i) {
        E want;
        hcoef_elem_make(want);
        hcoef_test_set(want, 10 + i);
        EXPECT_TRUE(hcoef_test_same(hcoef_elem<P>(b.data, i), want)) << k << " " << i;
        hcoef_elem_clear(want);
      }
      Hcoef_resize(&b, 0);
      EXPECT_TRUE(b.data == nullptr && b.index == nullptr && b.kind == 0);
    });
}

// The policies read positions unsigned (a 16-bit 65534 is not -2), read the
// sentinel at the count, and a dense block's position is its storage index.
TEST(HcoefStorage, CompactionPoliciesReadAndWritePositions) {
  Hcoef s{nullptr, Hcompact_cree(3, eBHTypeCompact_SHORTINDICE, 65534), 3, BH_DBL, eBHTypeCompact_SHORTINDICE};
  Hcoef l{nullptr, Hcompact_cree(3, eBHTypeCompact_INDICE, 70000), 3, BH_DBL, eBHTypeCompact_INDICE};
  const int pos[] = {2, 40000, 65533};
  for (int i = 0; i < 3; ++i) {
    functor_eBHTypeCompact_SHORTINDICE::set(&s, i, pos[i]);
    functor_eBHTypeCompact_INDICE::set(&l, i, pos[i] + 3000);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(functor_eBHTypeCompact_SHORTINDICE::get(&s, i), pos[i]);
    EXPECT_EQ(functor_eBHTypeCompact_INDICE::get(&l, i), pos[i] + 3000);
  }
  EXPECT_EQ(functor_eBHTypeCompact_SHORTINDICE::get(&s, 3), 65534);
  EXPECT_EQ(functor_eBHTypeCompact_INDICE::get(&l, 3), 70000);
  for (int i : {0, 7, 123456}) EXPECT_EQ(functor_eBHTypeCompact_NO::get(&s, i), i);
  // an index copy is a copy of the whole allocation, sentinel included
  void* c = Hcompact_copy(3, eBHTypeCompact_SHORTINDICE, s.index);
  Hcoef t = s;
  t.index = c;
  EXPECT_NE(c, s.index);
  for (int i = 0; i <= 3; ++i)
    EXPECT_EQ(functor_eBHTypeCompact_SHORTINDICE::get(&t, i), functor_eBHTypeCompact_SHORTINDICE::get(&s, i));
  EXPECT_EQ(Hcompact_cree(3, eBHTypeCompact_NO, 3), nullptr);
  EXPECT_EQ(Hcompact_copy(3, eBHTypeCompact_NO, s.index), nullptr);
  Hcompact_free(3, eBHTypeCompact_SHORTINDICE, c);
  Hcompact_free(3, eBHTypeCompact_SHORTINDICE, s.index);
  Hcompact_free(3, eBHTypeCompact_INDICE, l.index);
  EXPECT_EQ(coef_test_ice([] { Hcompact_cree(2, 3, 2); }).n, 1023);
}

// An element or index array the heap cannot give ends the process with fatal
// error 436 and the size asked for: no kernel is handed a null array. The child
// lets the sanitizer's allocator report the failure (above 1 GiB) instead of
// stopping on it.
TEST(HcoefStorageDeathTest, FailedArrayIsFatalWithItsSize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  t_hcoef_test_cells cells;
  const char* old = getenv("ASAN_OPTIONS");
  const std::string saved = old ? old : "";
  setenv("ASAN_OPTIONS", "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1024", 1);
  // 2^56 doubles: a size no heap gives
  EXPECT_EXIT(coef_kindrec(BH_DBL).memcalloc(1ULL << 56, BH_DBL), testing::ExitedWithCode(1),
              "576460752303423488 .*HDALcallocC");
  // a size past the address space: reported as the largest size
  EXPECT_EXIT(coef_kindrec(BH_ZRATMP).memcalloc(1ULL << 60, BH_ZRATMP), testing::ExitedWithCode(1),
              "18446744073709551615 .*HDALcallocC");
#if defined(ZELK_ASAN)
  // an index array of 2^31 - 1 positions and the sentinel, 32 bits each, and
  // the header: above the sanitizer's limit (without it the heap may give it)
  EXPECT_EXIT(Hcompact_cree(INT32_MAX, eBHTypeCompact_INDICE, 0), testing::ExitedWithCode(1),
              "8589934600 .*Hcompact_cree");
#endif
  if (old)
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
}

}  // namespace
