#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "blocks/core/core.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "runtime/standin.h"
#include "runtime/containers/containers.h"

struct t_call {
  int ka_kind, keep_a, kb_kind, keep_b, parallel;
};
static std::vector<t_call> s_calls;
static int s_tag;

// Kind-5 stand-in values: empty block series tagged in bytes 24..27.
static coef block(int tag) {
  coef c = coef_zero();
  c.flag = BH_HOMOG;
  memcpy(c.data + 24, &tag, 4);
  return c;
}
static int tag(const coef& c) {
  int t;
  memcpy(&t, c.data + 24, 4);
  return t;
}
static coef record_product(t_cctx*, coef* a, int ka, coef* b, int kb, int par) {
  s_calls.push_back({a->flag, ka, b->flag, kb, par});
  return block(++s_tag);
}

class FrontDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    coef_test_tables();
    s_calls.clear();
    s_tag = 100;
    old = t_cctx::getLocalCctx();
    t_cctx::setLocalCctx(&ctx);
  }
  void TearDown() override { t_cctx::setLocalCctx(old); }
  t_cctx ctx;  // the settings every front door reads
  t_cctx* old = nullptr;
};

// x^6 by squaring: x*copy(x), 1*x^2 (kept), x^2*copy(x^2), x^2*x^4, each consumed
// except the kept square.
TEST_F(FrontDoor, PowerOfBlocksMakesFourProductsInOrder) {
  ctx.setMode(3);
  t_slot_override cp(g_zlk_coef_vtable[2].copycoef, coef_test_copydbl);
  t_slot_override num(g_zlk_coef_vtable[2].idflag, (signed char)3);
  t_slot_override m55(g_zlk_coef_vtable[5].mulnotr[5], record_product);
  t_slot_override m25(g_zlk_coef_vtable[2].mulnotr[5], record_product);
  coef r = power_ui(block(1), 6);
  ASSERT_EQ(s_calls.size(), 4u);
  const t_call want[4] = {{5, 0, 5, 0, 0}, {2, 0, 5, 1, 0}, {5, 0, 5, 0, 0}, {5, 0, 5, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s_calls[i].ka_kind, want[i].ka_kind) << i;
    EXPECT_EQ(s_calls[i].keep_a, want[i].keep_a) << i;
    EXPECT_EQ(s_calls[i].kb_kind, want[i].kb_kind) << i;
    EXPECT_EQ(s_calls[i].keep_b, want[i].keep_b) << i;
    EXPECT_EQ(s_calls[i].parallel, 0) << i;
  }
  EXPECT_EQ(tag(r), 104);
}

TEST_F(FrontDoor, PowersOfZeroAndFirstPower) {
  t_slot_override cp(g_zlk_coef_vtable[2].copycoef, coef_test_copydbl);
  coef one = power_ui(coef_zero(), 0);
  EXPECT_EQ(one.flag, BH_DBL);
  EXPECT_EQ(coef_test_getdbl(one), 1.0);
  EXPECT_EQ(power_ui(coef_zero(), 5).flag, BH_ZERO);
  coef x = block(7);
  EXPECT_EQ(tag(power_ui(x, 1)), 7);
}

struct t_node {
  t_node* next;
  coef c;
  int32_t deg;
};
static coef s_received;
static int s_received_keep;
static coef record_add(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  s_received = *a;
  s_received_keep = ka;
  return coef_zero();
}

// A sparse polynomial of one term value*x^deg; n is its node.
static coef one_term_poly(int32_t deg, double value, t_node*& n) {
  n = static_cast<t_node*>(zlk_termnode_alloc());
  memset(n, 0, sizeof(t_node));
  n->deg = deg;
  n->c = coef_test_dbl(value);
  coef p = coef_zero();
  *reinterpret_cast<t_node**>(p.data + 8) = n;
  p.flag = BH_POLY;
  return p;
}

// A conversion into blocks that only relabels the dense form, so the test sees
// what the front door hands over.
static void relabel_as_block(coef* c) { c->flag = BH_HOMOG; }
struct t_toblocks_override {
  t_coef_toblocks_fn old;
  explicit t_toblocks_override(t_coef_toblocks_fn f) : old(zlk_register_coef_toblocks(f)) {}
  ~t_toblocks_override() { zlk_register_coef_toblocks(old); }
};

