// Directive comments in procedures: reading them, placing them on their loops,
// the checks of parallel regions and the thread safety of procedures.
#include <cstring>
#include <string>
#include <vector>
#include "language/interp_testing.h"
#include "language/frontend/omp_clause.h"
#include "language/frontend/tree_match.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeparse.h"
#include "language/frontend/treesharedcode.h"
#include "language/interp/macro.h"
#include "language/interp/omp_directive.h"
#include "language/interp/idlist.h"
#include "runtime/messages/messages.h"
#include "runtime/capture.h"
#include "treeabs_kinds.h"

namespace {

// The start of a warning's text, up to its first argument.
std::string warning_prefix(int n) {
  // The cut at the first '%' leaves the fixed part of the message, which a test can look for
  // whatever name or text was put in. A message without '%' is kept whole, since find then gives
  // npos and substr takes everything.
  std::string t = zlk_getlanguage_catgets(zlk_getlanguagemsg(0), 3, n, "");
  return t.substr(0, t.find('%'));
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// ---------------------------------------------------------------- directive language

struct t_read {
  int kind;        // 0: no directive
  std::string warnings;
};

// Runs the directive analyser on a bare comment without going through the parser: the text becomes
// shared code, and a hand-made comment node points into it by offsets.
t_read read_comment(const std::string& text) {
  treesharedcode* code = treesharedcode_new(nullptr, text.c_str(), int(text.size()), 0);
  t_tree_loc loc{};
  loc.tl_first_offset = 0;
  // The last offset is inclusive: a text of 3 characters such as "//\n" spans 0 to 2.
  loc.tl_last_offset = int(text.size()) - 1;
  treeabs* node = tree_newplist(loc, et_commentaire, nullptr);
  t_read r{0, {}};
  // The analyser runs inside the capture, so one call yields both results. The kind stays 0 when
  // the analyser returns false, and the warnings are filled in either way.
  r.warnings = capture_warnings([&] {
    t_langomp_yy out;
    if (zlk_omp_analyse_commentaire(node, *code, out)) r.kind = out.token.directive;
  });
  tree_delete(node);
  treesharedcode_detach(code);
  return r;
}

class OmpDirective : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    ctx.setInfoDisplay(true);
  }
};

// Two levels of strictness are pinned here. The opening must match exactly: "//!zelk  omp" with
// two spaces, or capitals, is a plain comment and raises no warning 30. Once the opening matches,
// blanks, tabs and line ends between the words are free, but a wrong or surplus word gives kind 0
// with warning 30, as "ompx" and "for private(a)" do.
TEST_F(OmpDirective, CommentsThatAreDirectives) {
  struct t_case {
    const char* text;
    int kind;
    bool warns;  // warning 30
  } cases[] = {
      {"//!zelk omp parallel for\n", 1, false},
      {"//!zelk omp parallel for", 1, false},  // the last line of a text
      {"//!zelk omp parallel for\r\n", 1, false},
      {"/*!zelk omp parallel for*/", 1, false},
      {"/*!zelk omp parallel for */", 1, false},
      {"/*!zelk omp\nparallel\tfor*/", 1, false},
      {"//!zelk omp parallel for distribute\n", 2, false},
      {"//!zelk omp   parallel   for   distribute  \n", 2, false},
      {"//!zelk omp parallel\n", 0, true},
      {"//!zelk omp parallel for private(a)\n", 0, true},
      {"//!zelk omp parallel for schedule\n", 0, true},
      {"//!zelk omp parallel for distribute for\n", 0, true},
      {"//!zelk omp parallelfor\n", 0, true},
      {"//!zelk ompx parallel for\n", 0, true},
      {"//!zelk omp parallel for_\n", 0, true},
      {"//!zelk omp\n", 0, true},
      {"//!zelk  omp parallel for\n", 0, false},
      {"//!zelk OMP parallel for\n", 0, false},
      {"//!ZELK omp parallel for\n", 0, false},
      {"// zelk omp parallel for\n", 0, false},
      {"//\n", 0, false},
  };
  for (const t_case& c : cases) {
    const t_read r = read_comment(c.text);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    // Equality checks both directions: a malformed directive must warn, and a good directive or a
    // plain comment must not.
    EXPECT_EQ(has(r.warnings, warning_prefix(30)), c.warns) << c.text << r.warnings;
    if (c.warns) {
      EXPECT_TRUE(has(r.warnings, "!zelk omp")) << "the warning quotes the directive: " << r.warnings;
    }
  }
}

