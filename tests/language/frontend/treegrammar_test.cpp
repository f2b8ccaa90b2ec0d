/*
 * Parses short texts of the language and compares the resulting syntax tree, written out as a
 * string, with an expected one; the tree is inspected, not executed. Tables of text and tree pairs
 * go to check, which passes each text through statement to parse_text and compares the result.
 * Tests of failures, node positions, child counts and console reading work closer to the parser,
 * because they need its return code, the error flag or the live nodes. The error flag and the
 * registered types outlive a single parse, so parse_text clears the flag before and after its
 * work, and a test that registers a type removes it again.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "language/tree_dump.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treelex.h"
#include "language/frontend/treeparse.h"
#include "runtime/errors/errors.h"
#include "treeabs_kinds.h"

namespace {

// What remains of a parse once its tree is released: the dump is an owned string, so it can be
// compared after the nodes are gone.
struct t_parsed {
  // Return value of tree_parse_text; the tests below expect 0 for a text that was parsed, 1 for a
  // syntax error and 2 when the nesting is too deep.
  int result;
  std::string dump;
  // Error flag as it stood after the parse. It is separate from result: a[1 2]; gives result 0
  // with error 1, so a good parse needs both to be 0.
  int error;
};

// Runs one complete parse from a fresh state and hands back plain values, so callers own no tree
// and need no cleanup.
t_parsed parse_text(const char* text) {
  tree_stmt_init();
  // An error left over from earlier work would otherwise be counted against this text.
  zlk_seterrorflag(0);
  sttreeparse p{};
  int r = tree_parse_text(p, text, nullptr);
  // The dump and the flag must be taken here, since the next two lines release the tree and clear
  // the flag. Braced initialisers are evaluated left to right, so the flag is read after the dump
  // has been made.
  t_parsed out{r, tree_dump(p.root), zlk_errorflag()};
  tree_parse_release(p);
  // Many texts provoke an error on purpose; clearing the flag keeps it from reaching the code that
  // runs next.
  zlk_seterrorflag(0);
  return out;
}

// The dump of the one statement of a text: the statement list holds cmd(statement).
std::string statement(const char* text) {
  // A failed expectation here does not stop the function, so the caller still gets a string to
  // compare and the mismatch shows the dump as well.
  t_parsed p = parse_text(text);
  EXPECT_EQ(p.result, 0) << text;
  EXPECT_EQ(p.error, 0) << text;
  const std::string head = "list(cmd(";
  // An empty text dumps as "null" and ends here, whereas a lone ";" dumps as "list(cmd(null))" and
  // passes with the tree "null". Two statements also begin with this head; their result then
  // contains "), cmd(" and fails in the caller's comparison.
  if (p.dump.compare(0, head.size(), head) != 0) return "not one statement: " + p.dump;
  // Removes the nine characters of the head and the two closing parentheses that match it:
  // "list(cmd(stop))" has 15 characters, so 15 - 9 - 2 = 4 are kept, giving "stop".
  return p.dump.substr(head.size(), p.dump.size() - head.size() - 2);
}

// One row of a table: a text holding a single statement with its terminator, and the dump expected
// for it.
struct t_case {
  const char* text;
  // Written without the surrounding list(cmd(...)), which statement strips. The comparison is
  // exact, down to the space after each comma.
  const char* tree;
};

// Goes through the whole table even when a row fails; the text is added to the message because the
// trees alone do not show which row it was.
void check(const std::vector<t_case>& cases) {
  for (const t_case& c : cases) EXPECT_EQ(statement(c.text), c.tree) << "text: " << c.text;
}

}  // namespace

// The terminator decides the wrapper of an expression: x; becomes display(...) and x$ becomes
// lpara_cmd_int(...). Optional parts that are left out still take their place as null, as the
// missing step of a for loop does. The msg rows show a form that changes kind with its context:
// alone it is msgformat, but with + "" behind it the same call becomes msgformat2str, an operand
// of add.
TEST(Grammar, StatementsAndTerminators) {
  check({
      {"x;", "display(symboleid(\"x\"))"},
      {"x$", "lpara_cmd_int(symboleid(\"x\"))"},
      {"x = 1;", "display(affect(symbole(\"x\"), entier(\"1\")))"},
      {";", "null"},
      {"quit", "quit"},
      {"x := y;", "display(affectvar(symbolealiasaffect(\"x\"), check_variable_or_tabvar(symbole(\"y\"))))"},
      {"x := crevar(\"a\");", "display(affectvar(symbolealiasaffect(\"x\"), crevar(texte(\"a\"))))"},
      {"crevar(3);", "display(crevar(entier(\"3\")))"},
      {"crevar(\"a\", 1, 2);", "display(crevarlist(texte(\"a\"), liste_entier(liste_entier_elt(check_entier(entier(\"1\"))), "
                                "liste_entier_elt(check_entier(entier(\"2\"))))))"},
      {"stop;", "stop"},
      {"while (a < b) do { x; };",
       "whiledo(cmplt(symboleval(\"a\"), symboleval(\"b\")), list(cmd(display(symboleid(\"x\")))))"},
      {"for k = 1 to n { } ;", "for(\"k\", check_reel(entier(\"1\")), check_reel(symboleval(\"n\")), null, null)"},
      {"for k = 1 to 2 step 3 { };",
       "for(\"k\", check_reel(entier(\"1\")), check_reel(entier(\"2\")), check_reel(entier(\"3\")), null)"},
      {"if (a == b) then { } else if (c != d) then { } fi;",
       "ifthen(cmpeq(symboleval(\"a\"), symboleval(\"b\")), null, "
       "ifthen(cmpne(symboleval(\"c\"), symboleval(\"d\")), null, null))"},
      {"switch (x) { case 1, 2: { }; case 3: { } else: { y; } };",
       "switch(symboleval(\"x\"), casevalue_vector(case(detidcommon_vector(liste_operation_elt(entier(\"1\")), "
       "liste_operation_elt(entier(\"2\"))), null), case(detidcommon_vector(liste_operation_elt(entier(\"3\"))), "
       "null)), list(cmd(display(symboleid(\"y\")))))"},
      {"try { } catch { };", "trycatch(null, null)"},
      {"return (a);", "return(symboleval(\"a\"))"},
      {"return (a) + 1;", "return(add(symboleval(\"a\"), entier(\"1\")))"},
      {"return (a, b);",
       "return(detidcommon_vector(liste_operation_elt(symboleval(\"a\")), liste_operation_elt(symboleval(\"b\"))))"},
      {"msg(\"%d\", x);", "msgformat(operation_chaine(texte(\"%d\")), "
                          "macroarg_vector(liste_macro_passage_val_elt(operation_coef(symboleval(\"x\")))))"},
      {"msg(\"%d\", x) + \"\";",
       "display(add(msgformat2str(operation_chaine(texte(\"%d\")), macroarg_vector(liste_macro_passage_val_elt("
       "operation_coef(symboleval(\"x\"))))), texte(\"\")))"},
      {"msg \"a\";", "msgunformat(operation_chaine(texte(\"a\")))"},
      {"include a.t;", "include(file_name(\"a.t\"))"},
      {"! \"ls\";", "shell(operation_chaine(texte(\"ls\")))"},
      {"private a, b;", "private(liste_parametre(texte(\"a\"), texte(\"b\")))"},
      {"private _ALL;", "private(null)"},
      {"time_t;", "time_t(null, null)"},
      {"@;", "macro_listall"},
      {"@@;", "reset_2"},
      {"pause(2);", "sleep(check_entier(entier(\"2\")))"},
  });
}

// Covers declaring, calling and listing macros. In macro_declare the fourth child is true for a
// private macro, and the last one is the name before "@", or nil without one. In a call, a plain
// argument is passed as a _val_ element, while one in brackets, as [y], becomes an _adr_ element
// holding the symbol itself.
TEST(Grammar, Procedures) {
  // Has to come before the table, so that the name is already a known type when the rows that use
  // it are parsed.
  zlk_register_declaretype(101, "t_gramtype", true, true, false, false, true);
  check({
      {"macro f { };", "macro_declare(\"f\", null, null, false, nil)"},
      {"macro f[a, b] { return a; };",
       "macro_declare(\"f\", liste_parametre(texte(\"a\"), texte(\"b\")), list(cmd(return(symboleval(\"a\")))), "
       "false, nil)"},
      {"private macro f[...] { };", "macro_declare(\"f\", liste_parametre(texte(\"...\")), null, true, nil)"},
      {"macro f[a, ...] { };", "macro_declare(\"f\", liste_parametre(texte(\"a\"), texte(\"...\")), null, false, nil)"},
      {"macro t_gramtype@m { };", "macro_declare(\"m\", null, null, false, \"t_gramtype\")"},
      {"private macro s@m[x] { };", "macro_declare(\"m\", liste_parametre(texte(\"x\")), null, true, \"s\")"},
      {"%f;", "display(macro_execute(check_macro_existant(\"f\"), null))"},
      {"%f[1, [y], macro_optargs];",
       "display(macro_execute(check_macro_existant(\"f\"), macroarg_vector(liste_macro_passage_val_elt(entier(\"1\")), "
       "liste_macro_passage_adr_elt(check_id_syntaxe(symbole(\"y\"))), liste_macro_passage_val_optargs_elt)))"},
      {"a%m;", "display(macro_execute_struct(symbole(\"a\"), \"m\", null))"},
      {"affmac f;", "affmac(check_macro_existant(\"f\"))"},
      {"affmac t_gramtype@m;", "affmacstruct(\"t_gramtype\", \"m\")"},
      {"effmacros;", "macro_efface_tout"},
  });
  // a user type left registered would go, with every type registered after it,
  // at the next reset of the types in this process
  zlk_declaretype_remove(t_cctx::getLocalCctx(), "t_gramtype");
}

// Pins down how operators bind, which the dump shows by nesting. Unary minus binds tighter than *
// but looser than ^, so -a^b is the negation of the power. ^ groups to the left: 2^3^2 reads as
// (2^3)^2 = 64, not 2^9 = 512. mod binds tighter than both * and ^: 4*5 mod 3 reads as 4*(5 mod 3)
// = 8, not 20 mod 3 = 2. Unary plus leaves no node. Comparisons inside ?( ) and select use the _2
// kinds, unlike those of an if.
TEST(Grammar, ExpressionsAndPrecedence) {
  check({
      {"-a*b;", "display(mul(neg(symboleval(\"a\")), symboleval(\"b\")))"},
      {"-a^b;", "display(neg(pow(symboleval(\"a\"), symboleval(\"b\"))))"},
      {"a^b^c;", "display(pow(pow(symboleval(\"a\"), symboleval(\"b\")), symboleval(\"c\")))"},
      {"a*b mod c;", "display(mul(symboleval(\"a\"), mod(symboleval(\"b\"), symboleval(\"c\"))))"},
      {"a^b mod c;", "display(pow(symboleval(\"a\"), mod(symboleval(\"b\"), symboleval(\"c\"))))"},
      {"a-b+c;", "display(add(sub(symboleval(\"a\"), symboleval(\"b\")), symboleval(\"c\")))"},
      {"+a;", "display(symboleval(\"a\"))"},
      {"a . b &* c;", "display(dotmul(matrixmul(symboleval(\"a\"), symboleval(\"b\")), symboleval(\"c\")))"},
      {"<a>;", "display(multrmon(operation_coef(symboleval(\"a\"))))"},
      {"<a, b>;", "display(multrmon2(symboleval(\"a\"), symboleval(\"b\")))"},
      {"<1 | 2>;", "display(intervalle(check_reel(entier(\"1\")), check_reel(entier(\"2\"))))"},
      {"{a, b};", "display(crochet(symboleval(\"a\"), symboleval(\"b\")))"},
      {"#[a, b];", "display(crochet_2(symboleval(\"a\"), symboleval(\"b\")))"},
      {"([a, [b, c]]);", "display(liemul(symboleval(\"a\"), liemul(symboleval(\"b\"), symboleval(\"c\"))))"},
      {"i*pi;", "display(mul(icomplexe, pi))"},
      {"2.5D3;", "display(flottant(\"2.5E3\"))"},
      {"\"s\";", "display(texte(\"s\"))"},
      {"f();", "display(external_execute(\"f\", null))"},
      {"f(a, (b, c));",
       "display(external_execute(\"f\", liste_passage(lpara_getitem(symboleval(\"a\")), lpara_getitem("
       "tuple_external_passage_elt(detidcommon_vector(liste_operation_elt(symboleval(\"b\")), "
       "liste_operation_elt(symboleval(\"c\"))))))))"},
      {"size(macro_optargs);", "display(size_macrooptionalargs)"},
      {"macro_optargs[1];", "display(symboleid(\"macro_optargs\", check_entier(entier(\"1\"))))"},
      {"typeof(a);", "display(typeofadr(symboleid(\"a\")))"},
      {"typeof(a+1);", "display(typeof(add(symboleval(\"a\"), entier(\"1\"))))"},
      {"deriv(s, x);", "display(deriv(symboleval(\"s\"), var(symbole(\"x\"))))"},
      {"interpol(SPLINE, a, b, c);",
       "display(interpol(interpol:3, operation_tabnum_reel(symboleval(\"a\")), operation_tabnum_reel(symboleval(\"b\")), "
       "operation_tabnum_reel(symboleval(\"c\")), 0))"},
      {"evalnum(s, REAL, (x, v));",
       "display(evalnum(operation_coef(symboleval(\"s\")), true, liste_var_tabnum(liste_var_tabnum_elt("
       "check_variable_or_tabvar(symbole(\"x\")), operation_tab_tabnum(symboleval(\"v\"))))))"},
      {"?(a < b) : x : y;",
       "display(condition_tabnum(cmplt_2(symboleval(\"a\"), symboleval(\"b\")), "
       "operation_tabnum_coefnum(symboleval(\"x\")), operation_tabnum_coefnum(symboleval(\"y\"))))"},
      {"select((a > 1) && (b < 2), v);",
       "display(select(cmpand(cmpgt_2(symboleval(\"a\"), entier(\"1\")), cmplt_2(symboleval(\"b\"), entier(\"2\"))), "
       "operation_tab_or_tabnum(symboleval(\"v\"))))"},
      {"sum k = 1 to 3 { };", "display(sumfor(\"k\", check_reel(entier(\"1\")), check_reel(entier(\"3\")), null, null))"},
      {"_affc + 1;", "display(add(get_Affc, entier(\"1\")))"},
      {"file_open(f.txt, read);", "display(file_openread(file_name(\"f.txt\")))"},
  });
}

// A chain of || nests to the right: a || b || c becomes condor(a, condor(b, c)). && and || may be
// combined only when parentheses separate them, as the second row does and the text after the
// table does not.
TEST(Grammar, Conditions) {
  check({
      {"if (a<b || c<d || e<f) then { };",
       "ifthen(condor(cmplt(symboleval(\"a\"), symboleval(\"b\")), condor(cmplt(symboleval(\"c\"), symboleval(\"d\")), "
       "cmplt(symboleval(\"e\"), symboleval(\"f\")))), null, null)"},
      {"if ((a<b && c<d) || e<f) then { };",
       "ifthen(condor(condand(cmplt(symboleval(\"a\"), symboleval(\"b\")), cmplt(symboleval(\"c\"), symboleval(\"d\"))), "
       "cmplt(symboleval(\"e\"), symboleval(\"f\"))), null, null)"},
      {"if (_modenum == NUMQUADINT) then { };", "ifthen(cmpeq(get_Modenum, opaque(6)), null, null)"},
      {"if (_graph != grace) then { };", "ifthen(cmpne(graph2op, graph2op(graph:1)), null, null)"},
  });
  // The second row without its inner parentheses. No precedence is assumed between && and ||, so
  // this is a syntax error rather than one of two possible readings, and no tree is left to dump.
  t_parsed p = parse_text("if (a<b && c<d || e<f) then {};");
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.error, 1);
  EXPECT_EQ(p.dump, "null");
}

// The same brackets give different nodes by position. Alone, a[...] is extractsymbole_adr over
// symboleid; on the right of an assignment it is extractsymbole_val over symbole; as the target it
// is extractsymbole_adr over symbole. A range with ":" becomes bornetab with lower bound, upper
// bound and step, a single index becomes bornetabisole, and an omitted bound or index is null.
TEST(Grammar, Accesses) {
  check({
      {"a[1:3]@f;",
       "display(extractsymbole_adr(stmt{symboleid(\"a\"), liste_borne(bornetab(check_entier(entier(\"1\")), "
       "check_entier(entier(\"3\")), null)), \"f\"}))"},
      {"x = a[1, ];",
       "display(affect(symbole(\"x\"), extractsymbole_val(stmt{symbole(\"a\"), liste_borne(bornetabisole(entier(\"1\")), "
       "bornetabisole(null))})))"},
      {"a[1:];", "display(extractsymbole_adr(stmt{symboleid(\"a\"), liste_borne(bornetab(check_entier(entier(\"1\")), "
                 "null, null))}))"},
      {"a[1, ...] = 2;",
       "display(affect(extractsymbole_adr(stmt{symbole(\"a\"), liste_borne_ellipsis(liste_borne(bornetabisole("
       "entier(\"1\"))))}), entier(\"2\")))"},
  });
  // two values where one may stand: reported, the first kept
  t_parsed p = parse_text("a[1 2];");
  // The parser recovers from this mistake, so the return code stays 0 and the error flag alone
  // tells that the text was wrong. A caller that looked at the return code only would accept a[1
  // 2] as a[1].
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.error, 1);
  EXPECT_EQ(p.dump, "list(cmd(display(extractsymbole_adr(stmt{symboleid(\"a\"), liste_borne(bornetabisole("
                    "entier(\"1\")))}))))");
}

// help and ? are two spellings of one statement. Without a subject the number is -1, a known word
// gives its own number, and an unknown word is kept as text in helpunknown. The numbers are
// literals here, so a change in the numbering of subjects has to be carried over to these rows.
TEST(Grammar, HelpTopics) {
  check({
      {"help;", "help(-1)"},
      {"?;", "help(-1)"},
      {"help case;", "help(307)"},
      {"? catch;", "help(308)"},
      {"help sin;", "help(545)"},
      // every word is a subject, the words of other statements too
      {"help do;", "help(343)"},
      {"? NUMDBLINT;", "help(475)"},
      {"? foo;", "helpunknown(\"foo\")"},
      {"help foo;", "helpunknown(\"foo\")"},
  });
}

// A setting has several readings. _affc; shows it, _affc = 9; sets it, and used as a value, as
// _niveau is in x = _niveau;, it is a get node. For switches the "=" is optional: _hist on and
// _hist = on give the same tree. _mode = POLP keeps the bare name as a string in setmodec, while
// POLP + 1 is an expression and goes through check_entier into setmode. The options of _read add
// up to one number, 3 for the two named here and 0 for an empty list.
TEST(Grammar, Settings) {
  check({
      {"_modenum = NUMQUAD;", "display(setmodenum(mode:3))"},
      {"_modenum = NUMDBLINT;", "display(setmodenum(mode:5))"},
      {"_graph = grace;", "display(setgraph(graph:1))"},
      {"_read = (\"skipbrokenlines\", \"SkipEmptyLines\");", "display(set_read(3))"},
      {"_read = ();", "display(set_read(0))"},
      {"_hist on;", "display(sethist(true))"},
      {"_hist = on;", "display(sethist(true))"},
      {"_mode = POLP;", "display(setmodec(\"POLP\"))"},
      {"_mode = POLP + 1;", "display(setmode(check_entier(add(symboleval(\"POLP\"), entier(\"1\")))))"},
      {"_affc;", "display(show_affc)"},
      {"_affc$", "lpara_cmd_int(show_affc)"},
      {"_affc = 9;", "display(set_affc(check_entier(entier(\"9\"))))"},
      {"_cpu = 1;", "display(set_cpu(check_entier(entier(\"1\"))))"},
      {"_endian = big;", "display(setendian(symbole(\"big\")))"},
      {"_naf_tol = 1e-3;", "display(set_naf_tol(check_double(flottant(\"1e-3\"))))"},
      {"_quiet on;", "display(quiet(true))"},
      {"_time off$", "lpara_cmd_int(set_time(false))"},
      {"_affhomog = 2;", "display(set_affhomog(check_entier(entier(\"2\"))))"},
      {"_affvar = (x, y);",
       "display(setaffvar(liste_var_couple(liste_var_couple_elt(check_id_syntaxe(symbole(\"x\"))), "
       "liste_var_couple_elt(check_id_syntaxe(symbole(\"y\"))))))"},
      {"_cleaneps = 1e-10;", "display(set_cleaneps(check_double(flottant(\"1e-10\"))))"},
      {"_link on;", "display(set_link(true))"},
      {"_ior;", "display(show_ior)"},
      {"x = _niveau;", "display(affect(symbole(\"x\"), get_niveau))"},
  });
  // an unknown read option is reported while parsing and counts 0
  t_parsed p = parse_text("_read = (\"nope\");");
  // The error is recorded, yet the statement keeps its node, so only the flag tells this apart
  // from _read = ();, which has the same tree.
  EXPECT_EQ(p.error, 1);
  EXPECT_EQ(p.dump, "list(cmd(display(set_read(0))))");
}

// One element and several are built differently: ({a, 5}) is a bare troncvar, while two such
// groups are wrapped in liste_tronc_cree. In vnumR[1, 2 : 3, 4] the comma separates columns and
// the colon starts a new line, which makes two lines of two values. In a struct each group of
// fields starts with the text "false" or "true", telling whether it is private.
TEST(Grammar, Declarations) {
  // Number and name differ from those in the Procedures test, so neither test relies on what the
  // other registered.
  zlk_register_declaretype(102, "t_gramvec", true, true, true, true, true);
  check({
      {"vnumR v([1:10]);",
       "modenum_gettabnumreel(list_declare_tabnum(list_declare_tab_elt(check_id_not_elttab(symbole(\"v\")), null, "
       "liste_dimension_tab(dimension_tab(check_entier(entier(\"1\")), check_entier(entier(\"10\")), null)))))"},
      {"dim a[1:2:1], b[0:3];",
       "declare_tabnum(list_declare_tabnum(list_declare_tab_elt(check_id_not_elttab(symbole(\"a\")), "
       "liste_dimension_tab(dimension_tab(check_entier(entier(\"1\")), check_entier(entier(\"2\")), "
       "check_entier(entier(\"1\"))))), list_declare_tab_elt(check_id_not_elttab(symbole(\"b\")), "
       "liste_dimension_tab(dimension_tab(check_entier(entier(\"0\")), check_entier(entier(\"3\")), null)))))"},
      {"t_gramvec u;", "declaretype(\"t_gramvec\", list_declare_tabnum(list_declare_tab_elt(check_id_not_elttab("
                       "symbole(\"u\")))))"},
      {"delete(a, b);", "delete(liste_arbre_id(check_id_not_elttab(symbole(\"a\")), check_id_not_elttab(symbole(\"b\"))))"},
      {"delete(a[1], b);", "delete(liste_arbre_id(extractsymbole_adr(stmt{symbole(\"a\"), liste_borne(bornetabisole("
                           "entier(\"1\")))}), check_id_not_elttab(symbole(\"b\"))))"},
      {"struct pt { x, y; private z; };",
       "cmd(stmt{\"pt\", liste_parametre(texte(\"false\"), texte(\"x\"), texte(\"y\")), "
       "liste_parametre(texte(\"true\"), texte(\"z\"))})"},
      {"x = ({a, 5});", "display(affect(symbole(\"x\"), troncvar(var(symbole(\"a\")), check_entier(entier(\"5\")))))"},
      {"x = ({a, 5}, {b, 2});",
       "display(affect(symbole(\"x\"), liste_tronc_cree(troncvar(var(symbole(\"a\")), check_entier(entier(\"5\"))), "
       "troncvar(var(symbole(\"b\")), check_entier(entier(\"2\"))))))"},
      {"x = ({(a, b), 3});",
       "display(affect(symbole(\"x\"), tronclistvar(liste_var_couple(liste_var_couple_elt(check_id_syntaxe("
       "symbole(\"a\"))), liste_var_couple_elt(check_id_syntaxe(symbole(\"b\")))), check_entier(entier(\"3\")))))"},
      {"v = 1, 2;", "display(affect(symbole(\"v\"), initvnumR(check_reel(entier(\"1\")), check_reel(entier(\"2\")), "
                    "null, nil)))"},
      {"v = vnumR[1, 2 : 3, 4];",
       "display(affect(symbole(\"v\"), setvnumR(settabvnumline(settabvnumcol(modenum_gettabnumreel_2(entier(\"1\")), "
       "modenum_gettabnumreel_2(entier(\"2\"))), settabvnumcol(modenum_gettabnumreel_2(entier(\"3\")), "
       "modenum_gettabnumreel_2(entier(\"4\")))))))"},
      {"v = t_gramvec(w);", "display(affect(symbole(\"v\"), convert(\"t_gramvec\", symboleval(\"w\"))))"},
      {"v = dimvar[a];",
       "display(affect(symbole(\"v\"), createsetfromdim(\"dimvar\", settabvnumline_3(settabvnumcol_3("
       "settabvnumdata(symboleval(\"a\")))))))"},
  });
  // Undoes the registration for the reason given in the Procedures test. It is reached even when
  // rows fail, because the expectations in check and statement do not abort.
  zlk_declaretype_remove(t_cctx::getLocalCctx(), "t_gramvec");
}

// Many of these commands have optional leading arguments, and the number and shape of the
// arguments decide which role each one plays. With a single argument, writes(a) takes it as data
// and leaves the two places before it null; in writes(a, b) the first moves into the second place.
// Two parenthesised groups turn plot_elt into a plotxyz_vector with one element per group.
TEST(Grammar, NumericalFileAndPlotCommands) {
  check({
      {"plot((x,y),(x,z));",
       "plot(null, plotxyz_vector(liste_plot_elt(symboleval(\"x\"), symboleval(\"y\"), null, null), "
       "liste_plot_elt(symboleval(\"x\"), symboleval(\"z\"), null, null)))"},
      {"plot(x, y);", "plot(null, plot_elt(symboleval(\"x\"), symboleval(\"y\"), null, null, null))"},
      {"writes(a, b);", "writes(null, symboleval(\"a\"), list_filenum_write_tabnum_new(symboleval(\"b\")))"},
      {"writes(a);", "writes(null, null, list_filenum_write_tabnum_new(symboleval(\"a\")))"},
      {"write(f, [1:10], a);",
       "write(file_name(symboleval(\"f\")), file_action_borne(bornetab(check_entier(entier(\"1\")), "
       "check_entier(entier(\"10\")), null)), null, list_filenum_write_tabnum_new(symboleval(\"a\")))"},
      {"read(f, (a, 2));",
       "readnum(file_name(symboleval(\"f\")), null, list_filenum_read_tabnum_new(list_filenum_read_tabnum_elt_new("
       "symbole(\"a\"), check_entier(entier(\"2\")))))"},
      {"scscp_execute(c, \"a\", \"b\", \"c\");",
       "display(scscp_execute(symboleid(\"c\"), operation_chaine(texte(\"a\")), operation_chaine(texte(\"b\")), "
       "operation_chaine(texte(\"c\")), null))"},
      {"bilan mem;", "bilan_mem"},
      {"stat;", "statall"},
      {"afftab(a);", "afftabadr(check_id_existant(symboleid(\"a\")))"},
  });
  // For these long calls the kind and the number of direct children are compared instead of the
  // full dump. The kind follows from the arguments: eight give naftab, one more group gives
  // naftabfen, and two more names give naftabres. Children need not match arguments one to one:
  // the naftabresfen row has twelve arguments and eleven children.
  struct {
    const char* text;
    const char* kind;
    int children;
  } forms[] = {
      {"naftab(a, b, c, d, 1, 2, 3, 4);", "naftab", 8},
      {"naftab(a, b, c, d, 1, 2, 3, 4, (1, 2, 3));", "naftabfen", 9},
      {"naftab(a, b, c, d, 1, 2, 3, 4, e, f);", "naftabres", 10},
      {"naftab(a, b, c, d, 1, 2, 3, 4, e, f, (1, 2, 3), (4, 5, 6));", "naftabresfen", 11},
      {"naftab2(a, b, c, d, 1, 2, 3, 4, e, f);", "naftab2res", 10},
      {"integnumfcn(1, 2, 3, 4, 5, 6, f, g, (x, y), evalnum, REAL, t, 1, 2, u, 3, 4);", "integnum_dll_tabdata", 15},
      {"integnum(1, 2, 3, 4, 5, 6, f, (x, y, z), REAL);", "integnum", 8},
      {"x = integnum(1, 2, 3, 4, 5, 6, (x, y, z));", "integnum", 8},
  };
  for (auto& f : forms) {
    // The steps of parse_text are repeated here because that function releases the tree before
    // returning, and this loop has to walk the nodes.
    tree_stmt_init();
    sttreeparse p{};
    // Fatal, unlike the checks further down, because the following lines dereference p.root.
    ASSERT_EQ(tree_parse_text(p, f.text, nullptr), 0) << f.text;
    // Positions count from 1: the first entry of the statement list is the cmd node, and its first
    // child is the statement itself.
    const treeabs* t = lpara_gettree(lpara_gettree(p.root->children, 1)->children, 1);
    // An assigned call is display(affect(symbole, call)), so this steps from display to affect and
    // takes its second child. A row that displays something other than an assignment would be
    // taken apart wrongly here.
    if (t->kind == et_display) t = lpara_gettree(lpara_gettree(t->children, 1)->children, 2);
    EXPECT_STREQ(tree_kind_name(t->kind), f.kind) << f.text;
    EXPECT_EQ(tree_getcount(t), f.children) << f.text;
    tree_parse_release(p);
  }
}

// Commands that the keyword table names after their handlers.
TEST(Grammar, CommandsNamedByTheirHandlers) {
  // Most of these take an assignment as usual, with subst under affect, but y = expi(...) has no
  // affect node: the target becomes the first child of expi. In simplify the command name given as
  // first argument is stored as a number, 561 for substpow. In substvar, names alone and names
  // paired with values give different element kinds within the same list.
  check({
      {"s = subst(p, x, 2);", "display(affect(symbole(\"s\"), subst(symboleval(\"p\"), symboleval(\"x\"), entier(\"2\"))))"},
      {"substpow(p, x, 2, y, 0);",
       "display(substpow(symboleval(\"p\"), symboleval(\"x\"), check_entier(entier(\"2\")), symboleval(\"y\"), "
       "check_entier(entier(\"0\"))))"},
      {"substvar(p, (x, y), (u, 2, v, 3));",
       "display(substvar(operation_coef(symboleval(\"p\")), liste_var_conj(liste_var_conj_sanscoef_elt(check_id_syntaxe("
       "symbole(\"x\")), check_id_syntaxe(symbole(\"y\"))), liste_var_conj_aveccoef_elt(check_id_syntaxe(symbole("
       "\"u\")), entier(\"2\"), check_id_syntaxe(symbole(\"v\")), entier(\"3\")))))"},
      {"coef_ang(p, (w, 2));",
       "display(coef_ang(operation_coef(symboleval(\"p\")), liste_var_entier(liste_var_entier_elt("
       "check_variable_or_tabvar(symbole(\"w\")), entier(\"2\")))))"},
      {"resultant(p, q, x, 7);",
       "display(resultant(operation_coef(symboleval(\"p\")), operation_coef(symboleval(\"q\")), var(symbole(\"x\")), "
       "check_entierlong(entier(\"7\"))))"},
      {"roots_interval(p, REAL, 1e-3, r);",
       "display(roots_interval(operation_coef(symboleval(\"p\")), true, check_double(flottant(\"1e-3\")), "
       "check_id_syntaxe(symbole(\"r\")), null))"},
      {"bess(x, 1, 5);", "display(bess(var(symbole(\"x\")), check_entier(entier(\"1\")), check_entier(entier(\"5\"))))"},
      {"y = expi(x, a, 2);",
       "display(expi(symbole(\"y\"), var(symbole(\"x\")), operation_coef(symboleval(\"a\")), "
       "check_reel(entier(\"2\"))))"},
      {"chg_ordre(x, 1);", "chg_ordre(var(symbole(\"x\")), check_entier(entier(\"1\")))"},
      {"make_link((x, s));",
       "make_link(liste_var_serie(liste_var_serie_elt(check_variable_or_tabvar(symbole(\"x\")), symboleval(\"s\"))))"},
      {"homogene(s);", "homogene(check_id_existant(symboleid(\"s\")))"},
      {"inithdal(1, 2, 3, 4);", "inithdal(check_entier(entier(\"1\")), check_entier(entier(\"2\")), "
                                "check_entier(entier(\"3\")), check_entier(entier(\"4\")))"},
      {"initcf((x, -1, 1));",
       "initcf(liste_var_2entier(liste_var_2entier_elt(check_variable_or_tabvar(symbole(\"x\")), "
       "check_entier(neg(entier(\"1\"))), check_entier(entier(\"1\")))))"},
      {"simplify(substpow, x, 2, a);",
       "simplify(561, var(symbole(\"x\")), check_entier(entier(\"2\")), operation_coef(symboleval(\"a\")))"},
      {"usetronc(t);", "usetronc(check_tronc_existant(check_id_syntaxe(symbole(\"t\"))))"},
      {"usetronc;", "usetronc_2"},
      {"x = (t1, t2);",
       "display(affect(symbole(\"x\"), liste_tronc_cree(check_tronc_existant(check_id_syntaxe(symbole(\"t1\"))), "
       "check_tronc_existant(check_id_syntaxe(symbole(\"t2\"))))))"},
      {"help subst;", "help(559)"},
  });
}

// Lines between the opening statement and end are handed on as raw text instead of being parsed: x
// := 1; would otherwise become an affectvar node. An indented end followed by "$" closes a block
// just as end; does.
TEST(Grammar, PassThroughBlocks) {
  // The two blocks cut their text differently. In the first, a line and its newline are separate
  // commands, "set x" and then "\n"; in the second, the newline stays with its line, as in "x :=
  // 1;\n". In both, the newline after the opening statement is a command of its own. Closing the
  // first block leaves cmd(null), closing the second leaves ocas_end_session.
  t_parsed p = parse_text("gnuplot;\nset x\n  end $\nmaple;\nx := 1;\nend;\n");
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.dump,
            "list(cmd(GnuplotLaunchApplication), cmd(gnuplot_cmd(\"\n\")), cmd(gnuplot_cmd(\"set x\")), "
            "cmd(gnuplot_cmd(\"\n\")), cmd(null), cmd(ocas_start_defaultsession), cmd(ocas_cmd(\"\n\")), "
            "cmd(ocas_cmd(\"x := 1;\n\")), cmd(ocas_end_session))");
  // Assigning the block to a name starts it with ocas_startprivate instead of the default session.
  // The opening statement is wrapped in lpara_cmd_int although it ends in ";".
  p = parse_text("s = maple;\nend;\n");
  EXPECT_EQ(p.dump,
            "list(cmd(lpara_cmd_int(affect(symbole(\"s\"), ocas_startprivate))), cmd(ocas_cmd(\"\n\")), "
            "cmd(ocas_end_session))");
}

// A comment becomes an entry list(commentaire) in the statement list where it stands, without its
// text: c1 in the outer list before x, c2 inside the then block after y. The newline within the
// string ends the // comment; without it the closing brace would be part of the comment.
TEST(Grammar, CommentsAttachToStatements) {
  t_parsed p = parse_text("/* c1 */ x; if (a < b) then { y; // c2\n };");
  EXPECT_EQ(p.dump,
            "list(list(commentaire), cmd(display(symboleid(\"x\"))), cmd(ifthen(cmplt(symboleval(\"a\"), "
            "symboleval(\"b\")), list(cmd(display(symboleid(\"y\"))), list(commentaire)), null)))");
}

