/*
 * Checks truncation lists, groups of variables each with a maximum total degree, from the raw
 * cells up to the identifiers that own them. The fixture builds lists from nested initialisers and
 * captures their printed form, and the tests then install them in the context to read the work
 * record and budgets derived from them. Identifier tests cover ownership: deleting an identifier
 * frees its list, so each context must let go of it. Raised errors are gathered in one global
 * vector, which every new recorder empties. A list installed by hand is taken out of the context
 * before it is freed.
 */
#include <cstdlib>
#include "runtime/containers/containers.h"
#include "series/poly_testing.h"
#include "runtime/renderers/renderers.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/constante.h"
#include "series/trunc/troncature.h"
#include "series/values/troncid.h"
#include "series/trunc/troncwork.h"
#include "series/values/trmonid.h"

namespace {

// Run-time errors raised while it lives: their texts, in order.
std::vector<std::string> g_errors;
struct t_errors {
  FILE* sink = tmpfile();
  // Member initialisers run before the constructor's body, so this reads the stream in place
  // before the body replaces it with the sink.
  FILE* old = zlk_getstderr();
  t_errors() {
    g_errors.clear();
    zlk_seterrorflag(0);
    zlk_setstderr(sink);
    // The hook captures nothing and writes to the global vector instead. A null text is recorded
    // as an empty string, since building a std::string from null is undefined.
    zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, [](const char*, int, int, int, int, int, const char* text) {
      g_errors.push_back(text ? text : "");
    });
  }
  ~t_errors() {
    zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, nullptr);
    // The former stream goes back before the sink is closed, so the kernel is not left writing to
    // a closed FILE.
    zlk_setstderr(old);
    zlk_seterrorflag(0);
    fclose(sink);
  }
};
// The catalogue text of error n with its arguments.
template <class... A>
std::string errtext(int n, A... args) {
  // snprintf cuts a text longer than 255 characters, and a cut text would no longer equal the
  // recorded one.
  char buf[256];
  // the catalogue's texts are the formats, also of the messages without arguments
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
  snprintf(buf, sizeof buf, zlk_getmsgerror(n), args...);
#pragma GCC diagnostic pop
  return buf;
}

class Tronc : public PolyTest {
 protected:
  // Group of the listed variables (made as cretronc_adr of the last, then
  // addcell of the others backwards) with maximum m.
  troncature* group(std::vector<t_variable*> vs, int m) {
    // Raw memory without a constructor: nothing in the cell may be read before cretronc_adr has
    // filled it.
    auto* g = static_cast<troncature*>(malloc(sizeof(troncature)));
    cretronc_adr(g, m, vs.back());
    // The last variable is already in, so the loop starts one before it: for {x, y} the cell is
    // made with y, then x is added, and the group prints as (x,y). An empty vs is not allowed, as
    // vs.back() needs an element.
    for (int i = (int)vs.size() - 2; i >= 0; --i) addcell(g, vs[i]);
    return g;
  }
  troncature* list(std::vector<std::pair<std::vector<t_variable*>, int>> gs) {
    troncature* head = nullptr;
    // Points at the link to fill next, first the head and then each cell's next, so groups keep
    // their order without a special case for the first. No groups gives a null list.
    troncature** tail = &head;
    for (auto& [vs, m] : gs) {
      *tail = group(vs, m);
      tail = &(*tail)->next;
    }
    return head;
  }
  std::string shown(const char* name, const troncature* tr) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    aff_tronc(f, name, tr);
    // open_memstream guarantees buf and len only after a flush or close, so the stream is closed
    // before they are read. The buffer then belongs to the caller, hence the free.
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
  }
};

