// The typed vectors: storage and element access, element-wise functions with
// and without hand-over, the real layer (positions, histograms, index vectors,
// logic), the complex layer, reductions and Newton-Cotes integrals. The double
// and quad kinds compute alike: random vectors give them the same answers.
#include "numeric/vectors/vecnumt.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <random>
#include <vector>
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "runtime/messages/messages.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

using Vecnumt = VecnumWorld;
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Builds a complex vector on the heap; the caller releases it with Vdelete or hands it over to an
// operation that does.
t_vecnumzdbl* zvec(const std::vector<complexe>& x) {
  auto* v = new t_vecnumzdbl(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) v->set(i, x[i]);
  return v;
}
// NaN matches NaN here so that expected lists can contain it. Zeros of either sign compare equal.
bool same(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; }
// The size is asserted before the loop because the loop reads got up to the length of want. A
// failed ASSERT leaves this helper, not the calling test.
void expect_values(const t_vecnum* v, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(v->getSize(), want.size()) << what;
  const auto got = values(v);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << what << " at " << i << ": " << got[i];
}

TEST_F(Vecnumt, StorageGrowsEmptiesAndWritesRanges) {
  t_vecnumdbl e(nullptr, 0);
  EXPECT_EQ(e.getData(), nullptr);
  // The last index of an empty vector is 0 - 1 in 32-bit unsigned arithmetic, so it must not be
  // used as a loop bound without testing the size first.
  EXPECT_EQ(e.end(), 4294967295u);
  e.set0();

  t_vecnumdbl* v = vec({1, 2, 3});
  ASSERT_TRUE(v->reset(5, 1, 0));
  expect_values(v, {0, 0, 0, 0, 0}, "reset");
  ASSERT_TRUE(v->reset(3, 0, 2));  // aligned by two elements
  EXPECT_EQ(v->cgetmemalign(), 2);
  // The alignment is counted in elements: two doubles are 16 bytes.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v->getData()) % 16, 0u);
  // The second argument of reset was 0 this time, so no zeros are requested and the elements are
  // written before they are read.
  for (int i = 0; i < 3; ++i) v->set(i, double(i + 1));
  ASSERT_TRUE(v->increasesize(3));
  EXPECT_EQ(v->getSize(), 6u);
  EXPECT_EQ(v->cgetmemalign(), 0);
  // Growth by three keeps the first three elements but gives up the alignment. Only the kept
  // elements are compared, as nothing is expected of the new ones.
  const std::vector<double> grown = values(v);
  EXPECT_EQ(std::vector<double>(grown.begin(), grown.begin() + 3), (std::vector<double>{1, 2, 3}));

  v->set0();
  v->set(tabnum_borne{2, 6, 2, 1}, 7.0);  // 1-based 2, 4, 6
  expect_values(v, {0, 7, 0, 7, 0, 7}, "range");
  // Positions count from 1 and are truncated: 3.9 writes index 2 and 1.0 writes index 0.
  t_vecnumdbl* pos = vec({3.9, 1.0});
  v->set_vind(pos, 9.0);
  expect_values(v, {9, 7, 9, 7, 0, 7}, "positions");

  t_vecnumdbl w(nullptr, 0);
  // The block changes owner: w holds the six elements and v is left empty with a null pointer, yet
  // the object v must still be released.
  w.movedata(*v);
  EXPECT_EQ(v->getSize(), 0u);
  EXPECT_EQ(v->getData(), nullptr);
  EXPECT_EQ(w.getSize(), 6u);
  pos->Vdelete();
  v->Vdelete();
}

// Sizes are 32-bit, so a larger count must be caught before it is narrowed: 2^32 would become 0,
// and 2 + 0xffffffff would become 1. After each refusal the vector still has its two elements.
TEST_F(Vecnumt, CountsBeyond32BitsAreRefused) {
  t_vecnumdbl* v = vec({1, 2});
  EXPECT_TRUE(raises(375, [&] { EXPECT_FALSE(v->reset(uint64_t(1) << 32, 1, 0)); }));
  expect_values(v, {1, 2}, "unchanged");
  EXPECT_TRUE(raises(375, [&] { EXPECT_FALSE(v->increasesize(0xffffffffu)); }));
  EXPECT_TRUE(raises(375, [&] { v->Vresize(uint64_t(1) << 33); }));
  EXPECT_EQ(v->getSize(), 2u);
  v->Vdelete();
}

// Blocks past the memory the process may have: a copy and a resize with a
// constant are refused (375) and the vector keeps its elements.
TEST_F(Vecnumt, BlocksPastTheMemoryLimitAreRefused) {
  // 2^17 doubles take 1 MiB and the limit below is half of that. The vector is therefore built
  // before the limit is set.
  const size_t n = size_t(1) << 17;
  t_vecnumdbl* v = vec(std::vector<double>(n, 3.0));
  // The destructor lifts the limit at the end of the inner block, even if an assertion leaves the
  // test early; otherwise later allocations would be refused too.
  struct t_limit {
    t_limit() { zlk_setmemorylimit(n * sizeof(double) / 2); }
    ~t_limit() { zlk_setmemorylimit(0); }
  };
  {
    t_limit limit;
    // Starts as a non-null pointer so that the null found afterwards must come from copy itself.
    t_vecnum* c = v;
    EXPECT_TRUE(raises(375, [&] { c = v->copy(); }));
    EXPECT_EQ(c, nullptr);
    t_constante seven(nullptr, doublcoef(7));
    EXPECT_TRUE(raises(375, [&] { v->Vresizecst(2 * n, &seven); }));
  }
  expect_values(v, std::vector<double>(n, 3.0), "unchanged");
  t_vecnum* c = v->copy();
  expect_values(c, std::vector<double>(n, 3.0), "copy within the limit");
  c->Vdelete();
  v->Vdelete();
}