// Offsets count from 0 over the whole text, and the last offset is that of the last character, not
// one past it. In "x = 1;\n  y + 22;" the first ";" is at 5, the newline at 6, y at 9 and the
// final ";" at 15.
TEST(Grammar, Locations) {
  tree_stmt_init();
  sttreeparse p{};
  ASSERT_EQ(tree_parse_text(p, "x = 1;\n  y + 22;", nullptr), 0);
  const treeabs* first = lpara_gettree(p.root->children, 1);
  const treeabs* second = lpara_gettree(p.root->children, 2);
  // the statement node spans the statement with its terminator
  EXPECT_EQ(first->loc.tl_first_offset, 0);
  EXPECT_EQ(first->loc.tl_last_offset, 5);
  EXPECT_EQ(second->loc.tl_first_offset, 9);
  EXPECT_EQ(second->loc.tl_last_offset, 15);
  EXPECT_EQ(second->loc.tl_first_line, 1);
  // Offset of the first character after the newline at 6. Subtracting it from the first offset
  // gives the column: 9 - 7 = 2, the two leading spaces.
  EXPECT_EQ(second->loc.tl_line_start, 7);
  EXPECT_EQ(second->loc.tl_last_line, 2);
  // From cmd to display to the add node. Its span ends at 14, the last digit of 22, as the
  // terminator belongs to the statement and not to the expression.
  const treeabs* sum = lpara_gettree(lpara_gettree(second->children, 1)->children, 1);
  EXPECT_EQ(sum->loc.tl_first_offset, 9);
  EXPECT_EQ(sum->loc.tl_last_offset, 14);
  tree_parse_release(p);
}

