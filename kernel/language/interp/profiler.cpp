/*
 * Turns pairs of clock readings taken around each statement into per-line totals and prints them
 * as HTML. profiler_start installs two statement hooks; they take the frame on top of the run
 * piles, find the t_profiler of its text and add the elapsed time to the record of the statement's
 * first line. t_profiler takes no lock itself and relies on the one t_vectorprofiler holds around
 * its calls. A record begins as a clock reading and becomes a duration in profiler_stop_record, so
 * finish_record must come before generate_html, the order profiler_end keeps.
 */
#include "language/interp/profiler.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include "language/frontend/treesharedcode.h"
#include "language/interp/runpile.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"

// ---- records ----

void profiler_set0(t_profiler::t_record& r) { r = t_profiler::t_record{}; }

// Stores the current clock readings in r, which stays a point in time until profiler_stop_record
// turns it into a duration. False means that time_read returned 0.
bool profiler_start_record(t_profiler::t_record& r) { return time_read(r.m_user, r.m_real, r.m_system, 1) != 0; }

// Replaces the start reading in r by the time passed since then. When the clocks cannot be read, r
// is left as it was and false tells the caller not to add it up.
bool profiler_stop_record(t_profiler::t_record& r) {
  t_profiler::t_record now;
  if (!profiler_start_record(now)) return false;
  const auto sub = [](t_zlk_timeval& a, const t_zlk_timeval& b) {
    a.sec = b.sec - a.sec;
    // There is no borrow from sec, so usec may be negative: from 3 s 900000 us to 4 s 100000 us
    // gives 1 s and -800000 us. Sums stay right, and seconds() makes about 0.2 of it.
    a.usec = b.usec - a.usec;
  };
  sub(r.m_user, now.m_user);
  sub(r.m_real, now.m_real);
  sub(r.m_system, now.m_system);
  return true;
}

void profiler_add(t_profiler::t_record& r, const t_profiler::t_record& other) {
  const auto add = [](t_zlk_timeval& a, const t_zlk_timeval& b) {
    // There is no carry either: usec may grow past 1000000, and seconds() still adds it in
    // correctly.
    a.sec += b.sec;
    a.usec += b.usec;
  };
  add(r.m_user, other.m_user);
  add(r.m_real, other.m_real);
  add(r.m_system, other.m_system);
}

namespace {

// Seconds in single precision, then widened.
double seconds(const t_zlk_timeval& t) { return (float)((float)t.sec + (float)t.usec * 1e-6f); }

// Spaces become non-breaking ones so that the indentation of the source lines survives in the
// page.
void htmlchar(FILE* f, char c) {
  switch (c) {
    case ' ': fputs("&nbsp;", f); return;
    case '&': fputs("&amp;", f); return;
    case '<': fputs("&lt;", f); return;
    case '>': fputs("&gt;", f); return;
    default: fputc(c, f);
  }
}

const char* const s_style =
    "h1 { color: #333; font-family: arial, sans-serif; margin: 1em auto; width: 100%; }\n"
    ".tabordion { color: #333; display: block; font-family: arial, sans-serif; margin: auto; position: relative; "
    "width: 100%; }\n"
    ".tabordion input[name=\"sections\"] { left: -9999px; position: absolute; top: -9999px; }\n"
    ".tabordion section { display: block; }\n"
    ".tabordion section label { background: #ADD8E6; border: 1px solid #fff; cursor: pointer; display: block; "
    "font-size: 1.2em; font-weight: bold; padding: 15px 20px; position: relative; width: 180px; z-index: 100; }\n"
    ".tabordion section article { display: none; left: 230px; min-width: 300px; padding: 0 0 0 21px; position: "
    "absolute; top: 0; }\n"
    ".tabordion section article:after { background-color: #fff; bottom: 0; content: \"\"; display: block; left: "
    "-229px; position: absolute; top: 0; width: 220px; z-index: 1; }\n"
    ".tabordion input[name=\"sections\"]:checked + label { background: #0000FF; color: #FFF; }\n"
    ".tabordion input[name=\"sections\"]:checked ~ article { display: block; }\n"
    "@media (max-width: 533px) {\n"
    "  h1 { width: 100%; }\n"
    "  .tabordion { width: 100%; }\n"
    "  .tabordion section label { font-size: 1em; width: 160px; }\n"
    "  .tabordion section article { left: 200px; min-width: 270px; }\n"
    "  .tabordion section article:after { background-color: #ccc; bottom: 0; content: \"\"; display: block; left: "
    "-199px; position: absolute; top: 0; width: 200px; }\n"
    "}\n"
    "@media (max-width: 768px) {\n"
    "  h1 { width: 96%; }\n"
    "  .tabordion { width: 96%; }\n"
    "}\n"
    "@media (min-width: 1366px) {\n"
    "  h1 { width: 70%; }\n"
    "  .tabordion { width: 70%; }\n"
    "}\n";

}  // namespace

