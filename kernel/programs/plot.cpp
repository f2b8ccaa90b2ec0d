// The plotters: the command texts of gnuplot and xmgrace, the current one (the
// `_graph` setting), and the plots of data files.
#include "programs/plot.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include "coef/coef_cctxsettings.h"
#include "numeric/datafiles/datafiles.h"
#include "numeric/arrays/arrays.h"
#include "programs/plot_programs.h"
#include "programs/programs_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "runtime/errors/errors.h"

namespace {

// Builds plot commands by filling the text templates of the current plotter, gnuplot or grace, and
// sends each as one text. A command is made in a fixed order: beginplot picks the opening words,
// addplot appends each data element, endplot closes the text and execute launches the program and
// sends it. Data files are named directly, while vectors are first written to temporary files kept
// in a list. Those files must outlive the command, because the plotter reads them on its own time;
// they are removed later by age, or all together once the programs have quit.
class t_plotter_gnuplot : public t_plotter {
 public:
  t_plotter_gnuplot() {
    m_name = "gnuplot";
    m_replot = "replot\n";
    m_reset = "reset\n";
    m_plot2d = "plot ";
    m_plot3d = "splot ";
    m_replot2d = "replot ";
    m_replot3d = "replot ";
    // The placeholders are filled by printf rules: the file name first, then the column numbers as
    // int. A changed template must keep their order and types.
    m_col2 = " '%s' using %d:%d  ";
    m_col3 = " '%s' using %d:%d:%d  ";
    m_options = " %s  ";
    m_title = " title \"%s\"  ";
    m_endplot = "\n";
    // Lets several elements share one command line, as in plot 'a' using 1:2 , 'b' using 1:2. The
    // newline of m_endplot then ends that line.
    m_separator = " , ";
    m_quotesingle = true;
  }
  bool launch() override { return GnuplotLaunchApplication(); }
  bool isrunning() override { return GnuplotIsRunning(); }
  bool executecommand(const char* text) override { return GnuplotExecuteCommand(text, strlen(text), nullptr, 0); }
  void startps(const char* file) override;
  void endps() override {
    // An empty `set output` closes the PostScript file, so it goes before the change of terminal.
    if (executecommand("set output\n")) executecommand("set term pop\n");
  }
};

class t_plotter_grace : public t_plotter {
 public:
  t_plotter_grace() {
    m_name = "grace";
    m_replot = "redraw\n";
    m_reset = "new\nredraw\n";
    m_plot2d = "kill g0\ng0 on\nwith g0\n";
    // Adding curves needs no opening command, since they are read into the graph already there. It
    // is empty and not null because beginplot assigns it to a std::string.
    m_replot2d = "";
    m_col2 = "read block \"%s\"\nblock xy \"%d:%d\"\n";
    m_options = " %s\n";
    m_title = "title \"%s\"\n";
    m_endplot = "redraw\n";
  }
  bool launch() override { return GraceLaunchApplication(); }
  bool isrunning() override { return GraceIsRunning(); }
  bool executecommand(const char* text) override { return GraceExecuteCommand(text, strlen(text), nullptr, 0); }
  void startps(const char* file) override;
  void endps() override { executecommand("print\n"); }
};

// Slot 0 is gnuplot and slot 1 grace. The slots own the plotters; s_currentplotter only points to
// one of them.
std::unique_ptr<t_plotter> s_arplotter[2];
t_plotter* s_currentplotter = nullptr;

std::string format(const char* tmpl, ...) {
  va_list ap;
  va_start(ap, tmpl);
  va_list ap2;
  // The first vsnprintf only measures and uses up its argument list, so the second pass needs a
  // copy.
  va_copy(ap2, ap);
  const int n = vsnprintf(nullptr, 0, tmpl, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    // One extra byte takes the terminating null and is then dropped: a text of 5 characters is
    // written into 6 and cut back to 5. An empty result or a formatting error gives an empty
    // string.
    out.resize((size_t)n + 1);
    vsnprintf(out.data(), out.size(), tmpl, ap2);
    out.resize((size_t)n);
  }
  va_end(ap2);
  return out;
}

// gnuplot's rule for a quote inside single quotes: it is doubled.
std::string quoted(const t_plotter* p, const char* name) {
  // A plotter that does not use single quotes gets the name unchanged. For gnuplot, it's.dat
  // becomes it''s.dat.
  if (!p->quotesingle()) return name;
  std::string out;
  for (const char* c = name; *c != '\0'; ++c) {
    out += *c;
    if (*c == '\'') out += '\'';
  }
  return out;
}

void t_plotter_gnuplot::startps(const char* file) {
  // The name is checked before the first command, so a refused name leaves the output device
  // unchanged.
  if (!plot_checkname(file)) return;
  if (executecommand("set terminal postscript enhanced\n;set term post portrait\n"))
    executecommand(format("set output '%s'\n", quoted(this, file).c_str()).c_str());
}

void t_plotter_grace::startps(const char* file) {
  if (!plot_checkname(file)) return;
  if (executecommand("device \"EPS\" op \"level2\"\n"))
    executecommand(format("print to \"%s\"\n", file).c_str());
}

}  // namespace