// A large block released is handed to the next request of about its size,
// its pages already there; a request it cannot hold never gets it.
TEST_F(Vecnumt, LargeBlocksAreKeptForTheNextOfAboutTheirSize) {
  // A block kept by earlier work could answer the first request and spoil the pointer comparison,
  // so the store is emptied first and again after each case.
  zlk_vecnum_releasekept();
  const uint64_t n = uint64_t(1) << 20;  // 8 MiB of doubles
  const struct {
    uint64_t count;
    bool checked;
    // When this is false the address is not checked, because malloc may return the same one on its
    // own; the block's size and writability still are.
    bool same;  // the kept block comes back
  } cases[] = {{n, false, true}, {n, true, true}, {n + n / 16, false, false}, {n - n / 16, true, true},
               {2 * n, false, false}, {n / 4, true, false}};
  for (const auto& c : cases) {
    void* p = zlk_vecnum_allocblock(n, sizeof(double), 0);
    std::memset(p, 1, n * sizeof(double));
    zlk_vecnum_freeblock(p, 0);
    void* q = c.checked ? zlk_vecnum_tryallocblock(c.count, sizeof(double), 0)
                        : zlk_vecnum_allocblock(c.count, sizeof(double), 0);
    ASSERT_NE(q, nullptr);
    if (c.same) EXPECT_EQ(q, p) << c.count;
    // malloc_usable_size accepts only the start of a malloc block, so this also relies on an
    // unaligned request giving back the very pointer malloc gave.
    EXPECT_GE(malloc_usable_size(q), c.count * sizeof(double)) << c.count;
    std::memset(q, 2, c.count * sizeof(double));  // the whole request is writable
    zlk_vecnum_freeblock(q, 0);
    zlk_vecnum_releasekept();
  }
}

TEST_F(Vecnumt, ConversionsIntoElements) {
  t_vecnumintdbl iv(nullptr, 3);
  // 2^53 + 1 is not a double, so the interval takes the neighbours 2^53 and 2^53 + 2. 2^40 + 1 is
  // exact and gives two equal bounds.
  iv.set(0, (long long)((1LL << 53) + 1));
  iv.set(1, (long long)((1LL << 40) + 1));
  iv.set(2, 2.5);
  EXPECT_EQ(iv.get(0).inf, std::ldexp(1.0, 53));
  EXPECT_EQ(iv.get(0).sup, std::ldexp(1.0, 53) + 2);
  EXPECT_TRUE(iv.get(1).inf == std::ldexp(1.0, 40) + 1 && iv.get(1).sup == iv.get(1).inf);
  EXPECT_TRUE(iv.get(2).inf == 2.5 && iv.get(2).sup == 2.5);
  t_vecnumzquad zq(nullptr, 2);
  zq.set(0, complexe{1, 2});
  zq.set(1, 3.0);
  EXPECT_TRUE(zq.get(0).re == 1 && zq.get(0).im == 2 && zq.get(1).re == 3 && zq.get(1).im == 0);

  double x = 0;
  char* end = nullptr;
  const char* text = "1.5e3abc";
  t_dbltype::strtodata(text, &end, 0, x);
  EXPECT_EQ(x, 1500.0);
  EXPECT_EQ(end, text + 5);
  const char* word = "zz";
  // Text without a number gives 0 and leaves end at the start. The value alone cannot tell this
  // from a real zero; the end pointer can.
  t_quadtype::strtodata(word, &end, 0, x);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(end, word);
  // MPFR reads the text at the element's own precision: one tenth correctly
  // rounded at 200 bits, as the correctly rounded quotient 1 / 10 is
  mpfr_t tenth, quotient;
  // The variable list ends with a null pointer, which needs the cast because a variadic call does
  // not convert it to mpfr_ptr.
  mpfr_inits2(200, tenth, quotient, (mpfr_ptr)nullptr);
  const char* point1 = "0.1;";
  t_fpmptype::strtodata(point1, &end, 0, *tenth);
  EXPECT_EQ(end, point1 + 3);
  mpfr_set_ui(quotient, 10, MPFR_RNDN);
  mpfr_ui_div(quotient, 1, quotient, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(tenth, quotient));
  EXPECT_NE(mpfr_cmp_d(tenth, 0.1), 0);  // not the double nearest to one tenth
  t_fpmptype::strtodata(word, &end, 0, *tenth);
  EXPECT_EQ(end, word);
  mpfr_clears(tenth, quotient, (mpfr_ptr)nullptr);
}