void profiler_html_head(FILE* f) {
  fputs("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"fr\" lang=\"fr\">\n"
        "<head>\n"
        "<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\" />\n",
        f);
}

void profiler_generate_htmlline(FILE* f, const char* text, uint64_t length, uint64_t& position) {
  while (position < length && text[position] != '\n') htmlchar(f, text[position++]);
  // After a last line without a line break, position ends at length + 1, so callers must test
  // position < length and not compare for equality.
  ++position;
}

void profiler_generate_htmllineno(FILE* f, const char* text, uint64_t length, uint64_t n) {
  // Counts line breaks from the start of the text at each call. For n = 2 in "a\nb\nc" the second
  // break is at 3, so position stops at 4 and "c" is written. When the text has fewer lines,
  // position reaches length and nothing is written.
  uint64_t position = 0;
  for (uint64_t k = 0; k < n && position < length; ++position)
    if (text[position] == '\n') ++k;
  profiler_generate_htmlline(f, text, length, position);
}

// ---- one text ----

bool t_profiler::init(treesharedcode* text) {
  // A text held from an earlier init is let go first. The new one is attached until clear, because
  // the page is written from it later, when its script may be gone.
  clear();
  m_buffer = text;
  treesharedcode_attach(text);
  m_lines.assign((size_t)treesharedcode_countline(text) + 1, t_record{});
  m_stacks.clear();
  // Until finish_record runs, m_total holds this start reading and not a duration.
  profiler_start_record(m_total);
  return true;
}

bool t_profiler::start_record_cmd(const t_tree_loc* loc) {
  t_stack& s = m_stacks[std::this_thread::get_id()];
  bool read = false;
  // Below STACKSIZE levels the start time is kept; deeper ones go untimed, but depth still counts
  // them so that each stop finds the level of its start. With 1002 nested statements the two
  // innermost are not measured.
  if (s.depth < STACKSIZE && loc) read = profiler_start_record(s.records[s.depth]);
  ++s.depth;
  return read;
}

bool t_profiler::stop_record_cmd(const t_tree_loc* loc) {
  t_stack& s = m_stacks[std::this_thread::get_id()];
  if (s.depth) --s.depth;
  if (s.depth < STACKSIZE && loc && profiler_stop_record(s.records[s.depth])) {
    // The elapsed time includes the statements run inside this one, so a line that calls a
    // procedure also carries the procedure's time, and the percentages of a page can add up to
    // more than 100. The range check below matters when a longer text of the same name shares the
    // profile.
    const int32_t line = loc->tl_first_line;
    if (line >= 0 && (size_t)line < m_lines.size()) profiler_add(m_lines[line], s.records[s.depth]);
  }
  return true;
}

bool t_profiler::finish_record() { return profiler_stop_record(m_total); }

void t_profiler::clear() {
  if (!m_buffer) return;
  treesharedcode_detach(m_buffer);
  m_buffer = nullptr;
  m_lines.clear();
}