// Return code and error flag are checked as a pair, since they can differ: the evalnum row without
// REAL is parsed with 0 but raises the flag. The empty text is no error. The rows for inf and sup
// check that one argument and two are both accepted.
TEST(Grammar, Failures) {
  struct {
    const char* text;
    int result;
    int error;  // the report that stops the parsed text from running
  } cases[] = {
      {"", 0, 0},
      {"x = ;", 1, 1},
      {"a; b; c d;", 1, 1},
      {"evalnum(s, (x, v));", 0, 1},
      {"inf(x);", 0, 0},
      {"sup(x); inf(x, 1);", 0, 0},
      {"x = 1 +;", 1, 1},
      {"\r;", 1, 1},
  };
  for (auto& c : cases) {
    t_parsed p = parse_text(c.text);
    EXPECT_EQ(p.result, c.result) << c.text;
    EXPECT_EQ(p.error, c.error) << c.text;
  }
  EXPECT_EQ(parse_text("").dump, "null");
  // A syntax error in the last statement discards the correct ones before it as well: nothing of
  // a; and b; is left in the tree.
  EXPECT_EQ(parse_text("a; b; c d;").dump, "null");
  // An error reported without a syntax error leaves the statement in its place as a null command,
  // so the list is still built.
  EXPECT_EQ(parse_text("evalnum(s, (x, v));").dump, "list(cmd(null))");
  // nesting beyond the parser's stack
  std::string deep(1500000, '(');
  // A balanced expression, so depth is the single thing wrong with it. The expected result 2 is
  // what a Bison parser returns when its stack cannot grow further, distinct from 1 for a syntax
  // error.
  deep += "1" + std::string(1500000, ')') + ";";
  // Captured and thrown away, so that the parser's message does not clutter the test output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse_text(deep.c_str()).result, 2);
  testing::internal::GetCapturedStderr();
  // The counterpart: a thousand levels must still be accepted, so the limit may not be lowered to
  // that depth.
  std::string ok(1000, '(');
  ok += "1" + std::string(1000, ')') + ";";
  EXPECT_EQ(parse_text(ok.c_str()).result, 0);
}