TEST(OmpDirectiveScanner, TokensOfTheDirectiveLanguage) {
  langomplexinit("omp schedule parallel for distribute sections section private x1 static dynamic default end "
                 "( ) , _ . parallelfor\n 9");
  // A word is matched whole, so "parallelfor" is one identifier and not two keywords, and a number
  // such as 9 comes back as an identifier too. The lone '_' and '.' are LANGOMP_OTHER, while
  // brackets and the comma stand for themselves.
  const int want[] = {LANGOMP_OMP,     LANGOMP_SCHEDULE, LANGOMP_PARALLEL, LANGOMP_FOR,     LANGOMP_DISTRIBUTE,
                      LANGOMP_SECTIONS, LANGOMP_SECTION, LANGOMP_PRIVATE,  LANGOMP_IDENT,   LANGOMP_STATIC,
                      LANGOMP_DYNAMIC, LANGOMP_DEFAULT,  LANGOMP_ENDKW,    '(',             ')',
                      ',',             LANGOMP_OTHER,    LANGOMP_OTHER,    LANGOMP_IDENT,   LANGOMP_IDENT,
                      LANGOMP_END};
  t_langomp_yy value;
  // The scanner counts line ends into this variable. The text has one, before the 9, so it must go
  // from 0 to 1.
  int line = 0;
  std::vector<int> got;
  std::vector<std::string> idents;
  // Starting from -1, which is no wanted token, gets the loop into its first call. The end token
  // is stored before the condition is tested, which is why the wanted list closes with
  // LANGOMP_END.
  for (int t = -1; t != LANGOMP_END;) {
    t = langomplex(&value, &line);
    got.push_back(t);
    // The identifier is copied out at once, because the same value is handed to the next scanner
    // call.
    if (t == LANGOMP_IDENT) idents.push_back(value.token.identifier);
  }
  langomplexend();
  EXPECT_EQ(got, std::vector<int>(std::begin(want), std::end(want)));
  EXPECT_EQ(idents, (std::vector<std::string>{"x1", "parallelfor", "9"}));
  EXPECT_EQ(line, 1);
}

// ---------------------------------------------------------------- passes over procedures

// The clauses of a body, in tree order.
void collect(lparaabs* list, std::vector<t_omp_clause*>& out) {
  // Walks the list and goes down into tree nodes and statements alike. A clause is stored before
  // its own tree is entered, so with nested marked loops the outer clause comes first; the tests
  // that look at the first clause rely on this.
  for (; list; list = list->next) {
    paraabs* p = list->item;
    if (!p) continue;
    if (t_tree_visitor::match<t_omp_clause>(*p)) out.push_back(static_cast<t_omp_clause*>(p->u.stmt));
    if (p->tag == ep_tree && p->u.tree) collect(p->u.tree->children, out);
    if (p->tag == ep_stmt && p->u.stmt) collect(p->u.stmt->gettree(), out);
  }
}

// The loop node a clause governs, or null.
treeabs* loop_of(t_omp_clause* c) {
  // Follows the chain clause, command node, loop. Items are counted from 1, and a link of another
  // shape gives null, so a clause with no loop can be passed in as well.
  const paraabs* p = lpara_getitem(c->gettree(), 1);
  treeabs* cmd = p && p->tag == ep_tree ? p->u.tree : nullptr;
  return cmd && cmd->kind == et_cmd ? lpara_gettree(cmd->children, 1) : nullptr;
}

// The names of a parallel loop node's read list.
std::vector<std::string> read_list(treeabs* loop) {
  std::vector<std::string> names;
  if (!loop || loop->kind != et_omp_parallel_for) return names;
  const int n = lpara_getcount(loop->children);
  // The last child of a parallel loop node is the directive number and the one before it is the
  // read list, hence n - 1. A change in the order of these children must be followed here and
  // where the directive number is checked.
  const auto* l = static_cast<const t_idlist*>(lpara_getopaque(loop->children, n - 1));
  // In these lists end() is true while there is still an element to visit, the reverse of the
  // usual iterator habit.
  for (auto it = l->begin(); it.end(); it.next()) names.push_back((*it.get())->getName());
  // Sorted so that the expected names need not follow the order in which the pass met them.
  std::sort(names.begin(), names.end());
  return names;
}

// Joins the names in list order, without sorting, so a comparison with its result also pins the
// order. A null list gives an empty text.
std::string names_of(const cellule_parametre* l) {
  std::string s;
  for (; l; l = l->next) s += std::string(s.empty() ? "" : ",") + l->name;
  return s;
}

