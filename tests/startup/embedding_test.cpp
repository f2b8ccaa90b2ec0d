// The embedding header as a front end uses it on a started kernel: the
// identifiers, values and procedures its panes list, the keyword table, the message
// catalogues and the statement hook of its debugger, which must leave the
// profiler's hooks alone. Each check runs in a child whose exit code names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "language/interp/runpile.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zelk.h"

namespace {

// The map arrives through data, the untyped pointer handed to the listing call. A row is stored as
// type, blank, value, the form panes later compares with zelk_value; a name listed twice would
// keep its last row.
void add_row(const char* name, const char* type, const char* value, void* data) {
  (*static_cast<std::map<std::string, std::string>*>(data))[name] = std::string(type) + " " + value;
}

void add_proc(const char* prototype, void* data) { static_cast<std::vector<std::string>*>(data)->push_back(prototype); }

int s_statements = 0;
int s_firstline = -2;
void count_statement(const zelk_statement* at) {
  // The count is tested before it is raised, so only the first statement records its line and
  // later ones leave it alone.
  if (s_statements++ == 0) s_firstline = at->first_line;
}

void panes(const char* home) {
  t_cctx* cctx = child_started_cctx(home);
  // embed_x is never assigned, so it stays a symbolic variable: this one statement gives both a
  // series row and a variable row to look for.
  zelk_run("embed_s = 1 + embed_x;");
  CHILD_EXPECT(!zelk_errorflag(), "a statement runs");
  std::map<std::string, std::string> rows;
  zelk_foreachidentifier(cctx, nullptr, &add_row, &rows);
  CHILD_EXPECT(rows.count("embed_s") && rows["embed_s"].find("embed_x") != std::string::npos,
               "a global series is listed with its value");
  CHILD_EXPECT(rows.count("embed_x"), "a variable is listed");
  char* value = zelk_value(cctx, "embed_s");
  CHILD_EXPECT(value && rows["embed_s"] == "SERIE " + std::string(value), "a value reads as the pane shows it");
  // The returned string is the caller's to release with free.
  free(value);
  CHILD_EXPECT(!zelk_value(cctx, "embed_absent"), "an absent name has no value");

  zelk_run("macro embed_proc[v] { return v; };");
  std::vector<std::string> procs;
  zelk_foreachprocedure(cctx, &add_proc, &procs);
  bool found = false;
  for (const std::string& p : procs) found = found || p.find("embed_proc") != std::string::npos;
  CHILD_EXPECT(found, "a procedure is listed by its prototype");

  CHILD_EXPECT(zelk_keyword(0) && !zelk_keyword(-1), "the keyword table starts at row 0");
  // Row 0 is known to hold a word, so last stops on the final row before the first null.
  int last = 0;
  while (zelk_keyword(last + 1)) ++last;
  CHILD_EXPECT(last > 10 && !zelk_keyword(last + 1), "the keyword table ends");

  CHILD_EXPECT(!zelk_catopen("/nonexistent/zelkdesk.cat"), "a missing catalogue opens nothing");
  CHILD_EXPECT(std::strcmp(zelk_catgets(nullptr, 4, 1, "def"), "def") == 0, "no catalogue gives the default");
  exit(0);
}

void statement_hook(const char* home) {
  child_start_kernel(home, true);
  zelk_setstatementhook(&count_statement);
  zelk_run("embed_a = 1;\nembed_b = 2;");
  CHILD_EXPECT(s_statements == 2 && s_firstline == 0, "the hook sees each statement, lines from 0");
  zelk_setstatementhook(nullptr);
  zelk_run("embed_c = 3;");
  // A hook still in place would have raised the count to 3.
  CHILD_EXPECT(s_statements == 2, "a removed hook sees nothing");

  // a profile's hooks stay when the debugger's hook is removed
  t_vectorprofiler* profile = zelk_profiler_start();
  // Kept while the profiler is running, to compare after the second removal below.
  const t_hookint profiling = s_absruninfo.before;
  CHILD_EXPECT(profiling != nullptr, "the profiler hooks the statements");
  zelk_setstatementhook(nullptr);
  CHILD_EXPECT(s_absruninfo.before == profiling, "removing the debugger's hook leaves the profiler's");
  // The report goes into the home folder, which expect_child_passes deletes afterwards.
  zelk_profiler_end(profile, "embed", (std::string(home) + "/profile.html").c_str());
  exit(0);
}

}  // namespace

TEST(EmbeddingDeathTest, PanesListWhatTheKernelHolds) { expect_child_passes(panes); }

TEST(EmbeddingDeathTest, StatementHookComesAndGoesAlone) { expect_child_passes(statement_hook); }