TEST(Grammar, SyntaxErrorReportsMessage291WithExcerpt) {
  // The report goes to stderr, which is captured around the parse. It is fetched before the first
  // expectation, so that the framework's own failure output is not swallowed.
  testing::internal::CaptureStderr();
  t_parsed p = parse_text("if (a<b && c<d || e<f) then {};");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.result, 1);
  // message 291, then the statement with the offending "||" marked
  EXPECT_NE(err.find("ZELK[ 1 ] : erreur de syntaxe"), std::string::npos) << err;
  // The two carets stand for the two characters of the second operator, at offsets 15 and 16 of
  // the text. The error falls there because a<b && c<d is still a valid condition up to that
  // point.
  EXPECT_NE(err.find("if (a<b && c<d || e<f) then {};'\n\t                     ^^"), std::string::npos) << err;
}

// Console mode: one top-level statement per call, a new line only when the text is
// used up.
TEST(Grammar, ConsoleReturnsOneStatementAtATime) {
  tree_stmt_init();
  FILE* in = fmemopen(const_cast<char*>("x = 1; y = 2;\nwhile (a < b) do {\nz;\n};\n"), 44, "r");
  ASSERT_NE(in, nullptr);
  sttreeparse p{};
  p.code = nullptr;
  // Installs the buffer once for the whole loop; tree_yylex_restore_buffer undoes it after the
  // last pass.
  tree_yylex_set_buffer(&p);
  std::vector<std::string> statements;
  // Five passes are more than the three statements need, so the loop is expected to leave through
  // the break, while a parser that never ran dry would still stop.
  for (int pass = 0; pass < 5; ++pass) {
    // Text and position of the previous pass are copied before tree_initparse_common prepares p
    // for the next one, and the code below works from these copies. After x = 1; the rest of the
    // first line, with y = 2;, is still unread.
    treesharedcode* code = p.code;
    int position = p.position;
    tree_initparse_common(p);
    // what the previous pass left unread is this pass's text
    if (code && position < code->length - 1) {
      const char* rest = code->text + position;
      p.code = nullptr;
      tree_setchar(&p, rest);
      // rest points into the text of code, so code may be detached only after tree_setchar has
      // taken the remaining text.
      treesharedcode_detach(code);
    } else {
      // The text is used up, so the parser has to take new lines from the stream. The while
      // statement needs this within a single pass, as it spans four lines.
      p.code = nullptr;
      treesharedcode_detach(code);
    }
    p.stream = in;
    int r = treebisonparse(&p);
    // No tree means that the input is exhausted. The test comes before the check of r, so the
    // return code of that last pass is not judged.
    if (!p.root) break;
    EXPECT_EQ(r, 0);
    statements.push_back(tree_dump(p.root));
    // The caller owns the tree of each pass. Resetting root afterwards keeps a deleted tree from
    // being taken for a new statement by the check above or released again at the end.
    tree_delete(p.root);
    p.root = nullptr;
  }
  EXPECT_EQ(statements,
            (std::vector<std::string>{
                "list(cmd(display(affect(symbole(\"x\"), entier(\"1\")))))",
                "list(cmd(display(affect(symbole(\"y\"), entier(\"2\")))))",
                "list(cmd(whiledo(cmplt(symboleval(\"a\"), symboleval(\"b\")), list(cmd(display(symboleid(\"z\")))))))",
            }));
  // Cleanup runs in reverse: the buffer is restored while p is intact, then p is released, and the
  // stream it points to is closed last.
  tree_yylex_restore_buffer(&p);
  tree_parse_release(p);
  fclose(in);
}

