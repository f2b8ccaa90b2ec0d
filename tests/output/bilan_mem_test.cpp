// Memory report: frame, rows in name order, totals and the process figures,
// in plain text and as a MathML table.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include "language/commands/cmd_output.h"
#include "language/interp/tree_int.h"
#include "output/bilan_mem.h"
#include "output/output_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

namespace {

// An identifier holding a fixed amount of memory.
struct t_memid : t_idcommon {
  unsigned long long b;
  unsigned long n;
  t_memid(const char* name, unsigned long long bytes, unsigned long terms) : t_idcommon(name, 1), b(bytes), n(terms) {}
  // Adds to the caller's running totals as well as printing its own row, so the totals line
  // depends on both counters being updated here.
  void Vbilan_mem(FILE* f, const char* name, unsigned long long& bytes, unsigned long& terms) const override {
    bytes += b;
    terms += n;
    fprintf(f, "%20s\t\t%20llu\t\t%20lu\n", name, b, n);
  }
};

// Frees the nodes but not the identifiers they point to, which t_report deletes itself. Children
// go first because the links are read from the node.
void freetree(t_genarbre<t_idcommon*>* t) {
  if (!t) return;
  freetree(t->left);
  freetree(t->right);
  free(t);
}

// The global identifier table and the output stream swapped for the test.
struct t_report {
  // Declared first and so destroyed last: the stream g_stdout points to stays open until the
  // destructor body has put the old one back.
  t_output_cctx o;
  t_genarbre<t_idcommon*>* saved;
  FILE* savedout;
  std::vector<t_memid*> ids;
  explicit t_report(int renderkind) : o(renderkind) {
    // The table is set aside and emptied so that the report lists only the identifiers added by
    // the test.
    saved = *t_cctx::getGlobalArbreId();
    *t_cctx::getGlobalArbreId() = nullptr;
    savedout = g_stdout;
    g_stdout = o.f();
  }
  ~t_report() {
    g_stdout = savedout;
    // The test tree must be freed before the saved root is put back, otherwise the real table
    // would be destroyed. The identifiers are deleted last, once no node refers to them.
    freetree(*t_cctx::getGlobalArbreId());
    *t_cctx::getGlobalArbreId() = saved;
    for (t_memid* i : ids) delete i;
  }
  void add(const char* name, unsigned long long bytes, unsigned long terms) {
    ids.push_back(new t_memid(name, bytes, terms));
    // Insertion takes the address of the root pointer, since the first identifier has to replace
    // the null root.
    zlk_genarbre_insert<t_idcommon*>(ids.back(), t_cctx::getGlobalArbreId());
  }
};

// Numbers are passed as text; padded to 20 columns they line up exactly like the %20llu and %20lu
// fields of a real row.
std::string row(const char* a, const char* b, const char* c) {
  char buf[200];
  snprintf(buf, sizeof buf, "%20s\t\t%20s\t\t%20s\n", a, b, c);
  return buf;
}

// The working-set lines: none, or those of the figures the system reports.
void expectfigures(const std::string& rest, const char* newline) {
  // The repetition accepts no line at all, and the leading [1-9] rejects a figure of zero. The
  // line ending is a parameter because the MathML report ends these lines with a break tag.
  const std::regex lines(std::string("(mémoire de travail (courante|maximale) =\t[1-9][0-9]* octets") + newline + ")*");
  EXPECT_TRUE(std::regex_match(rest, lines)) << rest;
}

TEST(BilanMem, PlainWithoutIdentifiers) {
  t_report r(0);
  bilan_mem(&r.o.ctx);
  const std::string rule = "--------------------";
  // With no identifier the two rules touch, and the totals row has a blank name and two zeros.
  const std::string head = row("identificateur", "taille (octets)", "termes") + row(rule.c_str(), rule.c_str(), rule.c_str()) +
                           row(rule.c_str(), rule.c_str(), rule.c_str()) + std::string(20, ' ') + "\t\t" +
                           std::string(19, ' ') + "0\t\t" + std::string(19, ' ') + "0\n\n";
  const std::string text = r.o.text();
  // Must stop the test on a mismatch: substr(head.size()) below throws if the text is shorter than
  // the head.
  ASSERT_EQ(text.substr(0, head.size()), head);
  expectfigures(text.substr(head.size()), "\n");
}

TEST(BilanMem, RowsInNameOrderAndTotals) {
  for (int renderkind : {0, 2}) {  // TeX gets the plain form
    t_report r(renderkind);
    // Names are added out of order, so the expected order has to come from the tree. 5000000000
    // exceeds 32 bits and checks that sizes are neither cut nor wrapped.
    r.add("zeta", 100, 3);
    r.add("alpha", 5000000000ULL, 7);
    r.add("mid", 1, 0);
    bilan_mem(&r.o.ctx);
    const std::string text = r.o.text();
    const std::string rows = row("alpha", "5000000000", "7") + row("mid", "1", "0") + row("zeta", "100", "3");
    const size_t at = text.find(rows);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string rule = "--------------------";
    // The totals are 100 + 5000000000 + 1 = 5000000101 bytes and 3 + 7 + 0 = 10 terms. What
    // follows the last blank line is copied from the output itself, so the working-set figures are
    // not checked here.
    EXPECT_EQ(text.substr(at + rows.size()), row(rule.c_str(), rule.c_str(), rule.c_str()) + row("", "5000000101", "10") +
                                                 "\n" + text.substr(text.rfind("\n\n") + 2));
  }
}

TEST(BilanMem, MathMLTable) {
  t_report r(3);
  bilan_mem(&r.o.ctx);
  const std::string head =
      "<math>\n<mtable><mtr><mtd columnalign=\"left\"><mi>identificateur</mi></mtd>"
      "<mtd columnalign=\"center\"><mi>taille (octets)</mi></mtd><mtd columnalign=\"center\"><mi>termes</mi></mtd>"
      "</mtr>\n<mtr><mtd columnalign=\"left\"></mtd><mtd columnalign=\"right\"><mn>0</mn></mtd>"
      "<mtd columnalign=\"right\"><mn>0</mn></mtd></mtr>\n</mtable></math>\n<br />\n";
  const std::string text = r.o.text();
  ASSERT_EQ(text.substr(0, head.size()), head);
  expectfigures(text.substr(head.size()), "<br />\n");
}

// The "bilan mem" statement reaches the report through the handler the
// printing layer binds: the same rows as a direct call.
TEST(BilanMem, StatementRunsTheReport) {
  // Binding comes before the handler lookup below, which is expected to return the report's
  // handler.
  bilan_mem_bind();
  t_report r(0);
  r.add("beta", 42, 2);
  tree_int_gethandler(et_bilan_mem)(&r.o.ctx, 0, nullptr);
  const std::string text = r.o.text();
  // Searches for single rows instead of comparing the whole text, whose closing figures vary from
  // run to run.
  EXPECT_NE(text.find(row("identificateur", "taille (octets)", "termes")), std::string::npos) << text;
  EXPECT_NE(text.find(row("beta", "42", "2")), std::string::npos) << text;
}

}  // namespace