TEST_F(Tronc, ListDisplayAndCopies) {
  troncature* T = list({{{x, y}, 5}, {{z}, 3}});
  EXPECT_EQ(shown("T", T), "\nT = ( { (x,y), 5 },  { z, 3 } )\n\n");
  EXPECT_EQ(sizetronc(T), 2);
  addcell(T, y);  // already there
  EXPECT_EQ(T->variables->size(), 2);
  char* s = display_resume(T);
  EXPECT_STREQ(s, "( { (x,y), 5 },  { z, 3 } )");
  free(s);
  troncature* D = duptronc(T);
  EXPECT_NE(D->variables, T->variables);
  // The original is freed before its copy is displayed, so the copy must stand on its own cells
  // and variables.
  annultronc(T);
  EXPECT_EQ(shown(nullptr, D), "( { (x,y), 5 },  { z, 3 } )\n\n");
  EXPECT_EQ(var_in_tronc(z, D), 1);
  EXPECT_EQ(var_in_tronc(t, D), 0);
  annultronc(D);
  troncature* E = cree_tronc();
  EXPECT_EQ(shown(nullptr, E), "( { , 30000 } )\n\n");
  annultronc(E);
}

TEST_F(Tronc, WorkRecordClassification) {
  struct {
    std::vector<std::pair<std::vector<t_variable*>, int>> groups;
    unsigned complexity;
    std::vector<int> budgets;
    int64_t worksize;
  } cases[] = {
      {{{{x, y}, 4}}, 1, {4}, 4},
      {{{{x}, 2}, {{y}, 3}}, 2, {2, 3}, 8},
      {{{{x, y}, 5}, {{y, z}, 3}}, 3, {5, 3}, 40},
  };
  // The cases are a single group, two groups with no common variable, and two groups sharing y,
  // which give complexities 1, 2 and 3.
  for (auto& k : cases) {
    troncature* T = list(k.groups);
    ctx.setTronc(T);
    const t_troncwork* w = ctx.getTroncwork();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getcomplexity(), k.complexity);
    EXPECT_EQ(std::vector<int>(w->getniv(), w->getniv() + w->getsizeniv()), k.budgets);
    EXPECT_EQ(w->getworksize(), k.worksize);
    EXPECT_FALSE(ctx.isTruncatedVariable(t));
    // The context holds the list by pointer, so it is detached before the list is freed.
    ctx.setTronc(nullptr);
    annultronc(T);
  }
}

TEST_F(Tronc, OverlappingGroupsShareBudgets) {
  troncature* T = list({{{x, y}, 5}, {{y, z}, 3}});
  ctx.setTronc(T);
  const t_troncwork* w = ctx.getTroncwork();
  // The flag vector gives each variable's offset in this table, where a count is followed by that
  // many group numbers. x at 0 reads 1, 0; y at 2 reads 2, 0, 1, being in both groups; z at 5
  // reads 1, 1.
  EXPECT_EQ(std::vector<int>(w->getpos(), w->getpos() + 7), (std::vector<int>{1, 0, 2, 0, 1, 1, 1}));
  const t_basicvector<int>& F = *w->getflagtrvector();
  EXPECT_EQ(F[x->getcctxindex()], 0);
  EXPECT_EQ(F[y->getcctxindex()], 2);
  EXPECT_EQ(F[z->getcctxindex()], 5);
  // y is bound by both groups, so the smaller budget counts: min(5, 3) = 3.
  EXPECT_EQ(w->getnivh(y), 3);
  // The record for these same groups asks for 40 bytes in the classification test; 16 ints give
  // 64.
  alignas(16) int buf[16];
  t_troncworkstack top(w, buf);
  int b;
  top.prepare_updatetr(y, b);
  EXPECT_EQ(b, 3);
  // Applies to the variable prepared just before. y charges both groups, so the budgets go from 5
  // and 3 to 3 and 1, which are then what is left for x and z.
  top.updatetr(-2);
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(buf[1], 1);
  EXPECT_EQ(top.getnivh(x), 3);
  EXPECT_EQ(top.getnivh(z), 1);

  // a child of a parallel level works on its own copy
  alignas(16) int cbuf[16];
  t_troncworkstack child(&top, cbuf);
  // Set before the grandchild is built on this level, which is why the grandchild can be given no
  // buffer of its own.
  child.setsequential();
  child.prepare_updatetr(x, b);
  child.updatetr(-1);
  EXPECT_EQ(top.getnivh(x), 3);
  EXPECT_EQ(child.getnivh(x), 2);
  // a child of a sequential level shares its parent's budgets
  t_troncworkstack grandchild(&child, nullptr);
  grandchild.prepare_updatetr(z, b);
  // z had 1 left in the child's copy, so this brings it to 0, seen through the child. The opposite
  // update below restores it without preparing z again.
  grandchild.updatetr(-1);
  EXPECT_EQ(child.getnivh(z), 0);
  grandchild.updatetr(1);
  EXPECT_EQ(child.getnivh(z), 1);
  ctx.setTronc(nullptr);
  annultronc(T);
}

