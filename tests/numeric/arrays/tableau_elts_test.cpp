// Element records of arrays: their indices, and pairs of arrays of variables.
#include <array>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>
#include "language/interp_testing.h"
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

using TableauElts = InterpWorld;

// An array over the given dimensions (first, last, step) whose elements are
// one block of records, as the array subsystem lays them out.
struct t_testarray : t_tableau {
  // dims lists first, last and step, outermost dimension first. A dimension holds (last - first) /
  // step + 1 indices, so 1 to 5 by 2 gives 3, and n becomes the product over the dimensions.
  t_testarray(const char* name, short flag, std::initializer_list<std::array<int32_t, 3>> dims)
      : t_tableau(name, flag) {
    // link points at the pointer to fill next, which appends dimensions in the order given without
    // a special case for the first.
    list_dim_tab** link = &m_dims;
    uint64_t n = 1;
    for (const auto& d : dims) {
      auto* c = static_cast<list_dim_tab*>(malloc(sizeof(list_dim_tab)));
      *c = list_dim_tab{nullptr, d[0], d[1], d[2], uint64_t((d[1] - d[0]) / d[2] + 1)};
      n *= c->count;
      *link = c;
      link = &c->next;
      ++m_nbdim;
    }
    // All records share one allocation: placement new sets their defaults, then neighbours are
    // linked, and the last record keeps its default next.
    auto* block = static_cast<list_elt_tab*>(malloc(n * sizeof(list_elt_tab)));
    for (uint64_t k = 0; k < n; ++k) new (&block[k]) list_elt_tab();
    for (uint64_t k = 0; k + 1 < n; ++k) block[k].next = &block[k + 1];
    m_block = block;
  }
  ~t_testarray() override {
    // Indices and data are released and nulled first, so annultab finds nothing left in the
    // records when it takes the array apart.
    for (list_elt_tab* e = m_block; e; e = e->next) {
      free_lind(e->indices);
      e->indices = nullptr;
      if (e->data) e->data->destroy();  // with the name it was given
      e->data = nullptr;
    }
    annultab(this);
    setName(nullptr);
  }
  std::vector<std::string> names() {
    std::vector<std::string> r;
    for (list_elt_tab* e = m_block; e; e = e->next) {
      // The built name is a heap string for the caller to free; push_back has copied it by then.
      char* s = buildname_elttab(getName(), e);
      r.push_back(s);
      free(s);
    }
    return r;
  }
};

TEST_F(TableauElts, ElementIndicesRunRowMajorWithEachStep) {
  struct {
    std::initializer_list<std::array<int32_t, 3>> dims;
    std::vector<std::string> names;
  } cases[] = {
      {{{1, 2, 1}, {1, 2, 1}}, {"t[1,1]", "t[1,2]", "t[2,1]", "t[2,2]"}},
      {{{1, 5, 2}, {0, 1, 1}}, {"t[1,0]", "t[1,1]", "t[3,0]", "t[3,1]", "t[5,0]", "t[5,1]"}},
      {{{-1, 1, 1}}, {"t[-1]", "t[0]", "t[1]"}},
  };
  for (const auto& c : cases) {
    t_testarray t("t", 7, c.dims);
    // The index lists must be filled in before names can be built from them. The last index runs
    // fastest.
    init_ldim_elts(&t);
    EXPECT_EQ(t.names(), c.names);
  }
}

TEST_F(TableauElts, ArraysOfVariablesPairLastElementFirst) {
  couple dummy{};
  t_testarray a("a", 8, {{1, 3, 1}}), b("b", 8, {{1, 3, 1}});
  for (t_testarray* t : {&a, &b}) {
    init_ldim_elts(t);
    for (list_elt_tab* e = t->getelts(); e; e = e->next) {
      e->data = new t_variable(buildname_elttab(t->getName(), e));
    }
  }
  couple* l = cree_couple_adr(&ctx, &a, &b);
  std::vector<std::string> got;
  for (const couple* c = l; c; c = c->next)
    got.push_back(std::string(c->var1->getName()) + "," + c->var2->getName());
  EXPECT_EQ(got, (std::vector<std::string>{"a[3],b[3]", "a[2],b[2]", "a[1],b[1]"}));
  efface_liste_t_couple(l);
  EXPECT_FALSE(zlk_errorflag());

  // Differing dimensions, an element that is not a variable, a variable with an array.
  t_testarray c("c", 8, {{1, 2, 1}}), d("d", 8, {{1, 5, 2}});
  // A non-null start value, so the null checked below must come from the refused call.
  couple* none = &dummy;
  EXPECT_TRUE(raises(549, [&] { none = cree_couple_adr(&ctx, &a, &c); }));
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(raises(549, [&] { none = cree_couple_adr(&ctx, &a, &d); }));  // same count, other step
  t_idcommon* saved = b.getelts()->data;
  // A constant takes the place of one variable. The variable is put back afterwards so that the
  // array's destructor releases it.
  b.getelts()->data = new t_constante(nullptr);
  none = &dummy;
  EXPECT_TRUE(raises(576, [&] { none = cree_couple_adr(&ctx, &a, &b); }));
  EXPECT_EQ(none, nullptr);
  delete b.getelts()->data;
  b.getelts()->data = saved;
  EXPECT_TRUE(raises(568, [&] { none = cree_couple_adr(&ctx, a.getelts()->data, &b); }));
}

}  // namespace