class OmpProcedures : public OmpDirective {
 protected:
  void SetUp() override {
    OmpDirective::SetUp();
    tree_stmt_init();
  }
  void TearDown() override {
    // The procedures are erased while the context that holds them is still up, so this comes
    // before the base class's own teardown.
    macro_efface_tout(&ctx);
    OmpDirective::TearDown();
  }
  // Declares the procedures of the text; the warnings shown.
  std::string declare(const char* text) {
    // Parses the text and then runs the resulting tree, so it serves for plain statements such as
    // "h = 2$" as well as for declarations. The parse stays outside the capture: the returned
    // warnings are those raised while the tree runs.
    sttreeparse p{};
    EXPECT_EQ(tree_parse_text(p, text, nullptr), 0) << text;
    // Procedures keep the text they were declared in.
    pile->code = p.code;
    std::string w = capture_warnings([&] {
      if (p.root) tree_int(&ctx, 0, p.root);
    });
    // The frame lets go of the text before the parse result is released, so it is not left
    // pointing at code the release gives up.
    pile->code = nullptr;
    tree_parse_release(p);
    // An offending directive is reported by a warning and must not raise the error flag, so this
    // holds for rejected loops too.
    EXPECT_EQ(zlk_errorflag(), 0) << text;
    return w;
  }
  std::vector<t_omp_clause*> clauses(const char* name) {
    std::vector<t_omp_clause*> out;
    t_macro* m = macro_find(&ctx, name);
    // EXPECT is used because ASSERT cannot be used in a function that returns a value. An unknown
    // procedure gives an empty list, and callers check the size before they index it.
    EXPECT_NE(m, nullptr) << name;
    if (m && m->getBody()) collect(m->getBody()->children, out);
    return out;
  }
};

// The read list takes in the loop's bounds as well as its body: with every name private, n remains
// because it is the upper bound. Loop variables and private names stay out, while an array whose
// elements are assigned is listed, so "t[j] = j*j" up to n gives n and t.
TEST_F(OmpProcedures, AcceptedLoopsBecomeParallelLoopNodes) {
  struct t_case {
    const char* text;
    int clauses;
    std::vector<std::string> reads;  // of the first clause's loop
  } cases[] = {
      {"macro f[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { t[j] = j*j; }; }; };", 1,
       {"n", "t"}},
      {"macro f[n] { for m = 1 to 1 {\n/*!zelk omp parallel for*/ for j = 1 to n { private s; s = j*a; }; }; };",
       1, {"a", "n"}},
      // every name private
      {"macro f[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { private _ALL; g = j*a; }; }; };", 1,
       {"n"}},
      // two marked loops one after the other
      {"macro f[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { t[j] = j; };\n"
       "//!zelk omp parallel for\nfor k = 1 to n { u[k] = k; }; }; };",
       2, {"n", "t"}},
      // one more inside the block of an if that follows a marked loop
      {"macro f[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { t[j] = j; };\n"
       "if (n > 1) then {\n//!zelk omp parallel for\nfor k = 1 to n { u[k] = k; }; }; }; };",
       2, {"n", "t"}},
      // nested marked loops: the inner one is placed before the outer one moves
      {"macro f[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n {\n"
       "//!zelk omp parallel for\nfor k = 1 to n { private s; s = j*k; }; }; }; };",
       2, {"n"}},
      // the directive first in the procedure's own list, or after a statement
      {"macro f[n] {\n//!zelk omp parallel for\nfor j = 1 to n { t[j] = j; }; };", 1, {"n", "t"}},
      {"macro f[n] { a = 2;\n//!zelk omp parallel for\nfor j = 1 to n { t[j] = j*a; }; };", 1, {"a", "n", "t"}},
      // a loop over a sum whose body returns
      {"macro f[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n {"
       " t[j] = sum k = 1 to j { return k; }; }; }; };",
       1, {"n", "t"}},
  };
  for (const t_case& c : cases) {
    const std::string w = declare(c.text);
    EXPECT_EQ(w, "") << c.text;
    const std::vector<t_omp_clause*> cl = clauses("f");
    // Fatal on a wrong count, since the first clause is indexed further down.
    ASSERT_EQ(int(cl.size()), c.clauses) << c.text;
    for (t_omp_clause* k : cl) {
      EXPECT_TRUE(k->isenable()) << c.text;
      EXPECT_EQ(k->getdirective(), 1) << c.text;
      treeabs* loop = loop_of(k);
      ASSERT_NE(loop, nullptr) << c.text;
      EXPECT_EQ(loop->kind, et_omp_parallel_for) << c.text;
      // The last child holds the directive number, which must agree with the clause's own: 1 for a
      // plain parallel for.
      EXPECT_EQ(lpara_getint(loop->children, lpara_getcount(loop->children)), 1) << c.text;
    }
    EXPECT_EQ(read_list(loop_of(cl[0])), c.reads) << c.text;
  }
}

