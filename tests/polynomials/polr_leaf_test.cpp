// The descriptor walk of the numeric polynomial leaves: the variable goes into
// the ordered list once, each non-zero number counts one term (zero cells of a
// dense range do not), the count adds to what the walk already counted, and
// the polynomial keeps its own count.
#include <gtest/gtest.h>
#include <vector>
#include "coef/coefutil.h"
#include "polynomials/polr_leaf.h"
#include "polynomials/polr_testing.h"
#include "runtime/containers/containers.h"

namespace {

class PolrLeaf : public PolrTest {
 public:
  std::vector<t_variable*> vars(const list_variable* l) {
    std::vector<t_variable*> v;
    for (; l; l = l->next) v.push_back(l->variable);
    return v;
  }
  // Walks c with y already listed and 7 terms already counted: the terms
  // found, and the list afterwards.
  template <class P>
  int walk(coef& c, std::vector<t_variable*>& listed) {
    list_variable* l = nullptr;
    list_variable* q = nullptr;
    descript_insertvar(ctx, &l, y);
    int32_t count = 7;
    polr_creedescript_coef<P>(&ctx, &c, &l, &q, &count, 1);
    listed = vars(l);
    EXPECT_EQ(q, nullptr);
    list_var_delete(l);
    return count - 7;
  }
};

template <class P>
void dense_case(PolrLeaf& t, t_variable* x, t_variable* y) {
  // [-1, 3] holding 1, 0, 0, 2, 5: three terms; over y the list keeps one y
  for (t_variable* v : {x, y}) {
    P p;
    dense_set(p, v, -1, {1, 0, 0, 2, 5});
    coef c;
    polrdimm_castcoef_an(c, P::kind, &p);
    std::vector<t_variable*> listed;
    EXPECT_EQ(t.template walk<P>(c, listed), 3) << P::kind;
    EXPECT_EQ(coef2type<P>(c).gettotalterm(), 3u) << P::kind;
    EXPECT_EQ(listed, (v == x ? std::vector<t_variable*>{x, y} : std::vector<t_variable*>{y})) << P::kind;
    coef2type<P>(c).clear();
  }
}

template <class P>
void sparse_case(PolrLeaf& t, t_variable* x, t_variable* y) {
  P p;
  p.init_set(x, 6, 0);
  auto* a = p.insertnext(-2, nullptr);
  setv(a->c, 4);
  a = p.insertnext(0, a);
  setv(a->c, -1);
  a = p.insertnext(6, a);
  setv(a->c, 9);
  coef c;
  polrdimm_castcoef_an(c, P::kind, &p);
  std::vector<t_variable*> listed;
  EXPECT_EQ(t.template walk<P>(c, listed), 3) << P::kind;
  EXPECT_EQ(coef2type<P>(c).gettotalterm(), 3u) << P::kind;
  EXPECT_EQ(listed, (std::vector<t_variable*>{x, y})) << P::kind;
  coef2type<P>(c).clear();
}

TEST_F(PolrLeaf, DescriptorCountsNonZeroNumbersAndListsTheVariable) {
  dense_case<t_polrddbl>(*this, x, y);
  dense_case<t_polrdintmp>(*this, x, y);
  dense_case<t_polrdratmp>(*this, x, y);
  dense_case<t_polrdfpmp>(*this, x, y);
  sparse_case<t_polrsdbl>(*this, x, y);
  sparse_case<t_polrsintmp>(*this, x, y);
  sparse_case<t_polrsratmp>(*this, x, y);
  sparse_case<t_polrsfpmp>(*this, x, y);
}

}  // namespace