void t_plotter::registerplotter(int32_t index, t_plotter* p) {
  // The slot takes ownership and deletes the plotter it held before. The index must be 0 or 1, as
  // it is not checked here.
  p->setindex(index);
  s_arplotter[index].reset(p);
}
t_plotter* t_plotter::getplotter(int32_t index) {
  return index >= 0 && index < 2 ? s_arplotter[index].get() : nullptr;
}
t_plotter* t_plotter::getcurrentplotter() { return s_currentplotter; }
void t_plotter::setcurrentplotter(t_plotter* p) { s_currentplotter = p; }
t_plotter* zlk_plot_getcurrent() { return s_currentplotter; }
void zlk_plot_setcurrent(t_plotter* p) { s_currentplotter = p; }

bool plot_checkname(const char* name) {
  // A double quote would close grace's quoted name and a line break would end the command early. A
  // single quote is accepted because quoted() doubles it for gnuplot.
  if (strpbrk(name, "\"`\r\n") == nullptr) return true;
  zlk_runerror(782, name);
  return false;
}

namespace {

// The temporary data files of vector plots, newest first.
struct t_plotfile {
  char* name;  // owned, the whole name
  time_t created;
  t_plotfile* next;
};
t_plotfile* s_pLastFile_Plot = nullptr;

void plotfile_delete(t_plotfile* f) {
  (void)remove(f->name);
  free(f->name);
  delete f;
}

// One command under construction.
class t_plotcmd {
 public:
  bool beginplot(t_plotter* p, bool is3d, bool add) {
    m_plotter = p;
    m_3d = is3d;
    m_added = false;
    // A plotter without a 3D command, such as grace, is refused here, before old files are cleaned
    // or any text is built.
    if (is3d && p->getplot3dcmd() == nullptr) {
      zlk_runerror(163);
      return false;
    }
    // No cleaning when curves are added: gnuplot's replot reads the files of the earlier curves
    // again.
    if (!add) plot_clean(false);
    m_text = is3d ? (add ? p->getreplot3dcmd() : p->getplot3dcmd()) : (add ? p->getreplot2dcmd() : p->getplot2dcmd());
    return true;
  }
  // One data element: columns of a file, with the options text in place of the
  // title when there is one.
  bool addplot(const char* file, int32_t c1, int32_t c2, int32_t c3, const char* options, const char* title) {
    if (!plot_checkname(file)) return false;
    // The separator goes between elements, never before the first. Grace sets none, since each of
    // its elements is made of whole lines.
    if (m_added && m_plotter->getseparator() != nullptr) m_text += m_plotter->getseparator();
    const std::string name = quoted(m_plotter, file);
    // c3 is ignored in 2D, which lets plot_plot pass a negative column there.
    m_text += m_3d ? format(m_plotter->get3dcol(), name.c_str(), (int)c1, (int)c2, (int)c3)
                   : format(m_plotter->get2dcol(), name.c_str(), (int)c1, (int)c2);
    if (options != nullptr)
      m_text += format(m_plotter->getoptions(), options);
    else if (title != nullptr)
      m_text += format(m_plotter->gettitle(), title);
    m_added = true;
    return true;
  }
  // One element of vectors, written as the columns of a new temporary file.
  bool addplot(const char* options, t_idcommon* const (&v)[3]) {
    FILE* f = nullptr;
    char* name = zlk_tmpnam(&f, "wt");
    // Only the name is needed from here on, as filenum_write takes a name and not this stream.
    if (f != nullptr) (void)fclose(f);
    if (name == nullptr) {
      zlk_runerror(164);
      return false;
    }
    // The list takes over the name before the data is written, so a file whose writing fails is
    // still removed by a later plot_clean.
    s_pLastFile_Plot = zlk_new<t_plotfile>(t_plotfile{name, time(nullptr), s_pLastFile_Plot});
    t_filenum_columns columns(m_3d ? 3 : 2);
    for (uint64_t k = 0; k < columns.getsize(); ++k) columns[k] = new t_detidcommon(v[k], false);
    if (!filenum_write(name, tabnum_borne{1, -1, 1, 1}, &columns, nullptr)) return false;
    // The columns were written in the order of v, hence 1, 2, 3. Without options such a curve gets
    // no title, so the temporary name is not passed as one.
    return addplot(name, 1, 2, 3, options, nullptr);
  }
  void endplot() { m_text += m_plotter->getendplot(); }
  bool execute() { return m_plotter->launch() && m_plotter->executecommand(m_text.c_str()); }