TEST_F(Vecnumt, ResizeWithAConstant) {
  t_vecnumzdbl* z = zvec({{1, 1}});
  t_constante real(nullptr, doublcoef(2.5)), cplx(nullptr, doublcomplcoef(1, 2));
  // The constant fills the whole vector, the element already there included, so {1, 1} becomes
  // {2.5, 0} as well.
  z->Vresizecst(4, &real);
  ASSERT_EQ(z->getSize(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(z->get(i).re == 2.5 && z->get(i).im == 0.0);
  t_vecnumdbl* v = vec({1});
  // Two refusals are told apart: 627 for a complex constant given to a real vector, 626 for an
  // argument that is no constant at all. Both come before the size changes.
  EXPECT_TRUE(raises(627, [&] { v->Vresizecst(3, &cplx); }));
  EXPECT_TRUE(raises(626, [&] { v->Vresizecst(3, z); }));
  expect_values(v, {1}, "unchanged");
  v->Vresizecst(2, &real);
  expect_values(v, {2.5, 2.5}, "real");
  z->Vdelete();
  v->Vdelete();
}

TEST_F(Vecnumt, ElementFunctionsWithAndWithoutHandOver) {
  t_vecnumdbl* v = vec({4, -1, 0});
  const std::vector<double> before = values(v);
  t_idcommon* r = v->Vsqrt(&ctx, 0);
  ASSERT_NE(r, v);
  EXPECT_EQ(r->getName(), nullptr);
  EXPECT_EQ(r->getFlag(), IDF_VECDBL);
  expect_values(static_cast<t_vecnum*>(r), {2, nan, 0}, "sqrt");
  // Compares bytes, so a changed sign of zero in the operand would be noticed as well.
  EXPECT_EQ(std::memcmp(values(v).data(), before.data(), 3 * sizeof(double)), 0);
  r->Vdelete();
  EXPECT_EQ(v->Vlog(&ctx, 1), v);
  expect_values(v, {std::log(4.0), nan, -inf}, "log in place");
  v->Vdelete();

  t_vecnumzdbl* z = zvec({{-1, 0}, {4, 0}});
  auto* s = static_cast<t_vecnumzdbl*>(z->Vsqrt(&ctx, 0));
  // The root is taken through modulus and angle: half of pi is not exact in double, so its cosine
  // leaves 6.1e-17 where the exact real part is 0.
  EXPECT_EQ(s->get(0).re, 6.123233995736766e-17);  // the polar form
  EXPECT_EQ(s->get(0).im, 1.0);
  EXPECT_TRUE(s->get(1).re == 2.0 && s->get(1).im == 0.0);
  s->Vdelete();
  t_idcommon* none = nullptr;
  // Hand-over holds on failure too, so z must not be released again. The interval vector below
  // passes 0 and stays with the test.
  EXPECT_TRUE(raises(209, [&] { none = z->Verf(&ctx, 1); }));  // the operand is released
  EXPECT_EQ(none, nullptr);

  t_vecnumintdbl* iv = new t_vecnumintdbl(nullptr, 2);
  iv->set(0, t_dbiasinterval{-1, 1});
  iv->set(1, t_dbiasinterval{2, 3});
  EXPECT_TRUE(raises(209, [&] { iv->Verf(&ctx, 0); }));
  auto* sg = static_cast<t_vecnumintdbl*>(iv->Vsign(&ctx, 0));
  // An interval with zero inside has no single sign, and 2147483647 is returned in its place; [2,
  // 3] gives a plain 1.
  EXPECT_EQ(sg->get(0).inf, 2147483647.0);
  EXPECT_EQ(sg->get(1).inf, 1.0);
  sg->Vdelete();
  iv->Vdelete();
}

TEST_F(Vecnumt, RealLayerPositionsHistogramsAndLogic) {
  t_vecnumdbl* v = vec({3, 7, 7, 1});
  // Positions count from 1 and the first of equal values wins: the two sevens give 2, not 3.
  EXPECT_EQ(v->Vimax(), 2);
  EXPECT_EQ(v->Vimin(), 4);
  t_idcommon* m = v->Vmax(0);
  EXPECT_EQ(coef2dbl(static_cast<t_constante*>(m)->getcoef()), 7.0);
  m->Vdelete();
  t_vecnumdbl* e = vec({});
  t_vecnumdbl none(nullptr, 0);
  EXPECT_TRUE(raises(146, [&] { EXPECT_EQ(none.Vimin(), 0); }));
  EXPECT_TRUE(raises(149, [&] { EXPECT_EQ(none.Vimax(), 0); }));
  EXPECT_TRUE(raises(148, [&] { EXPECT_EQ(e->Vmin(1), nullptr); }));  // released all the same

  // Bins include their lower bound and the last one also its upper: 0 and 0.5 fall in the first,
  // 1, 1.5 and 2 in the second, and 2.5 is not counted.
  t_vecnumdbl* x = vec({0, 0.5, 1, 1.5, 2, 2.5});
  t_vecnumdbl* b = vec({0, 1, 2});
  t_vecnum* h = x->Vhisto(b);
  expect_values(h, {2, 3}, "histogram");
  h->Vdelete();
  t_vecnumdbl* bad = vec({0, 2, 1});
  t_vecnumdbl* one = vec({0});
  // Bounds must increase (77) and there must be at least two of them (76).
  EXPECT_TRUE(raises(77, [&] { EXPECT_EQ(x->Vhisto(bad), nullptr); }));
  EXPECT_TRUE(raises(76, [&] { EXPECT_EQ(x->Vhisto(one), nullptr); }));

  struct {
    std::vector<double> x;
    std::vector<unsigned> want;
  } const sorts[] = {{{3, 1, 2}, {2, 3, 1}}, {{5, 5}, {1, 2}}, {{4}, {1}}};
  // The ranking lists where each value in order comes from: in {3, 1, 2} the smallest stands at
  // position 2, then 3, then 1.
  for (const auto& c : sorts) {
    t_vecnumdbl* s = vec(c.x);
    std::vector<unsigned> idx(c.x.size());
    ASSERT_TRUE(s->Vqsort_index(idx.data()));
    EXPECT_EQ(idx, c.want);
    s->Vdelete();
  }
  t_vecnumdbl* n = vec({2.5, 3.5});
  t_idcommon* ni = n->Vnint(&ctx, 1);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  expect_values(static_cast<t_vecnum*>(ni), {2, 4}, "nint");

  t_vecnumdbl* a = vec({0, 1, 2});
  t_vecnumdbl* c = vec({3, 0, 4});
  t_vecnum* land = a->Vcmpand(false, c, false);
  expect_values(land, {0, 0, 1}, "and");
  t_vecnumdbl* o1 = vec({0, 0, nan});
  t_vecnumdbl* o2 = vec({0, 2, 0});
  // NaN counts as true because it differs from zero. The first operand is handed over and holds
  // the result, so lor is released below and o1 is not.
  t_vecnum* lor = o1->Vcmpor(true, o2, false);
  EXPECT_EQ(lor, o1);
  expect_values(lor, {0, 1, 1}, "or");
  EXPECT_TRUE(raises(143, [&] { EXPECT_EQ(a->Vcmpand(false, one, false), nullptr); }));
  // bounds and accumulators of another kind are never read as this one
  t_vecnumquad* qb = vec<t_vecnumquad>({0, 1, 2});
  EXPECT_TRUE(raises(485, [&] { EXPECT_EQ(x->Vhisto(qb), nullptr); }));
  t_idcommon* acc = qb;
  EXPECT_TRUE(raises(485, [&] { a->VMAXTERME(acc, 0); }));
  EXPECT_EQ(acc, qb);
  // The fold starts from null: the first call stores a copy of a, as a is not handed over, and the
  // next two take the larger value element by element. The first element goes 0, 1, 4. Vectors
  // passed with 1 are gone afterwards, which is why f1, f2 and f3 are missing from the release
  // list.
  t_idcommon* fold = nullptr;
  t_vecnumdbl* f1 = vec({1, 5, 3});
  t_vecnumdbl* f2 = vec({4, 2, 3});
  a->VMAXTERME(fold, 0);  // a copy starts the fold
  f1->VMAXTERME(fold, 1);
  f2->VMAXTERME(fold, 1);
  expect_values(static_cast<t_vecnum*>(fold), {4, 5, 3}, "fold");
  t_vecnumdbl* f3 = vec({1});
  EXPECT_TRUE(raises(150, [&] { f3->VMAXTERME(fold, 1); }));
  fold->Vdelete();
  qb->Vdelete();

  for (t_idcommon* o : {(t_idcommon*)v, (t_idcommon*)x, (t_idcommon*)b, (t_idcommon*)bad, (t_idcommon*)one, ni,
                        (t_idcommon*)a, (t_idcommon*)c, (t_idcommon*)land, (t_idcommon*)lor, (t_idcommon*)o2})
    o->Vdelete();

  t_vecnumintdbl iv(nullptr, 2);
  iv.set(0, t_dbiasinterval{0, 2});
  iv.set(1, t_dbiasinterval{1, 3});
  // An interval takes the lead only when it lies wholly above the current one, so overlapping
  // intervals leave the first position in place.
  EXPECT_EQ(iv.Vimax(), 1);  // [1, 3] is not certainly above [0, 2]
}

TEST_F(Vecnumt, IndexVectorsAreCheckedAndReadThroughTheirOwnKind) {
  t_vecnumdbl* v = vec({10, 20, 30});
  // An index may repeat and need not be in order; the result has one element for each index.
  t_vecnumdbl* at = vec({3, 1, 3});
  t_vecnum* r = v->Vextract_indices(at);
  expect_values(r, {30, 10, 30}, "extract");
  r->Vdelete();
  t_vecnumquad* qat = vec<t_vecnumquad>({2.7});
  r = v->Vextract_indices(qat);  // a quad index vector, truncated
  expect_values(r, {20}, "quad indices");
  r->Vdelete();
  t_vecnumdbl* out = vec({4});
  // Truncation comes before the range test, so 0.5 becomes 0 and falls below the first position.
  t_vecnumdbl* half = vec({0.5});
  t_vecnumdbl* notnum = vec({nan, 1});
  EXPECT_TRUE(raises(300, [&] { EXPECT_EQ(v->Vextract_indices(out), nullptr); }));
  EXPECT_NE(last_error_text().find('4'), std::string::npos);
  EXPECT_TRUE(raises(300, [&] { EXPECT_FALSE(half->Vcheck_indices(3u)); }));
  EXPECT_TRUE(raises(574, [&] { EXPECT_EQ(v->Vextract_indices(notnum), nullptr); }));
  // A NaN index is reported apart from one out of range, and the message carries its position in
  // the index vector, here 1.
  EXPECT_NE(last_error_text().find('1'), std::string::npos);
  t_vecnumdbl* stepped = vec({2, 5, 8});
  t_vecnumdbl* off = vec({4});
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(stepped->Vcheck_indices(tabnum_borne{2, 10, 3, 1})); }));
  // 4 lies between 2 and 10 but not on the steps 2, 5, 8, so being within the bounds is not
  // enough.
  EXPECT_TRUE(raises(300, [&] { EXPECT_FALSE(off->Vcheck_indices(tabnum_borne{2, 10, 3, 1})); }));

  t_vecnumzdbl* z = zvec({{1, 1}, {2, 2}, {3, 3}});
  t_vecnumdbl* frac = vec({2.9});
  auto* zr = static_cast<t_vecnumzdbl*>(z->Vextract_indices(frac));
  EXPECT_TRUE(zr->get(0).re == 2 && zr->get(0).im == 2);
  zr->Vdelete();
  // a complex index vector holds no positions
  EXPECT_TRUE(raises(209, [&] { EXPECT_FALSE(z->Vcheck_indices(3u)); }));
  for (t_idcommon* o : {(t_idcommon*)v, (t_idcommon*)at, (t_idcommon*)qat, (t_idcommon*)out, (t_idcommon*)half,
                        (t_idcommon*)notnum, (t_idcommon*)stepped, (t_idcommon*)off, (t_idcommon*)z,
                        (t_idcommon*)frac})
    o->Vdelete();
}

