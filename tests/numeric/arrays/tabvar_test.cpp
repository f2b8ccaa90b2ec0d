// Variable arrays: elements shared with the identifier table, merged without
// repeats.
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "language/interp_testing.h"
#include "numeric/arrays/arrays.h"
#include "numeric/arrays/tabvar.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"
#include "scscp/om_capture.h"

namespace {

// Checks arrays whose elements point at variables they do not own: merging, copying, conversion
// from a plain array, and the OpenMath form written and read back. The tests build their input
// with of() and compare the elements by name, by pointer or as exported text. Deleting such an
// array leaves its variables alive, so the tests that create variables with new destroy them last,
// after the arrays that hold them. The fixture registers the type's entries through a
// function-local static, hence once per process however many tests run.
class TabVar : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    // row 8's entries, as at start-up
    static bool registered = (tabvar_vtable_init(), true);
    (void)registered;
  }
};

t_tabvar* of(std::initializer_list<t_variable*> vars) {
  auto* t = static_cast<t_tabvar*>(t_tabvar::Create(nullptr));
  // The bounds run from 1 to the number of variables, so of({x, y}) is indexed 1..2, and init()
  // then provides one element for each variable the loop stores.
  t->setdims(1, cree_dim_tab(1, (int32_t)vars.size(), 1, nullptr));
  t->init();
  list_elt_tab* e = t->getelts();
  for (t_variable* v : vars) {
    e->data = v;
    e = e->next;
  }
  return t;
}
std::vector<std::string> names(const t_tableau* t) {
  std::vector<std::string> r;
  for (const list_elt_tab* e = t->getelts(); e; e = e->next) r.push_back(e->data->getName());
  return r;
}

TEST_F(TabVar, MergeKeepsEachVariableOnceAndReleasesNone) {
  auto* x = new t_variable(strdup("x"));
  auto* y = new t_variable(strdup("y"));
  auto* z = new t_variable(strdup("z"));
  t_tabvar* m = tabvar_merge(of({x, z}), of({y, z}));
  // The second z is dropped, and y comes before z although z stood in the first array: appending
  // the new names would give x, z, y.
  EXPECT_EQ(names(m), (std::vector<std::string>{"x", "y", "z"}));
  // a copy shares the variables; deleting either array leaves them alive
  t_idcommon* c = m->Vcopy();
  EXPECT_EQ(static_cast<t_tableau*>(c)->getelts()[2].data, z);
  EXPECT_TRUE(static_cast<t_tabvar*>(c)->havevalidvar());
  c->Vdelete();
  // The shared empty identifier stands for a deleted variable; one such element is enough to make
  // havevalidvar() false.
  m->getelts()[0].data = zlk_emptyid_get();
  EXPECT_FALSE(m->havevalidvar());
  // findvar() gives a position counted from 0, not an index within the bounds, and -1 when the
  // variable is absent.
  EXPECT_EQ(m->findvar(z), 2);
  EXPECT_EQ(m->findvar(x), -1);
  m->Vdelete();
  for (t_variable* v : {x, y, z}) v->destroy();
}

// The conversion of a value by the type word: only an array of variables
// becomes a variable array; anything else is refused before it is read.
TEST_F(TabVar, MadeFromAnArrayOfVariablesOnly) {
  auto* x = new t_variable(strdup("x"));
  auto* y = new t_variable(strdup("y"));
  // One row with columns 0..1, hence two elements; the lower bound 0 of the second dimension must
  // survive the conversion.
  t_tableau* src = creeinit_tab2D(1, 1, 0, 1);
  src->getelts()[0].data = x;  // as a variable array holds them
  src->getelts()[1].data = y;
  t_idcommon* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = t_tabvar::CreateSetFromDim(IDF_TABVAR, &ctx, src, false); }));
  ASSERT_NE(r, nullptr);
  auto* t = static_cast<t_tabvar*>(r);
  EXPECT_EQ(t->getFlag(), IDF_TABVAR);
  EXPECT_EQ(t->Vinf(2), 0);
  EXPECT_EQ(names(t), (std::vector<std::string>{"x", "y"}));
  r->Vdelete();

  src->getelts()[1].data = new t_chaine(nullptr, 0, zlk_strdup("x"));  // y stays the test's
  t_constante number(nullptr, 3);
  for (t_idcommon* bad : {static_cast<t_idcommon*>(src), static_cast<t_idcommon*>(&number)}) {
    // The non-null marker proves that the refused call itself returns null, rather than r keeping
    // an earlier null.
    r = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(677, [&] { r = t_tabvar::CreateSetFromDim(IDF_TABVAR, &ctx, bad, false); }));
    EXPECT_EQ(r, nullptr);
  }
  // Takes x out before the plain array is deleted, because the test destroys x itself below.
  src->getelts()[0].data = zlk_emptyid_get();
  src->Vdelete();
  for (t_variable* v : {x, y}) v->destroy();
}

TEST_F(TabVar, OpenMathHoldsTheBoundsAndTheVariables) {
  auto* x = new t_variable(strdup("x"));
  auto* y = new t_variable(strdup("y"));
  t_tabvar* t = of({x, y});
  const struct {
    bool deleted;  // the second variable was deleted
    std::string want;
    int result;
  } cases[] = {
      {false,
       "<OMA><OMI>1</OMI><OMI>2</OMI><OMS cd=\"list1\" name=\"list\" /><OMV name=\"x\" /><OMV name=\"y\" /></OMA>",
       1},
      {true, "<OMA><OMI>1</OMI><OMI>2</OMI><OMS cd=\"list1\" name=\"list\" /><OMV name=\"x\" /></OMA>", 0},
  };
  for (const auto& c : cases) {
    // This changes t for good, so the case with the deleted variable has to stay last. The export
    // then leaves the variable out but still writes the bounds 1 and 2, and returns 0 instead of
    // 1.
    if (c.deleted) t->getelts()[1].data = zlk_emptyid_get();
    t_omcapture cap;
    const int r = t->Vexport_openmath(&ctx, cap.handle());
    EXPECT_EQ(cap.text(), c.want);
    EXPECT_EQ(r, c.result);
  }
  t->Vdelete();
  for (t_variable* v : {x, y}) v->destroy();
}