// Storing into t[j] is accepted in a plain parallel loop but gives warning 32 under distribute.
// Assigning a shared name as a whole gives warning 28, even for an array whose elements the loop
// reads, and "public g" takes g back out of "private _ALL".
TEST_F(OmpProcedures, OffencesDisableEveryClauseOfTheProcedure) {
  struct t_case {
    const char* text;
    int warning;
    const char* quoted;  // part of the warning's text
  } cases[] = {
      {"for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { print(j); }; };", 28, "print(j)"},
      {"for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { g = j; }; };", 28, "'g'"},
      {"for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { return j; }; };", 28, "return j"},
      {"for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { private _ALL; public g; g = j; }; };", 28, "'g'"},
      {"for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { private x; x = t[j]; t = 1; }; };", 28, "'t'"},
      {"for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { _modenum = NUMDBL; }; };", 28, "_modenum"},
      // a structure declaration registers a type for the whole process
      {"for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { struct pq { a; }; }; };", 28, ""},
      {"for m = 1 to 1 {\n//!zelk omp parallel for distribute\nfor j = 1 to n { t[j] = j; }; };", 32, ""},
      {"for m = 1 to 1 {\n//!zelk omp parallel for\na = 1; };", 37, "//!zelk omp parallel for'"},
      {"for m = 1 to 1 { a = 1;\n//!zelk omp parallel for\n};", 37, "//!zelk omp parallel for'"},
      // directly in the body's own list with no loop after it
      {"a = 1;\n//!zelk omp parallel for\n", 37, "//!zelk omp parallel for'"},
      {"//!zelk omp parallel for\na = 1;", 37, "//!zelk omp parallel for'"},
  };
  for (const t_case& c : cases) {
    // Another marked loop that is fine on its own loses its clause as well.
    const std::string text = std::string("macro f[n] { for k = 1 to 1 {\n//!zelk omp parallel for\n"
                                         "for j = 1 to n { u[j] = j; }; }; ") +
                             c.text + " };";
    // The sound loop comes first in the text, so its clause has already been met when the offence
    // is found and must be disabled afterwards.
    const std::string w = declare(text.c_str());
    EXPECT_TRUE(has(w, warning_prefix(c.warning))) << text << "\n" << w;
    EXPECT_TRUE(has(w, c.quoted)) << text << "\n" << w;
    const std::vector<t_omp_clause*> cl = clauses("f");
    // At least one clause must be found, or the loop below would check nothing and pass.
    ASSERT_GE(cl.size(), 1u) << text;
    // A loop converted before the offence was met stays converted: its disabled
    // clause runs it sequentially.
    for (t_omp_clause* k : cl) EXPECT_FALSE(k->isenable()) << text;
  }
}

TEST_F(OmpProcedures, CommentsOutsideProceduresStayComments) {
  // The same incomplete directive gives warning 30 when the analyser reads it. Silence here shows
  // that a comment outside a procedure does not get that far.
  const std::string w = declare("for m = 1 to 1 {\n//!zelk omp parallel\nfor j = 1 to 2 { }; };");
  EXPECT_EQ(w, "");
}

TEST_F(OmpProcedures, ClauseNamesTheProceduresItsRegionCalls) {
  // Neither a nor b is declared: the clause records the names of the calls, without needing the
  // procedures to exist at this point.
  declare("macro f[n] { for m = 1 to 1 {\n//!zelk omp parallel for\nfor j = 1 to n { private s; s = %a[j] + %b[j];"
          " s = %a[j]; }; }; };");
  const std::vector<t_omp_clause*> cl = clauses("f");
  ASSERT_EQ(cl.size(), 1u);
  std::vector<std::string> names;
  for (const t_list_omp_private::node* n = cl[0]->get_ptr_listmacro()->begin(); n; n = n->next)
    names.push_back(n->entry.getname());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "a"}));  // most recent first, repeats kept
}

TEST(OmpClause, DebugTextNamesDirectiveProceduresAndState) {
  tree_stmt_init();
  t_langomp_token token;
  token.directive = 1;
  t_omp_clause c(t_tree_loc{}, token);
  // Names are added at the head, so adding f and then g prints 'g' before 'f'.
  c.get_ptr_listmacro()->addhead("f", true);
  c.get_ptr_listmacro()->addhead("g", true);
  c.disable();
  auto text = [](const t_tree_stmt& s) {
    char* buf = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    s.Vdebug(f);
    // The stream must be closed before buf and size are read, as open_memstream makes them valid
    // on a flush or close. The buffer is then ours to free.
    fclose(f);
    std::string r(buf, size);
    free(buf);
    return r;
  };
  EXPECT_EQ(text(c), "OpenMP parallel for {macro=( 'g'  'f' )} disabled ");
  // The duplicate must carry the directive, the procedure names and the disabled state, all of
  // which show in the text compared next.
  t_tree_stmt* copy = c.Vdup(true);
  EXPECT_EQ(text(*copy), text(c));
  delete copy;
  c.setdirective(2);
  // "OpenMP parallel for_distribute" is exactly 30 characters long, so the names and the state
  // after it are left out of the comparison.
  EXPECT_EQ(text(c).substr(0, 30), "OpenMP parallel for_distribute");
}