TEST_F(Vecnumt, ComplexLayerPartsAndSetters) {
  t_vecnumzdbl* z = zvec({{3, 4}, {0, -2}});
  EXPECT_STREQ(z->Vgettypename(), "VNUMC");
  EXPECT_EQ(z->Vwritefile_getcolmax(), 2);
  t_idcommon* a = z->Vabs(&ctx, 0);
  EXPECT_EQ(a->getFlag(), IDF_VECDBL);
  expect_values(static_cast<t_vecnum*>(a), {5, 2}, "abs");
  a->Vdelete();
  t_vecnumzdbl* w = zvec({{0, 0}, {-1, 0}});
  // The angles are real, so they cannot go into the complex operand: even with hand-over the
  // result is another object and w is released by the call.
  t_idcommon* g = w->Varg(&ctx, 1);  // the operand is released
  expect_values(static_cast<t_vecnum*>(g), {0, M_PI}, "arg");
  g->Vdelete();
  // A real value clears the imaginary parts here, whereas adding a real value further down leaves
  // them alone.
  z->setall(2.5);
  EXPECT_TRUE(z->get(1).re == 2.5 && z->get(1).im == 0);
  z->setall(complexe{1, 1});
  *z += 1.0;
  EXPECT_TRUE(z->get(0).re == 2 && z->get(0).im == 1);
  *z += complexe{0, 1};
  EXPECT_TRUE(z->get(0).re == 2 && z->get(0).im == 2);
  z->setri(1, 7, 8);
  EXPECT_TRUE(z->get(1).re == 7 && z->get(1).im == 8);
  z->Vdelete();
}