// Read back, the form gives a one-dimensional array of the same variables
// (made when missing); a form whose bounds and variables disagree, or that
// names a value of another kind, is error 516 and no array.
TEST_F(TabVar, OpenMathReadsBackTheVariablesOfItsBounds) {
  auto read = [&](const std::string& inside, bool& atend) -> t_idcommon* {
    t_omdecoded d("<OMOBJ><OMA>" + inside + "</OMA></OMOBJ>");
    EXPECT_TRUE(d.ok()) << inside;
    SCSCP_omnode_t* cursor = d.inside();
    SCSCP_stFileclient* stream = d.stream();
    t_idcommon* t = t_tabvar::Create(nullptr);
    t_idcommon* r = t->Vimport_openmath(&ctx, &stream, cursor);
    // The import may return something other than the array it was called on, null after an error
    // for instance; that array is then still to be deleted here.
    if (r != t) t->Vdelete();
    atend = cursor == nullptr;
    return r;
  };
  // These variables come from the identifier table, where the import looks names up, so the array
  // read back can be compared by pointer.
  t_variable* u = adrvar(&ctx, "u", 1);
  t_variable* w = adrvar(&ctx, "w", 1);
  ASSERT_TRUE(u && w);
  // A repeated variable is kept here, unlike in a merge. The bounds -1..1 set next span 1 - (-1) +
  // 1 = 3 indices, which matches the three elements.
  t_tabvar* sent = of({u, w, u});
  sent->getdims_owned()->first = -1;
  sent->getdims_owned()->last = 1;
  t_omcapture cap;
  ASSERT_EQ(sent->Vexport_openmath(&ctx, cap.handle()), 1);
  bool atend = false;
  t_idcommon* back = nullptr;
  EXPECT_TRUE(quiet([&] { back = read(cap.text(), atend); }));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(atend);
  const auto* t = static_cast<const t_tabvar*>(back);
  EXPECT_EQ(t->getnbdim(), 1);
  EXPECT_EQ(t->getlowerbound1(), -1);
  EXPECT_EQ(t->getupperbound1(), 1);
  // getid() takes a position from 0, whatever the lower bound is.
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(t->getid(k), sent->getid(k));
  back->Vdelete();
  sent->Vdelete();
  // without bounds the array is 0..0
  EXPECT_TRUE(quiet([&] { back = read("<OMA><OMS cd=\"list1\" name=\"list\" /><OMV name=\"w\" /></OMA>", atend); }));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<const t_tabvar*>(back)->getlowerbound1(), 0);
  EXPECT_EQ(static_cast<const t_tabvar*>(back)->getupperbound1(), 0);
  EXPECT_EQ(static_cast<const t_tabvar*>(back)->getid(0), w);
  back->Vdelete();
  // a name not known yet becomes a variable
  EXPECT_TRUE(quiet([&] {
    back = read("<OMA><OMI>1</OMI><OMI>1</OMI><OMS cd=\"list1\" name=\"list\" /><OMV name=\"fresh\" /></OMA>", atend);
  }));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<const t_tabvar*>(back)->getid(0), adrvar(&ctx, "fresh", 0));
  back->Vdelete();

  ASSERT_NE(insere_symbole(&ctx, "c", IDF_CONSTANTE, nullptr), nullptr);  // a name of another kind
  const std::string list = "<OMS cd=\"list1\" name=\"list\" />";
  // Each form breaks one rule. Bounds 2..1 span 1 - 2 + 1 = 0 indices and come with no variable,
  // so the counts agree and only the order of the bounds is wrong. Without bounds the array is
  // 0..0 and has room for one variable, not two.
  const struct {
    const char* what;
    std::string inside;
  } cases[] = {
      {"not an application", "<OMI>1</OMI>"},
      {"no bounds, two variables", "<OMA>" + list + "<OMV name=\"u\" /><OMV name=\"w\" /></OMA>"},
      {"last before first", "<OMA><OMI>2</OMI><OMI>1</OMI>" + list + "</OMA>"},
      {"fewer variables than indices", "<OMA><OMI>1</OMI><OMI>3</OMI>" + list + "<OMV name=\"u\" /></OMA>"},
      {"more variables than indices",
       "<OMA><OMI>1</OMI><OMI>1</OMI>" + list + "<OMV name=\"u\" /><OMV name=\"w\" /></OMA>"},
      {"a node that is no variable", "<OMA><OMI>1</OMI><OMI>1</OMI>" + list + "<OMI>4</OMI></OMA>"},
      {"a name of another kind", "<OMA><OMI>1</OMI><OMI>1</OMI>" + list + "<OMV name=\"c\" /></OMA>"},
      {"another symbol", "<OMA><OMI>1</OMI><OMI>1</OMI><OMS cd=\"set1\" name=\"set\" /><OMV name=\"u\" /></OMA>"},
  };
  for (const auto& c : cases) {
    back = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(516, [&] { back = read(c.inside, atend); })) << c.what << ": " << last_error_text();
    EXPECT_EQ(back, nullptr) << c.what;
  }
}

}  // namespace
