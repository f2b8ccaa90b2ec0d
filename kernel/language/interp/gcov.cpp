/*
 * Measures which characters of the scripts' source text were executed and writes the result as a
 * coloured HTML page. Source texts are added first, then start hooks the evaluator so that every
 * node it reports sets marks in the array of the text being run. stop turns the marks into covered
 * line counts, which the page needs, so it comes before generate_html; clear then gives the texts
 * back. One mutex guards the entries and their marks against evaluation running at the same time.
 */
#include "language/interp/gcov.h"
#include <cctype>
#include "language/frontend/treeabs.h"
#include "language/frontend/treesharedcode.h"
#include "language/interp/libstl.h"
#include "language/interp/macro.h"
#include "language/interp/profiler.h"
#include "language/interp/runpile.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

namespace {

int32_t first_of(const t_tree_loc& l) { return l.tl_first_offset > 0 ? l.tl_first_offset : 0; }

// Kinds whose source range encloses other trees, such as branches and loop bodies. Marking that
// whole range would show an untaken branch as run, so record marks just their own characters.
bool is_statement(etreeabs kind) {
  switch (kind) {
    case et_cmd:
    case et_ifthen:
    case et_whiledo:
    case et_for:
    case et_sumfor:
    case et_omp_parallel_for:
    case et_sumforfma: return true;
    default: return false;
  }
}

}  // namespace

void gcov_generate_htmlchar(FILE* f, char c) {
  switch (c) {
    case '\n': fputs("<br />\n", f); return;
    // Browsers collapse runs of plain spaces, which would lose the indentation of the source.
    case ' ': fputs("&nbsp;", f); return;
    case '&': fputs("&amp;", f); return;
    case '<': fputs("&lt;", f); return;
    case '>': fputs("&gt;", f); return;
    default: fputc(c, f);
  }
}

// The hook receives this object as a bare pointer, so it must outlive the period up to stop.
void t_gcov::start() { zlk_set_funchooknodeint(gcov_pre_callback, this); }

void t_gcov::stop() {
  std::lock_guard<std::mutex> hold(m_lock);
  for (t_cov_code& e : m_codes) computecoverage(e);
  zlk_set_funchooknodeint(nullptr, nullptr);
}

bool t_gcov::add(const t_macrostl* procedure) {
  for (int i = 0; i < procedure->getsize(); ++i) add(procedure->get(i)->getmacro());
  return true;
}

bool t_gcov::add(const t_macro* procedure) {
  uint64_t index;
  // Entries are keyed by the shared text, so a second macro on the same text adds nothing.
  if (find(procedure->getCode(), index)) return true;
  const treeabs* body = procedure->getBody();
  const t_tree_loc range = body ? body->loc : t_tree_loc{};
  return add(procedure->getName(), procedure->getCode(), &range);
}

bool t_gcov::add(const char* name, treesharedcode* text, const t_tree_loc* range) {
  std::lock_guard<std::mutex> hold(m_lock);
  // The entry holds the text until clear detaches it, because marks and report index into its
  // characters.
  treesharedcode_attach(text);
  const int32_t length = text->length;
  const int32_t first = first_of(*range);
  const int32_t last = range->tl_last_offset < length ? range->tl_last_offset : length;
  t_cov_code e{name, text, *range, treesharedcode_countline(text, range) + 1, 0,
               new t_basicvector<int>((uint64_t)length)};
  // Marks have three values: -1 outside the procedure, 0 inside but not run, 1 run.
  for (int32_t i = 0; i < length; ++i) (*e.m_marks)[i] = i >= first && i < last ? 0 : -1;
  m_codes.push_back(e);
  return true;
}

void t_gcov::clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  for (t_cov_code& e : m_codes) {
    // Copies of an entry share the marks pointer, so the array is freed here and not by the entry
    // itself.
    treesharedcode_detach(e.m_code);
    delete e.m_marks;
  }
  m_codes.clear();
}