TEST_F(Vecnumt, ReductionsAndServices) {
  std::vector<double> x = {1};
  // 1e-16 is below half the spacing of doubles at 1, so the plain sum drops all ten terms and
  // stays at 1, while the compensated sum carries them along.
  for (int i = 0; i < 10; ++i) x.push_back(1e-16);
  t_vecnumdbl* v = vec(x);
  double s;
  v->sum(s);
  EXPECT_EQ(s, 1.0);
  v->sum_kahan(s);
  EXPECT_EQ(s, 1.000000000000001);
  t_vecnumdbl e(nullptr, 0);
  // An empty vector's product is 0 here, not the mathematical 1; callers that multiply partial
  // products must allow for it.
  e.prod(s);
  EXPECT_EQ(s, 0.0);
  e.sum_kahan(s);
  EXPECT_EQ(s, 0.0);

  t_vecnumdbl* ten = vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  t_vecnum* r = ten->Vextract_borne(tabnum_borne{2, 9, 3, 1});
  expect_values(r, {2, 5, 8}, "extract range");
  r->Vdelete();
  // A range whose end precedes its start gives an empty vector, not null, so it is released like
  // any other.
  r = ten->Vextract_borne(tabnum_borne{4, 3, 1, 1});
  EXPECT_EQ(r->getSize(), 0u);
  r->Vdelete();

  t_vecnumdbl* abcd = vec({10, 20, 30, 40});
  // Any nonzero mask value selects, so 2 works like 1.
  t_vecnumdbl* mask = vec({0, 1, 0, 2});
  t_idcommon* sel = abcd->Vselect(mask);
  expect_values(static_cast<t_vecnum*>(sel), {20, 40}, "select");
  sel->Vdelete();
  t_constante k(nullptr, doublcoef(1));
  EXPECT_TRUE(raises(243, [&] { EXPECT_EQ(abcd->Vselect(ten), nullptr); }));
  EXPECT_TRUE(raises(550, [&] { EXPECT_EQ(abcd->Vselect(&k), nullptr); }));
  t_vecnumdbl* zs = vec({0, -0.0, nan, 1});
  // NaN counts as nonzero and -0.0 as zero, which leaves NaN and 1.
  EXPECT_EQ(zs->countnonzero(), 2u);
  EXPECT_TRUE(zs->Viszero(1));
  EXPECT_FALSE(zs->Viszero(2));
  EXPECT_TRUE(vnelt::cmpne(nan, nan));
  t_vecnumdbl* twin = vec({0, 0, nan, 1});
  EXPECT_FALSE(zs->Vcmpeq2bool(twin));  // NaN is equal to nothing
  EXPECT_TRUE(zs->Vcmpne2bool(twin));
  for (t_idcommon* o : {(t_idcommon*)v, (t_idcommon*)ten, (t_idcommon*)abcd, (t_idcommon*)mask, (t_idcommon*)zs,
                        (t_idcommon*)twin})
    o->Vdelete();
}