void t_profiler::generate_html(int option, FILE* f) const {
  const double totaluser = seconds(m_total.m_user), totalreal = seconds(m_total.m_real),
               totalsys = seconds(m_total.m_system);
  const uint64_t size = m_lines.size();
  const char* text = m_buffer ? m_buffer->text : nullptr;
  // Without a text the length is 0: the figures then stay 0 and no source rows are printed.
  const uint64_t length = m_buffer && text ? (uint64_t)m_buffer->length : 0;
  std::vector<double> userp(size), realp(size), sysp(size), users(size), reals(size), syss(size);
  for (uint64_t i = 0; i < size && length; ++i) {
    users[i] = seconds(m_lines[i].m_user);
    reals[i] = seconds(m_lines[i].m_real);
    syss[i] = seconds(m_lines[i].m_system);
    // A total of zero does not stop the page: 0 / 0 gives NaN and a positive time over 0 gives
    // infinity, which the sort and the shading below have to cope with.
    userp[i] = users[i] / totaluser * 100;
    realp[i] = reals[i] / totalreal * 100;
    sysp[i] = syss[i] / totalsys * 100;
  }
  unsigned* index = static_cast<unsigned*>(zlk_malloc(size ? size * sizeof(unsigned) : 1));
  // NaN entries are placed first, so reading index from its end starts with the line that took the
  // most real time. The entries count from 1, hence the n - 1 below.
  qsort_index_nanfirst((int)size, realp.data(), index);

  const char* name = m_buffer && m_buffer->name ? m_buffer->name : "";
  const char* slash = strrchr(name, '/');
  const char* label = slash ? slash + 1 : name;
  // The radio buttons share one name, so selecting a tab deselects the others and the style sheet
  // shows just the article of the checked one; the first tab starts checked. option keeps the ids
  // of the sections apart.
  fprintf(f,
          "<section id=\"section%d\"><input type=\"radio\" name=\"sections\" id=\"option%d\" %s><label "
          "for=\"option%d\">%s</label><article>\n",
          option, option, option == 0 ? "checked" : "", option, label);
  fputs("<table frame=\"hsides\" rules=\"groups\">\n", f);
  fputs("<thead><tr><th>Total time </th><th>seconds</th></tr></thead>\n", f);
  fprintf(f, "<tbody><tr><td>user</td><td> %4.02g</td></tr>\n", totaluser);
  fprintf(f, "<tr><td>real</td><td> %4.02g</td></tr>\n", totalreal);
  fprintf(f, "<tr><td>system</td><td> %4.02g</td></tr></tbody>\n", totalsys);
  fputs("</table><p></p>\n", f);

  fputs("<table border=\"1\" frame=\"hsides\" rules=\"groups\">\n", f);
  fputs("<caption>ZELK spends most of its time in the following lines (sorted by decreasing order)</caption>\n", f);
  fputs("<thead><th></th><th>user(%)</th> <th>user(s)</th><th>real(%)</th> <th>real(s)</th><th "
        "style=\"width:10px\"></th><th></th> </thead>",
        f);
  fputs("<tbody>\n", f);
  const int64_t floor = (int64_t)size - 20 > 0 ? (int64_t)size - 20 : 0;
  for (int64_t m = (int64_t)size - 1; m > floor; --m) {
    const unsigned n = index[m];
    const unsigned i = n - 1;
    fputs("<tr>\n", f);
    fprintf(f, "<td align=\"right\">%03u : </td><td align=\"right\">%4.02f%%</td> <td align=\"right\">%4.02f</td>", n,
            userp[i], users[i]);
    fprintf(f, "<td align=\"right\">%4.02f%%</td> <td align=\"right\">%4.02f</td>", realp[i], reals[i]);
    fprintf(f, "<td style=\"width:10px\"></td><td ><a href=\"#%d_%u\">", option, i);
    if (text) profiler_generate_htmllineno(f, text, length, i);
    fputs("</a></td>", f);
    fputs("</tr>\n", f);
  }
  fputs("</tbody>\n", f);
  fputs("</table><p></p>\n", f);
  free(index);

  fputs("<table border=\"1\" frame=\"hsides\" rules=\"groups\">\n", f);
  fputs("<caption>Source code details</caption>\n", f);
  fputs("<thead><th></th><th>user(%)</th> <th>real(%)</th> <th>sys(%)</th> <th>user(s)</th> <th>real(s)</th> "
        "<th>sys(s)</th><th style=\"width:10px\"></th><th></th> </thead>",
        f);
  fputs("<tbody>\n", f);
  uint64_t position = 0;
  for (unsigned long j = 0; j < size && position < length; ++j) {
    int c = 0;
    // c picks the row class, tr0 to tr255, and a line with at most 10% of the user time stays
    // white. 50% gives 127.5, cut to 127, whose background is #FF8080. NaN fails the test and
    // keeps 0, while infinity is capped at 255.
    if (userp[j] > 10) {
      const double shade = userp[j] * 2.55;
      c = shade >= 255 ? 255 : shade <= 0 ? 0 : (int)shade;
    }
    fprintf(f, "<tr class=\"tr%d\">", c);
    if (users[j] < 0.01 && realp[j] < 0.01 && sysp[j] < 0.01) {
      fprintf(f,
              " <td>%03lu : </td> <td></td> <td></td> <td></td> <td></td> <td></td> <td style=\"width:10px\"></td><td>"
              "</td> ",
              j + 1);
    } else {
      fprintf(f,
              "<td align=\"right\">%03lu : </td><td align=\"right\">%4.02f%%</td> <td align=\"right\">%4.02f%%</td> <td "
              "align=\"right\">%4.02f%%</td>",
              j + 1, userp[j], realp[j], sysp[j]);
      fprintf(f,
              "<td align=\"right\">%4.02f</td> <td align=\"right\">%4.02f</td> <td align=\"right\">%4.02f</td> <td "
              "style=\"width:10px\"></td>",
              users[j], reals[j], syss[j]);
    }
    fprintf(f, "<td ><a name=\"%d_%lu\">", option, j);
    // position moves on with j, so each row takes the next source line without counting from the
    // start of the text again.
    profiler_generate_htmlline(f, text, length, position);
    fputs("</a></td>", f);
    fputs("</tr>\n", f);
  }
  fputs("</tbody>\n", f);
  fputs("</table>", f);
  fputs("</article></section>\n", f);
}