// Compares addresses, not contents, and takes no lock. On failure index is 0, which is also a
// valid position, so callers must test the result.
bool t_gcov::find(const treesharedcode* text, uint64_t& index) const {
  index = 0;
  for (uint64_t i = 0; i < m_codes.size(); ++i)
    if (m_codes[i].m_code == text) {
      index = i;
      return true;
    }
  return false;
}

void t_gcov::addcoverage(const t_tree_loc* loc, uint64_t index) {
  t_cov_code& e = m_codes[index];
  const int32_t length = e.m_code->length;
  for (int32_t i = first_of(*loc); i <= loc->tl_last_offset && i < length; ++i) (*e.m_marks)[i] = 1;
}

// The statement's own characters: the keywords and punctuation between and
// after its child trees, which are marked when they run themselves.
void t_gcov::addcoverage_wochild(const t_tree_loc* loc, uint64_t index, treeabs* node) {
  t_cov_code& e = m_codes[index];
  const int32_t length = e.m_code->length;
  // childfirst and childlast bound the next child to skip. For a statement at 10 to 30 with
  // children at 13 to 16 and 20 to 28, the marked offsets are 10 to 12, 17 to 19 and 29 to 30.
  int32_t childfirst = 0, childlast = 0;
  const lparaabs* cursor = node ? node->children : nullptr;
  for (int32_t i = first_of(*loc); i <= loc->tl_last_offset && i < length; ++i) {
    if (childlast < i) {
      // Beyond the end of the text: with no child left, every remaining character is marked and
      // the search never restarts.
      childfirst = childlast = length + 1;
      for (; cursor; cursor = cursor->next) {
        const paraabs* item = cursor->item;
        if (item && item->tag == ep_tree && item->u.tree) {
          childfirst = item->u.tree->loc.tl_first_offset;
          childlast = item->u.tree->loc.tl_last_offset;
          cursor = cursor->next;
          break;
        }
      }
    }
    if (childfirst > i) (*e.m_marks)[i] = 1;
  }
}

// A line is covered when none of its non-blank characters is still 0, so blank lines count too.
// With "a;", an empty line and "b;", where just the first statement ran, the count is 2.
void t_gcov::computecoverage(t_cov_code& e) {
  const char* text = e.m_code->text;
  const int32_t length = e.m_code->length;
  if (!text) {
    e.m_nbcovered = 0;
    return;
  }
  t_basicvector<int>& marks = *e.m_marks;
  const int32_t first = first_of(e.m_range);
  const int32_t last = e.m_range.tl_last_offset < length - 1 ? e.m_range.tl_last_offset : length - 1;
  int32_t covered = 0;
  int32_t linestart = first;
  bool allwhite = true, uncoveredwhite = false, hastext = false;
  const auto markwhite = [&](int32_t from, int32_t to) {
    for (int32_t k = from; k <= to; ++k)
      if (isspace((unsigned char)text[k])) marks[k] = 1;
  };
  for (int32_t i = first; i <= last; ++i) {
    const bool white = isspace((unsigned char)text[i]) != 0;
    if (marks[i] == 0) {
      if (white)
        uncoveredwhite = true;
      else
        allwhite = false;
    }
    if (!white) hastext = true;
    if (text[i] == '\n') {
      if (allwhite) {
        ++covered;
        // Blanks of a covered line belong to no executed tree and would otherwise show as gaps in
        // its colour.
        if (uncoveredwhite) markwhite(linestart, i);
      }
      allwhite = true;
      uncoveredwhite = hastext = false;
      linestart = i + 1;
    }
  }
  // The last line may lack a newline, so the loop has not counted it.
  if (linestart <= last && allwhite && (uncoveredwhite || hastext)) {
    ++covered;
    markwhite(linestart, last);
  }
  e.m_nbcovered = covered;
}