TEST_F(Tronc, IdentifierDisplaySizeAndUse) {
  auto* T = new t_tronc("T", list({{{x, y}, 5}, {{z}, 3}}));
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  T->Vdisplay_resume(&ctx, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, len), "\nT = ( { (x,y), 5 },  { z, 3 } )\n\n");
  free(buf);
  EXPECT_STREQ(T->Vgettypename(), "TRONC");
  EXPECT_EQ(T->Vsize(0, 0), 2);
  EXPECT_EQ(T->Visinuse(), 0);
  usetronc(&ctx, T->getTroncature());
  // In use means that the context's active list is this identifier's own, which is why the equal
  // copy made below is not in use.
  EXPECT_EQ(T->Visinuse(), 1);
  EXPECT_TRUE(ctx.isTruncatedVariable(x));
  t_tronc* C = static_cast<t_tronc*>(T->Vcopy());
  EXPECT_EQ(C->Visinuse(), 0);  // a deep copy is another list
  EXPECT_EQ(shown(nullptr, C->getTroncature()), "( { (x,y), 5 },  { z, 3 } )\n\n");
  EXPECT_EQ(C->Vdeletevardep_check(z), 1);
  EXPECT_EQ(C->Vdeletevardep_check(t), 0);
  delete C;
  EXPECT_EQ(ctx.getTronc(), T->getTroncature());
  usetronc(&ctx, nullptr);
  EXPECT_EQ(T->Visinuse(), 0);
  usetronc(&ctx, T->getTroncature());
  delete T;  // the active list goes with its identifier
  EXPECT_EQ(ctx.getTronc(), nullptr);
  EXPECT_FALSE(ctx.isTruncatedVariable(x));
}

// Destroyed while a copy of the context is current (a temporary scope or a
// job's private context): every context of the chain lets the list go.
TEST_F(Tronc, DestroyedUnderPushedContexts) {
  auto* T = new t_tronc("T", list({{{x}, 4}}));
  usetronc(&ctx, T->getTroncature());
  t_cctx scope, job;
  scope.pushandcopyLocalCctx(&ctx);
  job.pushLocalCctx(&scope);
  EXPECT_EQ(job.getTronc(), T->getTroncature());
  EXPECT_EQ(T->Visinuse(), 1);
  delete T;
  for (t_cctx* c : {&job, &scope, &ctx}) {
    EXPECT_EQ(c->getTronc(), nullptr);
    EXPECT_EQ(c->getTroncwork(), nullptr);
  }
  // Contexts are popped in the reverse order of their pushes, which leaves ctx current again.
  job.popLocalCctx();
  scope.popLocalCctx();
  EXPECT_EQ(t_cctx::getLocalCctx(), &ctx);
}