 private:
  t_plotter* m_plotter = nullptr;
  bool m_3d = false;
  bool m_added = false;
  std::string m_text;
};

bool isarray(const t_idcommon* v) { return v != nullptr && v->getFlag() == IDF_TABLEAU; }

// The options text of sub-curve l: the string, or element l of an array of strings.
const char* optionstext(const t_idcommon* o, int l) {
  if (o == nullptr) return nullptr;
  if (isarray(o)) {
    const auto* a = static_cast<const t_tableau*>(o);
    // An array shorter than the family gives no options to the remaining curves: with 2 strings
    // for 3 curves, the third has none. A single string serves every curve.
    o = l < a->getSize() ? a->getid(l) : nullptr;
  }
  return o != nullptr && o->Visconvertibletochar() ? chaine_getbuffer(static_cast<const t_chaine*>(o)) : nullptr;
}

}  // namespace

t_plotxyz::~t_plotxyz() {
  for (int k = 0; k < 3; ++k)
    if (m_owned[k] && m_v[k] != nullptr) m_v[k]->Vdelete();
  if (m_optionsowned && m_options != nullptr) m_options->Vdelete();
}

void t_plotxyz::set(int k, t_idcommon* v, bool owned) {
  // The value held before is deleted first when owned, so the new one must be a different object.
  if (m_owned[k] && m_v[k] != nullptr) m_v[k]->Vdelete();
  m_v[k] = v;
  m_owned[k] = owned;
}

void t_plotxyz::setoptions(t_idcommon* v, bool owned) {
  if (m_optionsowned && m_options != nullptr) m_options->Vdelete();
  m_options = v;
  m_optionsowned = owned;
}

void plot_clean(bool all) {
  const time_t now = time(nullptr);
  // Points at the link that leads to the current file, so the head and the middle of the list are
  // unlinked the same way. After a removal it stays put, because the link already leads to the
  // next file.
  t_plotfile** at = &s_pLastFile_Plot;
  while (t_plotfile* f = *at) {
    // The delay leaves the plotter time to read: a file of 120 seconds is kept, one of 121 goes.
    if (all || difftime(now, f->created) > 120) {
      *at = f->next;
      plotfile_delete(f);
    } else {
      at = &f->next;
    }
  }
}

int plot_tempfilecount() {
  int n = 0;
  for (const t_plotfile* f = s_pLastFile_Plot; f; f = f->next) ++n;
  return n;
}

const char* plot_tempfilename(int k) {
  const t_plotfile* f = s_pLastFile_Plot;
  // Counts from the newest file, number 0; a number past the end gives null.
  for (; f && k > 0; --k) f = f->next;
  return f ? f->name : nullptr;
}

int plot_plot(const char* file, int32_t cx, int32_t cy, int32_t cz) {
  t_plotter* p = s_currentplotter;
  if (p == nullptr) return -1;
  // A negative cz asks for a 2D plot; column 0 and above make it 3D. The file name serves as the
  // title.
  const bool is3d = cz >= 0;
  t_plotcmd cmd;
  if (!cmd.beginplot(p, is3d, false) || !cmd.addplot(file, cx, cy, cz, nullptr, file)) return -1;
  cmd.endplot();
  return cmd.execute() ? 0 : -1;
}