TEST_F(Vecnumt, NewtonCotesRules) {
  // Cubes at 0 to 6, whose integral is 6^4 / 4 = 324. The three rules are exact for cubics, and
  // their orders divide the six steps, so all seven points are used.
  t_vecnumdbl* y = vec({0, 1, 8, 27, 64, 125, 216});
  for (int order : {2, 3, 6}) {
    double r;
    int n;
    y->integ_newtoncotes(r, 1.0, n, t_idcommon::esum_plain, order);
    EXPECT_EQ(r, 324.0) << order;
    EXPECT_EQ(n, 7) << order;
  }
  t_vecnumdbl* six = vec({0, 1, 8, 27, 64, 125});
  double r;
  int n;
  // Five steps cannot be cut into pairs: the rule stops after four, sets n to the five points used
  // and leaves the rest of the range to the caller.
  six->integ_newtoncotes(r, 1.0, n, t_idcommon::esum_kahan, 2);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(r, 64.0);  // x^3 on [0, 4]
  EXPECT_TRUE(raises(469, [&] { y->integ_newtoncotes(r, 1.0, n, t_idcommon::esum_plain, 7); }));
  EXPECT_EQ(n, 0);
  t_vecnumdbl* two = vec({0, 1});
  EXPECT_TRUE(raises(430, [&] { two->integ_newtoncotes(r, 1.0, n, t_idcommon::esum_plain, 2); }));
  EXPECT_EQ(r, 0.0);
  t_vecnumdbl* sq = vec({0, 0.0625, 0.25, 0.5625, 1});
  sq->integ_newtoncotes(r, 0.25, n, t_idcommon::esum_plain, 2);
  EXPECT_EQ(r, 0.3333333333333333);
  EXPECT_EQ(n, 5);
  // the trapezoid and the interval kind, which encloses the double result
  sq->integ_newtoncotes(r, 0.25, n, t_idcommon::esum_plain, 1);
  // Step 0.25 times (0/2 + 0.0625 + 0.25 + 0.5625 + 1/2) is 0.34375, above 1/3 as expected for a
  // convex function.
  EXPECT_EQ(r, 0.34375);
  t_vecnumintdbl iv(nullptr, 5);
  for (int i = 0; i < 5; ++i) iv.set(i, sq->get(i));
  t_dbiasinterval ir;
  iv.integ_newtoncotes(ir, t_dbiasinterval{0.25, 0.25}, n, t_idcommon::esum_kahan, 2);
  EXPECT_LE(ir.inf, 1.0 / 3);
  EXPECT_GE(ir.sup, 1.0 / 3);
  for (t_idcommon* o : {(t_idcommon*)y, (t_idcommon*)six, (t_idcommon*)two, (t_idcommon*)sq}) o->Vdelete();
}

// What f writes into a temporary stream.
template <class F>
std::string written(F f) {
  // The length is the stream position after f, so f must leave the stream at its end. The text is
  // then read back and cut to the bytes really read.
  FILE* t = tmpfile();
  f(t);
  std::string out(ftell(t), '\0');
  rewind(t);
  out.resize(fread(out.data(), 1, out.size(), t));
  fclose(t);
  return out;
}

TEST_F(Vecnumt, FiguresAndSummaries) {
  t_vecnumdbl v(nullptr, 1000);
  // The totals start at nonzero values to show that the call adds to them: 5 + 8000 bytes and 1 +
  // 1000 elements.
  unsigned long long bytes = 5;
  unsigned long count = 1;
  const std::string line = written([&](FILE* f) { v.Vbilan_mem(f, "v", bytes, count); });
  EXPECT_EQ(bytes, 8005u);
  EXPECT_EQ(count, 1001u);
  char want[128];
  snprintf(want, sizeof want, "%20s\t\t%20lu\t\t%20u\n", "v", 8000ul, 1000u);
  EXPECT_EQ(line, want);
  t_vecnumzquad z(nullptr, 0);
  EXPECT_EQ(z.getMemsize(), 0u);
  const std::string stat = written([&](FILE* f) { z.Vstat(&ctx, f); });
  EXPECT_EQ(stat.find('\n'), stat.size() - 1) << stat;  // the statistics line only, no memory line
  const std::string withmem = written([&](FILE* f) { v.Vstat(&ctx, f); });
  EXPECT_NE(withmem.find("8000"), std::string::npos) << withmem;
  const std::string resume = written([&](FILE* f) { v.Vdisplay_resume(&ctx, f); });
  EXPECT_TRUE(matches_catalogue_format(resume, zlk_getmsginfo(4))) << resume;
  const char *name, *type;
  char* details;
  v.Vinspect(&name, &type, &details);
  EXPECT_EQ(name, nullptr);
  EXPECT_STREQ(type, "VNUMR");
  EXPECT_NE(std::string(details).find("1000"), std::string::npos);
  // The details are an allocated string that the caller frees; the name and type are not.
  free(details);
}