// ---- every text ----

// The profile of the frame's text: the very same text, or a text of the same name.
t_profiler* t_vectorprofiler::find(const elt_runpile* pile) const {
  const treesharedcode* code = pile ? pile->code : nullptr;
  if (!code) return nullptr;
  for (const auto& p : m_profilers) {
    const treesharedcode* b = p->getBuffer();
    // Matching by name lets a file that is included again, and so has a new text, add to the
    // profile it already has.
    if (b == code || (b && b->name && code->name && strcmp(b->name, code->name) == 0)) return p.get();
  }
  return nullptr;
}

void t_vectorprofiler::start_record_cmd(elt_runpile* pile, const t_tree_loc* loc) {
  std::lock_guard<std::mutex> hold(m_lock);
  t_profiler* p = find(pile);
  // Only these two kinds of frame open a profile. Other frames add to the one their text already
  // has, and their statements go unrecorded when there is none.
  if (!p && pile && pile->code && (pile->kind == erunpile_file || pile->kind == erunpile_macrostl)) {
    m_profilers.push_back(std::make_shared<t_profiler>());
    p = m_profilers.back().get();
    p->init(pile->code);
  }
  if (p) p->start_record_cmd(loc);
}

void t_vectorprofiler::stop_record_cmd(elt_runpile* pile, const t_tree_loc* loc) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (t_profiler* p = find(pile)) p->stop_record_cmd(loc);
}

void t_vectorprofiler::finish_record() {
  std::lock_guard<std::mutex> hold(m_lock);
  for (const auto& p : m_profilers) p->finish_record();
}

bool t_vectorprofiler::generate_html(const char* name, const char* path, bool) const {
  FILE* f = zlk_open(path, "w");
  if (!f) return true;
  // Held while the page is written, since the line records are read here and statement hooks on
  // other threads could change them.
  std::lock_guard<std::mutex> hold(m_lock);
  profiler_html_head(f);
  fprintf(f, "<title>Profiling %s</title>", name ? name : "");
  fputs("<style type=\"text/css\"> table tsp { } \n\n", f);
  // One class for each value of c in t_profiler::generate_html. From 151 on the text turns white
  // so that it stays readable on the strong red.
  for (int k = 0; k <= 150; ++k) fprintf(f, "tr.tr%d { background-color: #FF%02x%02x ; }\n", k, 255 - k, 255 - k);
  for (int k = 151; k <= 255; ++k)
    fprintf(f, "tr.tr%d { color : white ; background-color: #FF%02x%02x ; }\n", k, 255 - k, 255 - k);
  fputs(s_style, f);
  fputs("</style>\n</head>\n<body>\n<div class=\"tabordion\">\n", f);
  int option = 0;
  for (const auto& p : m_profilers) p->generate_html(option++, f);
  fputs("</div>\n</body>\n</html>\n", f);
  fclose(f);
  return true;
}

// ---- hooks and entry points ----

void profiler_pre_callback(t_cctx* cctx, t_tree_loc loc, void* data) {
  static_cast<t_vectorprofiler*>(data)->start_record_cmd(tree_run_getpile(cctx), &loc);
}

void profiler_post_callback(t_cctx* cctx, t_tree_loc loc, void* data) {
  static_cast<t_vectorprofiler*>(data)->stop_record_cmd(tree_run_getpile(cctx), &loc);
}

t_vectorprofiler* profiler_start() {
  auto* p = new t_vectorprofiler();
  // The hooks receive the bare pointer, so the profile must live until profiler_end has removed
  // them.
  zlk_set_funchookint(profiler_pre_callback, profiler_post_callback, p);
  return p;
}

void profiler_end(t_vectorprofiler* profile, const char* name, const char* path, int flag) {
  // The hooks go first: no statement reaches the profile while it is released.
  zlk_set_funchookint(nullptr, nullptr, nullptr);
  if (!profile) return;
  if (!zlk_errorflag()) {
    // Turns the total from a start reading into a duration; without it the percentages would be
    // shares of a clock value. With an error pending both steps are skipped, yet the profile is
    // still deleted.
    profile->finish_record();
    profile->generate_html(name, path, flag != 0);
  }
  delete profile;
}