TEST_F(Tronc, IdentifierIndexing) {
  auto* U = new t_tronc("U", list({{{z}, 3}}));
  auto* T = new t_tronc("T", list({{{x, y}, 5}, {{z}, 3}}));
  const int32_t unset = INT32_MIN;
  struct {
    t_tronc* id;
    tabnum_borne i, j;
    std::string error;  // "" when accepted
  } cases[] = {
      {T, {1, 0, 1, 0}, {2, 0, 1, 0}, ""},
      {T, {2, 0, 1, 0}, {2, 0, 1, 0}, ""},
      {U, {2, 0, 1, 0}, {1, 0, 1, 0}, errtext(678, 2, 1)},
      {U, {1, 0, 1, 0}, {3, 0, 1, 0}, errtext(680, 3)},
      {U, {1, 2, 1, 1}, {1, 0, 1, 0}, errtext(679, 1, 2)},
      {U, {0, 0, 1, 0}, {1, 0, 1, 0}, errtext(393, 0)},
      {T, {1, 2, 2, 1}, {1, 0, 1, 0}, errtext(537)},
      {U, {unset, unset, unset, 1}, {2, 0, 1, 0}, ""},  // U[:][2]: the one group
  };
  for (auto& k : cases) {
    // A fresh recorder for each case empties the vector, so the checks below see only this case's
    // errors.
    t_errors errs;
    t_accessor acc[2];
    acc[0].setBorne(k.i);
    acc[1].setBorne(k.j);
    t_idcommon* v = k.id->Vgetandcopyvalue_accessor(&ctx, acc, 2);
    if (k.error.empty()) {
      ASSERT_NE(v, nullptr);
      EXPECT_STREQ(v->Vgettypename(), "CONST");
      const troncature* g = k.id->getTroncature();
      // Group indexes start at 1: first = 2 steps once and reaches T's group {z, 3}. The unset
      // bound is negative, so the loop does not run, and the expected value is then the literal 3.
      for (int n = 1; n < k.i.first && g; ++n) g = g->next;
      EXPECT_EQ(v->Vgetinteger(), k.i.first == unset ? 3 : g->degmax);
      EXPECT_TRUE(g_errors.empty());
      delete v;
    } else {
      EXPECT_EQ(v, nullptr);
      EXPECT_EQ(g_errors, std::vector<std::string>{k.error});
    }
  }
  {
    t_errors errs;
    EXPECT_EQ(T->Vsize(1, 0), -1);
    EXPECT_EQ(g_errors, std::vector<std::string>{errtext(22)});
  }
  delete U;
  delete T;
}

// What fn writes on the kernel's standard output.
template <class F>
std::string on_stdout(F fn) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  FILE* old = zlk_getstdout();
  zlk_setstdout(f);
  fn();
  // Put back before the close, so that later output does not go to a closed stream.
  zlk_setstdout(old);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

TEST_F(Tronc, MonomialIdentifier) {
  auto* M = new t_trmon("M", list({{{x}, 3}, {{y, z}, 2}}));
  const troncmon* c = M->getTrmon();
  ASSERT_TRUE(c && c->next);
  EXPECT_EQ(c->variable, x);
  EXPECT_EQ(c->degree, 3);
  // Only the first variable of a group gets a cell: {(y,z), 2} becomes y with degree 2, and z
  // stays in the list alone.
  EXPECT_EQ(c->next->variable, y);
  EXPECT_EQ(c->next->degree, 2);
  EXPECT_EQ(c->next->next, nullptr);
  // displayed, indexed and sized as its truncation list
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  M->Vdisplay_resume(&ctx, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, len), "\nM = ( { x, 3 },  { (y,z), 2 } )\n\n");
  free(buf);
  EXPECT_STREQ(M->Vgettypename(), "TRMON");
  EXPECT_EQ(M->Vsize(0, 0), 2);
  EXPECT_TRUE(M->Visderived(IDF_TRONC) && M->Visderived(IDF_TRMON));
  EXPECT_FALSE(M->Visderived(IDF_SERIE));
  EXPECT_EQ(on_stdout([&] { aff_trmon("T", c); }), "\nT = ( { x, 3 },  { y, 2 } )\n\n");
  // a copy has cells of its own
  auto* C = static_cast<t_trmon*>(M->Vcopy());
  EXPECT_NE(C->getTrmon(), c);
  EXPECT_EQ(C->getTrmon()->variable, x);
  EXPECT_EQ(C->getFlag(), IDF_TRMON);
  delete C;
  // in use while its cells are the active monomial truncation
  EXPECT_EQ(M->Visinuse(), 0);
  usetrmon(&ctx, zlk_trmon_gettrmon(M));
  EXPECT_EQ(M->Visinuse(), 1);
  // a variable of the list clears the truncation with the identifier
  {
    t_errors e;
    EXPECT_EQ(M->Vdeletevardep(t), 0);
    EXPECT_EQ(ctx.getTrmon(), c);
    // z has no cell of its own, yet it counts as a dependency because it is in the truncation
    // list.
    EXPECT_EQ(M->Vdeletevardep(z), 1);
    EXPECT_EQ(ctx.getTrmon(), nullptr);
  }
  // The cells outlived the clearing above, so they can be made active again, this time to see the
  // destructor clear them.
  usetrmon(&ctx, zlk_trmon_gettrmon(M));
  delete M;
  EXPECT_EQ(ctx.getTrmon(), nullptr);
  // made by Create: no cells
  t_idcommon* E = t_trmon::Create(nullptr);
  EXPECT_EQ(zlk_dynamic_cast_trmonid(E)->getTrmon(), nullptr);
  delete E;
}