// ---------------------------------------------------------------- thread safety

TEST_F(OmpProcedures, ThreadSafetyAndTheGlobalsOfAProcedure) {
  // A procedure is judged by its own body. Reading a global or calling another procedure leaves it
  // safe, with the name noted for a later check; writing a global makes it unsafe, even for one
  // element as in "t[x] = 1", which a marked loop may do. Parameters and private names are local,
  // so assigning x is harmless.
  struct t_case {
    const char* text;
    bool safe;
    const char* read;
    const char* written;
    const char* called;
  } cases[] = {
      {"macro p[x] { private y; y = x*2; return y; };", true, "", "", ""},
      {"macro p[x] { x = 3; return x; };", true, "", "", ""},
      {"macro p[x] { return x + h; };", true, "h", "", ""},
      {"macro p[x] { g = x; };", false, "", "g", ""},
      {"macro p[x] { g = x; return g; };", false, "g", "g", ""},
      {"macro p[x] { t[x] = 1; };", false, "", "t", ""},
      {"macro p[x] { %f[x]; %g[x]; %f[1]; return x; };", true, "", "", "f,g"},
      {"macro p[x] { print(x); };", false, "", "", ""},
      {"macro p[x] { struct sq { a; }; };", false, "", "", ""},
      {"macro p[x] { for k = 1 to x { private s; s = k; }; return sum k = 1 to x { return k; }; };", true, "", "",
       ""},
  };
  for (const t_case& c : cases) {
    declare(c.text);
    // Every case declares p again, so the lookup is repeated to get the procedure of this case.
    t_macro* m = macro_find(&ctx, "p");
    ASSERT_NE(m, nullptr) << c.text;
    EXPECT_EQ(m->isthreadsafe(), c.safe) << c.text;
    EXPECT_EQ(names_of(m->getGlobalReadonly()), c.read) << c.text;
    EXPECT_EQ(names_of(m->getGlobalWrite()), c.written) << c.text;
    // A procedure called twice is listed once: calls to f, g and f give "f,g". The clause's own
    // list of calls differs in that it keeps repeats.
    EXPECT_EQ(names_of(m->getCalled()), c.called) << c.text;
  }
}

TEST_F(OmpProcedures, ThreadSafetyIsRecheckedWhenTheLoopRuns) {
  // mid reads no global itself, so what is missing must be found through leaf. It also calls
  // itself, which the check has to survive without going round for ever.
  declare("macro leaf[x] { return x + h; }; macro mid[x] { return %leaf[x] + %mid[x - 1]; };");
  t_macro* mid = macro_find(&ctx, "mid");
  ASSERT_NE(mid, nullptr);
  // h does not exist yet: warning 29 names it.
  std::string w = capture_warnings([&] { EXPECT_FALSE(mid->checkthreadsafe(&ctx)); });
  EXPECT_TRUE(has(w, warning_prefix(29))) << w;
  EXPECT_TRUE(has(w, "h")) << w;
  declare("h = 2$");
  w = capture_warnings([&] { EXPECT_TRUE(mid->checkthreadsafe(&ctx)); });  // the recursion ends
  EXPECT_EQ(w, "");
  // A callee that is gone, or one that is not thread-safe: warning 41 with its name.
  declare("effmac leaf;");
  // mid has not been declared again since it passed. The result changes because the check looks at
  // the callees as they are at the time of the call.
  w = capture_warnings([&] { EXPECT_FALSE(mid->checkthreadsafe(&ctx)); });
  EXPECT_TRUE(has(w, warning_prefix(41)) && has(w, "leaf")) << w;
  // leaf exists again but now writes the global g, so it is unsafe by its own body, and mid fails
  // with the same warning as for a missing callee.
  declare("macro leaf[x] { g = x; };");
  w = capture_warnings([&] { EXPECT_FALSE(mid->checkthreadsafe(&ctx)); });
  EXPECT_TRUE(has(w, warning_prefix(41)) && has(w, "leaf")) << w;
}

}  // namespace