// In block mode a kept sparse polynomial is converted through a copy: the
// caller's terms stay, the entry owns what it gets (here the dense form that
// block mode starts from: an array of one cell at degree 3).
TEST_F(FrontDoor, BlockModeConvertsACopyOfAKeptPolynomial) {
  ctx.setMode(4);
  t_toblocks_override toblocks(relabel_as_block);
  t_slot_override add(g_zlk_coef_vtable[5].add[0], record_add);
  t_node* n;
  coef p = one_term_poly(3, 2.0, n);
  zlk_addcoef(p, 1, coef_zero(), 0);
  EXPECT_EQ(s_received_keep, 0);
  EXPECT_EQ(s_received.flag, BH_HOMOG);
  coef* cells = *reinterpret_cast<coef**>(s_received.data + 8);
  int32_t range[2];
  memcpy(range, s_received.data + 16, 8);
  ASSERT_NE(cells, nullptr);
  EXPECT_NE(static_cast<void*>(cells), static_cast<void*>(n));
  EXPECT_EQ(range[0], 3);
  EXPECT_EQ(range[1], 3);
  EXPECT_EQ(coef_test_getdbl(cells[0]), 2.0);
  EXPECT_EQ(p.flag, BH_POLY);
  EXPECT_EQ(n->deg, 3);
  EXPECT_EQ(coef_test_getdbl(n->c), 2.0);
  free(cells);
  zlk_termnode_free(n);
}

// In the block mode a value goes to blocks only over declared homogeneous
// variables: without them, or when its variable is not one of them, it keeps
// its dense form and nothing is reported; the caller's polynomial is left
// alone either way.
TEST_F(FrontDoor, BlockModeConvertsOnlyOverDeclaredVariables) {
  ctx.setMode(4);
  t_slot_override add(g_zlk_coef_vtable[BH_POLP].add[0], record_add);
  for (bool declared : {false, true}) {
    t_variable* x = nullptr;
    t_variable** saved = varhomog_act;
    if (declared) varhomog_act = &x;
    t_node* n;
    coef p = one_term_poly(1, 5.0, n);
    s_received = coef_zero();
    zlk_seterrorflag(0);
    zlk_addcoef(p, 1, coef_zero(), 0);
    EXPECT_EQ(zlk_errorflag(), 0) << declared;
    varhomog_act = saved;
    EXPECT_EQ(s_received.flag, BH_POLP) << declared;
    EXPECT_EQ(p.flag, BH_POLY);
    EXPECT_EQ(coef_test_getdbl(n->c), 5.0);
    free(*reinterpret_cast<coef**>(s_received.data + 8));
    zlk_termnode_free(n);
  }
}

TEST_F(FrontDoor, NumbersAreNeverConverted) {
  t_slot_override num(g_zlk_coef_vtable[2].idflag, (signed char)3);
  for (int mode = 2; mode <= 6; ++mode)
    for (int keep = 0; keep <= 1; ++keep) {
      ctx.setMode(mode);
      coef c = coef_test_dbl(2.5);
      int k = keep;
      mode_convert(&c, 0, 0, &k);
      EXPECT_EQ(c.flag, BH_DBL);
      EXPECT_EQ(k, keep);
    }
}

static std::vector<int> s_fma;
static void record_fma(t_cctx*, coef* dest, coef&, int ka, coef&, int kb, int par) {
  s_fma = {dest->flag, ka, kb, par};
}

// fminc keeps both factors and stays on the calling thread; the parallel
// forms and a product given a flag pass it on; zlk_mulcoef without one asks
// the context, which says no in an interval mode or with one processor.
TEST_F(FrontDoor, KeepAndParallelFlags) {
  struct t_cpus {
    const int saved = zlk_get_gcpu();
    t_cpus() { zlk_set_gcpu(2); }
    ~t_cpus() { zlk_set_gcpu(saved); }
  } cpus;
  t_slot_override fma(g_zlk_coef_vtable[5].fmaccnotr.cell(5, 2), record_fma);
  coef dest = coef_test_dbl(1), a = block(1), b = block(2);
  fminc(dest, a, b);
  EXPECT_EQ(s_fma, (std::vector<int>{BH_DBL, 1, 1, 0}));
  zlk_fmacoef_par(nullptr, &dest, a, 0, b, 1, 1);
  EXPECT_EQ(s_fma, (std::vector<int>{BH_DBL, 0, 1, 1}));
  t_slot_override m55(g_zlk_coef_vtable[5].mulnotr[5], record_product);
  ctx.setMode(3);
  zlk_mulcoef(block(1), 1, block(2), 0, {.convert = false, .par = 1});
  zlk_mulcoef(block(1), 0, block(2), 0, {.par = 0});
  zlk_mulcoef(block(1), 0, block(2), 1);
  ASSERT_EQ(s_calls.size(), 3u);
  EXPECT_EQ(s_calls[0].parallel, 1);
  EXPECT_EQ(s_calls[0].keep_a, 1);
  EXPECT_EQ(s_calls[1].parallel, 0);
  EXPECT_EQ(s_calls[2].parallel, 1);
  EXPECT_EQ(s_calls[2].keep_b, 1);
  // the interval modes keep the work on the calling thread
  ctx.setModenum(NUMDBLINT);
  zlk_mulcoef(block(1), 0, block(2), 0);
  ASSERT_EQ(s_calls.size(), 4u);
  EXPECT_EQ(s_calls[3].parallel, 0);
  zlk_set_gcpu(1);
  ctx.setModenum(NUMDBL);
  zlk_mulcoef(block(1), 0, block(2), 0);
  ASSERT_EQ(s_calls.size(), 5u);
  EXPECT_EQ(s_calls[4].parallel, 0);
}