TEST_F(Tronc, MonomialIdentifierCastErrors) {
  t_errors e;
  EXPECT_EQ(zlk_dynamic_cast_trmonid(nullptr), nullptr);
  // a degree truncation: the message names usetronc, which takes it
  auto* T = new t_tronc("T", list({{{x}, 4}}));
  EXPECT_EQ(zlk_dynamic_cast_trmonid(T), nullptr);
  auto* C = new t_constante("C", 3);
  EXPECT_EQ(zlk_dynamic_cast_trmonid(C), nullptr);
  // One message per cast, in call order: the null pointer, the degree truncation, then the
  // constant.
  EXPECT_EQ(g_errors, (std::vector<std::string>{errtext(42), errtext(1493, "T", "T"), errtext(15, "C")}));
  delete T;
  delete C;
}

TEST_F(Tronc, ActiveTruncationListing) {
  t_renderstd render;
  ctx.setRender(&render);
  // With neither truncation active, a single catalogue message replaces the two-part listing.
  EXPECT_EQ(on_stdout([&] { statronc(&ctx); }), zlk_getmsginfo(43));
  auto* T = new t_tronc("T", list({{{x, y}, 5}}));
  auto* M = new t_trmon("M", list({{{z}, 2}}));
  usetronc(&ctx, T->getTroncature());
  EXPECT_EQ(on_stdout([&] { statronc(&ctx); }), "\n\tTRONC = ( { (x,y), 5 } )\n\n\n\tTRMON = NULL\n\n");
  usetrmon(&ctx, M->getTrmon());
  EXPECT_EQ(on_stdout([&] { statronc(&ctx); }), "\n\tTRONC = ( { (x,y), 5 } )\n\n\n\tTRMON = ( { z, 2 } )\n\n");
  // the active monomial truncation goes with its identifier
  delete M;
  EXPECT_EQ(on_stdout([&] { statronc(&ctx); }), "\n\tTRONC = ( { (x,y), 5 } )\n\n\n\tTRMON = NULL\n\n");
  usetronc(&ctx, nullptr);
  M = new t_trmon("M", list({{{z}, 2}}));
  usetrmon(&ctx, M->getTrmon());
  EXPECT_EQ(on_stdout([&] { statronc(&ctx); }), "\n\tTRONC = NULL\n\n\tTRMON = ( { z, 2 } )\n\n");
  efftrmon(&ctx);
  delete M;
  delete T;
  // The renderer is local to this test, so the context must drop it before it goes out of scope.
  ctx.setRender(nullptr);
}

// Destroyed while a copy of the context is current: no context of the chain
// keeps the freed cells.
TEST_F(Tronc, MonomialDestroyedUnderPushedContexts) {
  auto* M = new t_trmon("M", list({{{x}, 2}}));
  usetrmon(&ctx, M->getTrmon());
  t_cctx scope, job;
  scope.pushandcopyLocalCctx(&ctx);
  job.pushLocalCctx(&scope);
  EXPECT_EQ(job.getTrmon(), M->getTrmon());
  EXPECT_EQ(M->Visinuse(), 1);
  delete M;
  // The cells are freed by now, so the pointers are only compared with null and never followed.
  for (t_cctx* c : {&job, &scope, &ctx}) EXPECT_EQ(c->getTrmon(), nullptr);
  job.popLocalCctx();
  scope.popLocalCctx();
  EXPECT_EQ(t_cctx::getLocalCctx(), &ctx);
}

}  // namespace