// MathML and TeX of every machine kind, the TeX always in the factorized style
// whatever the context's, and the string forms of the real kinds.
TEST_F(Vecnumt, ExportsAsMathMLTeXAndStrings) {
  t_vecnumdbl* d = vec({2.5, -1});
  t_vecnumzdbl* z = zvec({{1, -2}});
  t_vecnumzquad zq(nullptr, 1);
  zq.set(0, complexe{0.5, 3});
  t_vecnumintdbl iv(nullptr, 1);
  iv.set(0, t_dbiasinterval{1, 2});
  t_vecnumdbl e(nullptr, 0);
  struct {
    const t_vecnum* v;
    const char* ml;
  } const ml[] = {
      {d, "<vector>\n<cn type='real'> 2.5 </cn>\n<cn type='real'> -1 </cn>\n</vector>\n"},
      {z, "<vector>\n<cn type='complex-cartesian'> 1 <sep/> -2  </cn>\n</vector>\n"},
      {&zq, "<vector>\n<cn type='complex-cartesian'> 0.5<sep/> 3</cn>\n</vector>\n"},
      // the interval's bounds in all their digits
      {&iv, "<vector>\n<interval><cn type='real'> 1</cn><cn type='real'> 2</cn></interval>\n</vector>\n"},
      {&e, "<vector>\n</vector>\n"},
  };
  for (const auto& c : ml) {
    int ok = 0;
    // The text is compared in full, so the uneven blanks between kinds matter: the double kind
    // puts a space before the separator and the quad kind does not.
    EXPECT_EQ(written([&](FILE* f) { ok = c.v->Vexport_mlfile(&ctx, f); }), c.ml);
    EXPECT_TRUE(ok);
  }

  ctx.setAffdist(eaffdist_rows);  // a tabular style would add column separators
  EXPECT_EQ(written([&](FILE* f) { EXPECT_TRUE(d->Vexport_texfile(&ctx, f)); }),
            "\\begin{array}{c}\n+2.5\\\\\n-1\\\\\n\\end{array}\n");
  EXPECT_EQ(ctx.getAffdist(), eaffdist_rows);  // changed only in a copy
  EXPECT_EQ(written([&](FILE* f) { e.Vafftab_tex(&ctx, f); }),
            "$$\\left(\n\\begin{array}{c}\n\\end{array}\n\\right)$$\n");
  ctx.setAffdist(eaffdist_factorized);
  const std::string ivtex = written([&](FILE* f) { iv.Vexport_texfile(&ctx, f); });
  // The upper bound 2 is printed as 2.000000000000001 so that the decimal text still encloses the
  // interval.
  EXPECT_NE(ivtex.find("+ [ +1.000000000000000E0 , +2.000000000000001E0 ] \\\\\n"), std::string::npos) << ivtex;

  auto* strs = static_cast<t_tableau*>(d->Vexport_str_idc());
  ASSERT_NE(strs, nullptr);
  EXPECT_EQ(strs->getdim1(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_STREQ(strs->getid(i)->Vgettypename(), "STRING");
    char* t = static_cast<const t_chaine*>(strs->getid(i))->duplicate();
    // Reading the text back must give the same double, so the default form has to carry enough
    // digits.
    EXPECT_EQ(std::stod(t), values(d)[i]) << t;
    free(t);
  }
  strs->Vdelete();
  auto* fmt = static_cast<t_tableau*>(d->Vexport_strfmt_idc("%.2f"));
  ASSERT_NE(fmt, nullptr);
  char* t = static_cast<const t_chaine*>(fmt->getid(1))->duplicate();
  EXPECT_STREQ(t, "-1.00");
  free(t);
  fmt->Vdelete();
  // An empty vector gives a single empty string, not an array with no elements, so a caller must
  // look at the type before casting.
  t_idcommon* none = e.Vexport_str_idc();
  ASSERT_STREQ(none->Vgettypename(), "STRING");
  t = static_cast<const t_chaine*>(none)->duplicate();
  EXPECT_STREQ(t, "");
  free(t);
  none->Vdelete();
  EXPECT_TRUE(raises(582, [&] { EXPECT_EQ(z->Vexport_str_idc(), nullptr); }));
  EXPECT_TRUE(raises(582, [&] { EXPECT_EQ(z->Vexport_strfmt_idc("%g"), nullptr); }));
  d->Vdelete();
  z->Vdelete();
}

TEST_F(Vecnumt, NumericalFileLines) {
  t_vecnumdbl* d = vec({7});
  t_vecnumquad* q = vec<t_vecnumquad>({7});
  t_vecnumzdbl* z = zvec({{1, -2}});
  EXPECT_EQ(written([&](FILE* f) { d->Vwritefile_line(f, 0); }), "+7.0000000000000000E+00\t");
  EXPECT_EQ(written([&](FILE* f) { d->Vwritefile_line(f, 1); }), "+0.0000000000000000E+00\t");  // beyond the count
  t_vecnumdbl* logs = static_cast<t_vecnumdbl*>(vec({1, 0})->Vlog(&ctx, 1));
  // The infinity is padded to the 23 characters of a normal field, which keeps the columns
  // aligned.
  EXPECT_EQ(written([&](FILE* f) { logs->Vwritefile_line(f, 0), logs->Vwritefile_line(f, 1); }),
            "+0.0000000000000000E+00\t-INF                   \t");  // left-justified in 23 columns
  logs->Vdelete();
  const std::string ql = written([&](FILE* f) { q->Vwritefile_line(f, 0); });
  EXPECT_EQ(ql.size(), 26u) << ql;  // one field, no tab
  EXPECT_EQ(ql.find('\t'), std::string::npos);
  EXPECT_EQ(written([&](FILE* f) { z->Vwritefile_line(f, 0); }), "+1.0000000000000000E+00\t-2.0000000000000000E+00\t");
  filenum_write_format* fmts = filenum_extract_format("%5.1f;%5.1f;");
  // The cursor moves along the list as conversions are used. The complex element takes two, so the
  // next call finds none left and raises 545; the list is freed from its head, not from the
  // cursor.
  filenum_write_format* cursor = fmts->next;  // past the text before the first conversion
  EXPECT_EQ(written([&](FILE* f) { z->Vwritefmtfile_line(f, cursor, 0); }), "  1.0; -2.0;");
  EXPECT_TRUE(raises(545, [&] { EXPECT_EQ(z->Vwritefmtfile_line(stderr, cursor, 0), 0); }));
  filenum_write_format_free(fmts);
  t_vecnumintdbl iv(nullptr, 1);
  iv.set(0, t_dbiasinterval{1, 2});
  const std::string il = written([&](FILE* f) { iv.Vwritefile_line(f, 0); });
  EXPECT_EQ(std::count(il.begin(), il.end(), '\t'), 2) << il;
  for (t_idcommon* o : {(t_idcommon*)d, (t_idcommon*)q, (t_idcommon*)z}) o->Vdelete();
}

// The quad kind computes in double: on random vectors every real-layer
// operation gives the double kind's answer.
TEST_F(Vecnumt, QuadAndDoubleAgree) {
  // The seed is fixed, so a failure can be repeated.
  std::mt19937 g(80);
  std::uniform_int_distribution<int> len(1, 40), small(-6, 6);
  for (int round = 0; round < 30; ++round) {
    std::vector<double> x(len(g));
    // Multiples of 0.5 from -3 to 3 are exact in double and repeat often, so the two kinds must
    // also agree on the order of equal values.
    for (double& e : x) e = small(g) * 0.5;
    t_vecnumdbl* d = vec(x);
    t_vecnumquad* q = vec<t_vecnumquad>(x);
    EXPECT_EQ(d->Vimin(), q->Vimin());
    EXPECT_EQ(d->Vimax(), q->Vimax());
    std::vector<unsigned> id(x.size()), iq(x.size());
    d->Vqsort_index(id.data());
    q->Vqsort_index(iq.data());
    EXPECT_EQ(id, iq);
    for (size_t k = 1; k < x.size(); ++k) EXPECT_LE(x[id[k - 1] - 1], x[id[k] - 1]);
    t_vecnumdbl* bd = vec({-2, -1, 0, 1.5, 3});
    t_vecnumquad* bq = vec<t_vecnumquad>({-2, -1, 0, 1.5, 3});
    t_vecnum* hd = d->Vhisto(bd);
    t_vecnum* hq = q->Vhisto(bq);
    EXPECT_EQ(values(hd), values(hq));
    // the histogram against a plain count
    std::vector<double> count(4, 0);
    const double bounds[] = {-2, -1, 0, 1.5, 3};
    // Recounts with the bin rule written out: lower bound included, upper bound excluded except in
    // the last bin. Values below -2 belong to no bin.
    for (double e : x)
      for (int k = 0; k < 4; ++k)
        if (bounds[k] <= e && (e < bounds[k + 1] || (k == 3 && e == 3))) count[k] += 1;
    EXPECT_EQ(values(hd), count);
    t_idcommon* fd = d->Vsign(&ctx, 0);
    t_idcommon* fq = q->Vsign(&ctx, 0);
    EXPECT_EQ(values(static_cast<t_vecnum*>(fd)), values(static_cast<t_vecnum*>(fq)));
    double sd, sq;
    d->sum_kahan(sd);
    q->sum_kahan(sq);
    EXPECT_EQ(sd, sq);
    for (t_idcommon* o : {(t_idcommon*)d, (t_idcommon*)q, (t_idcommon*)bd, (t_idcommon*)bq, (t_idcommon*)hd,
                          (t_idcommon*)hq, fd, fq})
      o->Vdelete();
  }
}

#ifndef NDEBUG
// A position repeated or out of range would move one element twice: the debug
// build stops before anything moves.
TEST(VecnumtDeathTest, SortNeedsAPermutation) {
  const unsigned twice[] = {1, 1, 3}, beyond[] = {1, 2, 4};
  for (const unsigned* idx : {twice, beyond}) {
    // The statement runs in a child process, so the vector is built inside it and the abort does
    // not end the test run.
    EXPECT_DEATH(
        {
          t_vecnumdbl v(nullptr, 3);
          v.Vsort(idx);
        },
        "t_vecnumt::Vsort");
  }
  t_vecnumdbl v(nullptr, 3);
  for (int i = 0; i < 3; ++i) v.get(i) = i + 1;
  // Each entry names the position the new element comes from: {3, 1, 2} applied to 1, 2, 3 gives
  // 3, 1, 2. Read as destinations it would give 2, 3, 1.
  const unsigned ok[] = {3, 1, 2};
  v.Vsort(ok);
  EXPECT_EQ(values(&v), (std::vector<double>{3, 1, 2}));
}
#endif

}  // namespace