int plot_vectorplot(const t_plotxyz_list* curves, int add) {
  t_plotter* p = s_currentplotter;
  const uint64_t n = curves != nullptr ? curves->getsize() : 0;
  if (p == nullptr || n == 0) return -1;
  if (!add) plot_clean(false);
  const t_plotxyz* first = (*curves)[0];
  // Only the first curve's preliminary options are used. They go out as a separate command, so the
  // program must be running before the plot command is built.
  if (first->getbeforeoptions() != nullptr) {
    if (!p->isrunning() && !p->launch()) return -1;
    const std::string before = std::string(first->getbeforeoptions()) + "\n";
    if (!p->executecommand(before.c_str())) return -1;
  }
  const bool is3d = first->is3D();
  // One opening command serves all the curves, so 2D and 3D cannot be mixed.
  for (uint64_t k = 1; k < n; ++k)
    if ((*curves)[k]->is3D() != is3d) {
      zlk_runerror(480);
      return -1;
    }
  t_plotcmd cmd;
  if (!cmd.beginplot(p, is3d, add != 0)) return -1;
  const int ncol = is3d ? 3 : 2;
  for (uint64_t k = 0; k < n; ++k) {
    const t_plotxyz* c = (*curves)[k];
    // a family: as many curves as the first dimension of its last array
    int count = -1;
    // The last array among the coordinates sets the number of curves; -1 remains when there is
    // none, and the vectors then make a single curve.
    for (int j = 0; j < ncol; ++j)
      if (isarray(c->get(j))) count = c->get(j)->Vsize(1, 1);
    if (count < 0) {
      t_idcommon* const v[3] = {c->get(0), c->get(1), is3d ? c->get(2) : nullptr};
      if (!cmd.addplot(optionstext(c->getoptions(), 0), v)) return -1;
      continue;
    }
    // With x a vector and y an array of 3 vectors, the curves are (x, y[0]), (x, y[1]) and (x,
    // y[2]): a coordinate that is not an array is used again for each curve.
    for (int l = 0; l < count; ++l) {
      t_idcommon* v[3] = {nullptr, nullptr, nullptr};
      for (int j = 0; j < ncol; ++j) {
        t_idcommon* e = c->get(j);
        if (isarray(e)) {
          auto* a = static_cast<t_tableau*>(e);
          e = l < a->getSize() ? a->getid(l) : nullptr;
        }
        // Also catches an array shorter than the count, whose missing elements are null. Returning
        // here sends no plot command, since the text is executed only at the end.
        if (e == nullptr || !idflag_isrealvec(e->getFlag())) {
          zlk_runerror(350);
          return -1;
        }
        v[j] = e;
      }
      if (!cmd.addplot(optionstext(c->getoptions(), l), v)) return -1;
    }
  }
  cmd.endplot();
  return cmd.execute() ? 0 : -1;
}

int plotps(const char* file) {
  t_plotter* p = s_currentplotter;
  if (p == nullptr || !p->launch()) return 0;
  p->startps(file);
  // The 1 says that the plotter was launched; startps has no result to pass on.
  return 1;
}

int plotps_end() {
  t_plotter* p = s_currentplotter;
  if (p == nullptr || !p->launch()) return 0;
  p->endps();
  return 1;
}

void plot_replot() {
  // A plotter that is not running is left alone instead of being launched for a redraw.
  if (s_currentplotter != nullptr && s_currentplotter->isrunning()) s_currentplotter->replot();
}

void plot_new() {
  if (s_currentplotter != nullptr && s_currentplotter->isrunning()) s_currentplotter->reset();
}

// The programs are stopped, and waited for, before their data files go: a
// plot sent just before may still be reading them.
void plot_reset() {
  GraceQuitApplication();
  GnuplotQuitApplication();
  plot_clean(true);
}

void zlk_plot_init() {
  // Only empty slots are filled, so a second call keeps the plotters but makes gnuplot current
  // again.
  if (s_arplotter[0] == nullptr) t_plotter::registerplotter(0, new t_plotter_gnuplot);
  if (s_arplotter[1] == nullptr) t_plotter::registerplotter(1, new t_plotter_grace);
  s_currentplotter = s_arplotter[0].get();
}

void zlk_plot_reset() {
  plot_reset();
  // The plotter objects survive the reset; only the choice returns to gnuplot.
  s_currentplotter = s_arplotter[0].get();
}

namespace {
// The fallback gives the displays a name even before zlk_plot_init has run.
const char* currentname() { return s_currentplotter != nullptr ? s_currentplotter->getName() : "gnuplot"; }
}  // namespace

void zlk_plot_display_std(const t_cctx*) { fprintf(g_stdout, "\t\t_graph     =    %s\n", currentname()); }
void zlk_plot_display_tex(const t_cctx*, bool standalone) {
  // The underscore is escaped because TeX reserves it for subscripts.
  varzelk_tex_ouput(g_stdout, "\\_graph", currentname(), standalone);
}
void zlk_plot_display_ml(const t_cctx*, bool standalone) {
  varzelk_ml_ouput(g_stdout, "_graph", currentname(), standalone);
}

void zlk_plot_listingrow(t_cctx*, FILE* f, e_varzelk_form form) {
  switch (form) {
    // A row belongs to a larger listing, so standalone is false here, while zlk_plot_display
    // passes true.
    case VARZELK_FORM_TEX: return varzelk_tex_ouput(f, "\\_graph", currentname(), false);
    case VARZELK_FORM_ML: return varzelk_ml_ouput(f, "_graph", currentname(), false);
    default: fprintf(f, "\t\t_graph     =    %s\n", currentname());
  }
}

void zlk_plot_display(const t_cctx* cctx) {
  const int kind = coef_cctx_getrenderkind(cctx, g_stdout);
  if (kind == 1 || kind == 4)
    zlk_plot_display_ml(cctx, true);
  else if (kind == 2)
    zlk_plot_display_tex(cctx, true);
  else
    zlk_plot_display_std(cctx);
}