bool t_gcov::generate_html(t_cov_code& e, FILE* f) {
  const t_basicvector<int>& marks = *e.m_marks;
  const uint64_t n = marks.getsize() < (uint64_t)e.m_code->length ? marks.getsize() : (uint64_t)e.m_code->length;
  // -1 also means that no span is open, so text outside the procedure stays uncoloured and a span
  // is closed before the next opens.
  int previous = -1;
  for (uint64_t i = 0; i < n; ++i) {
    const int c = marks[i];
    // Target of the link that the summary table makes from the same name.
    if ((int64_t)i == e.m_range.tl_first_offset) fprintf(f, "<a name=\"%s\"></a>", e.m_name);
    if (c != previous) {
      if (previous != -1) fputs("</span>", f);
      if (c == 1) fputs("<span class=\"cov\">", f);
      if (c == 0) fputs("<span class=\"notcov\">", f);
    }
    gcov_generate_htmlchar(f, e.m_code->text[i]);
    previous = c;
  }
  if (previous != -1) fputs("</span>", f);
  return true;
}

bool t_gcov::generate_html(const char* path) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_codes.empty()) return true;
  FILE* f = zlk_open(path, "w");
  if (!f) return true;
  profiler_html_head(f);
  fprintf(f, "<title>Coverage %s</title>", path);
  fputs("<style type=\"text/css\">  \n\n", f);
  fputs(".cov { background-color: #CAD7FE ; }\n", f);
  fputs(".notcov{ background-color: #FF6230 ; }\n", f);
  fputs("td.tdLow{ padding-right:15px; background-color: #FF0000 ; }\n", f);
  fputs("td.tdMed{ padding-right:15px; background-color: #FFEA20 ; }\n", f);
  fputs("td.tdHi{ padding-right:15px; background-color: #A7FC9D ; }\n", f);
  fputs("</style>\n</head>\n<body>\n", f);
  fprintf(f, "<h1>coverage '%s' using ZELK %s</h1>\n", path, g_VERSION);
  fputs("<p>\n", f);
  fputs("<table  rules=\"groups\">\n", f);
  fputs("<thead><tr><th>Name </th><th>Coverage</th><th>Lines</th></tr></thead>\n", f);
  for (const t_cov_code& e : m_codes) {
    const double x = (double)e.m_nbcovered / e.m_nblines;
    // The bounds belong to the better class: 7 lines of 10 give tdMed, 9 of 10 give tdHi.
    const char* cls = x < 0.7 ? "class=\"tdLow\"" : x < 0.9 ? "class=\"tdMed\"" : "class=\"tdHi\"";
    fprintf(f,
            "<tr><td><a href=\"#%s\">%s</a></td><td %s align=\"right\"> %5.01f&nbsp;%%</td><td %s "
            "align=\"right\">%4d/%4d</td></tr>\n",
            e.m_name, e.m_name, cls, x * 100, cls, e.m_nbcovered, e.m_nblines);
  }
  fputs("</table><p></p>\n", f);
  // The per-entry overload takes no lock, since the mutex is already held here and is not
  // recursive.
  for (t_cov_code& e : m_codes) generate_html(e, f);
  fputs("\n</p>\n</body>\n</html>\n", f);
  fclose(f);
  return true;
}

void t_gcov::record(t_cctx* cctx, t_tree_loc loc, treeabs* node) {
  const elt_runpile* pile = tree_run_getpile(cctx);
  if (!pile || !node || node->kind == et_lpara_int) return;
  std::lock_guard<std::mutex> hold(m_lock);
  uint64_t index;
  // Code that was never added runs without being marked.
  if (!find(pile->code, index)) return;
  if (is_statement(node->kind))
    addcoverage_wochild(&loc, index, node);
  else
    addcoverage(&loc, index);
}

void gcov_pre_callback(t_cctx* cctx, t_tree_loc loc, treeabs* node, void* data) {
  static_cast<t_gcov*>(data)->record(cctx, loc, node);
}