// A statement or an assignment made of one bare form alone has one reading; the
// same form inside an expression is a value.
TEST(Grammar, BareFormsHaveOneReading) {
  // Parentheses make a bare form a value: (_affc); gives get_Affc and (x); gives symboleval, where
  // _affc; and x; alone give show_affc and symboleid. They also separate {x, 1}, a crochet, from
  // ({x, 1}), a troncvar. A single name in parentheses, as in {(x), 2}, still counts as one
  // variable and gives troncvar, not tronclistvar. The last branch of ?( ) takes the whole of 2 +
  // 3, so the sum lies inside the condition and not around it.
  check({
      {"(_affc);", "display(get_Affc)"},
      {"(x);", "display(symboleval(\"x\"))"},
      {"msg(\"a %d\", 1);",
       "msgformat(operation_chaine(texte(\"a %d\")), macroarg_vector(liste_macro_passage_val_elt(operation_coef(entier(\"1\")))))"},
      {"s = msg(\"a %d\", 1);",
       "display(affect(symbole(\"s\"), msgformat2str(operation_chaine(texte(\"a %d\")), macroarg_vector(liste_macro_passage_val_elt(operation_coef(entier(\"1\")))))))"},
      {"_mode = x[1];",
       "display(setmode(check_entier(extractsymbole_val(stmt{symbole(\"x\"), liste_borne(bornetabisole(entier(\"1\")))}))))"},
      {"_mode = (x);", "display(setmode(check_entier(symboleval(\"x\"))))"},
      {"return (x);", "return(symboleval(\"x\"))"},
      {"return (x, y);",
       "return(detidcommon_vector(liste_operation_elt(symboleval(\"x\")), liste_operation_elt(symboleval(\"y\"))))"},
      {"a = ({x, 1});",
       "display(affect(symbole(\"a\"), troncvar(var(symbole(\"x\")), check_entier(entier(\"1\")))))"},
      {"a = {x, 1};", "display(affect(symbole(\"a\"), crochet(symboleval(\"x\"), entier(\"1\"))))"},
      {"a = ({x, 1}, {y, 2});",
       "display(affect(symbole(\"a\"), liste_tronc_cree(troncvar(var(symbole(\"x\")), check_entier(entier(\"1\"))), troncvar(var(symbole(\"y\")), check_entier(entier(\"2\"))))))"},
      {"a = ({(x, y), 2});",
       "display(affect(symbole(\"a\"), tronclistvar(liste_var_couple(liste_var_couple_elt(check_id_syntaxe(symbole(\"x\"))), liste_var_couple_elt(check_id_syntaxe(symbole(\"y\")))), check_entier(entier(\"2\")))))"},
      {"a = ({(x), 2}, b);",
       "display(affect(symbole(\"a\"), liste_tronc_cree(troncvar(var(symbole(\"x\")), check_entier(entier(\"2\"))), check_tronc_existant(check_id_syntaxe(symbole(\"b\"))))))"},
      {"writes(a);", "writes(null, null, list_filenum_write_tabnum_new(symboleval(\"a\")))"},
      {"writes(\"%g\", a);", "writes(null, texte(\"%g\"), list_filenum_write_tabnum_new(symboleval(\"a\")))"},
      {"if (a == 1 || b == 2 || c == 3) then { };",
       "ifthen(condor(cmpeq(symboleval(\"a\"), entier(\"1\")), condor(cmpeq(symboleval(\"b\"), entier(\"2\")), cmpeq(symboleval(\"c\"), entier(\"3\")))), null, null)"},
      {"b = ?(a == 1) : 1 : 2 + 3;",
       "display(affect(symbole(\"b\"), condition_tabnum(cmpeq_2(symboleval(\"a\"), entier(\"1\")), operation_tabnum_coefnum(entier(\"1\")), operation_tabnum_coefnum(add(entier(\"2\"), entier(\"3\"))))))"},
      {"c = a[x - 1];",
       "display(affect(symbole(\"c\"), extractsymbole_val(stmt{symbole(\"a\"), liste_borne(bornetabisole(sub(symboleval(\"x\"), entier(\"1\"))))})))"},
  });
}
