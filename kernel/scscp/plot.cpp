// The plotters: the command texts of gnuplot and xmgrace, the current one (the
// `_graph` setting), and the plots of data files.
#include "scscp/plot.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include "coef/coef_cctxsettings.h"
#include "runtime/varzelk_rows.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_state.h"
#include "scscp/plot_programs.h"
#include "scscp/scscp_startup.h"

namespace {

// The column and title texts are printf templates filled by plot_plot, so the order and type of
// their fields must match its arguments: file name, then integer columns.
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
    m_col2 = " '%s' using %d:%d  ";
    m_col3 = " '%s' using %d:%d:%d  ";
    m_options = " %s  ";
    m_title = " title \"%s\"  ";
    m_endplot = "\n";
    m_separator = " , ";
    // File names stand between single quotes in these templates, which makes quoted double any
    // apostrophe in them.
    m_quotesingle = true;
  }
  bool launch() override { return GnuplotLaunchApplication(); }
  bool isrunning() override { return GnuplotIsRunning(); }
  bool executecommand(const char* text) override { return GnuplotExecuteCommand(text, strlen(text), nullptr, 0); }
  void startps(const char* file) override;
  // A bare "set output" closes the PostScript file; the earlier terminal is asked for only if that
  // command went through.
  void endps() override {
    if (executecommand("set output\n")) executecommand("set term pop\n");
  }
};

// No 3D start command is set here; plot_plot answers a null one with error 163.
class t_plotter_grace : public t_plotter {
 public:
  t_plotter_grace() {
    m_name = "grace";
    m_replot = "redraw\n";
    m_reset = "new\nredraw\n";
    m_plot2d = "kill g0\ng0 on\nwith g0\n";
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

// The array owns the plotters, gnuplot in slot 0 and grace in slot 1; the current one is only a
// pointer to one of them.
std::unique_ptr<t_plotter> s_arplotter[2];
t_plotter* s_currentplotter = nullptr;

std::string format(const char* tmpl, ...) {
  va_list ap;
  va_start(ap, tmpl);
  va_list ap2;
  va_copy(ap2, ap);
  // The first pass only measures. It uses up ap, hence the copy for the second pass, which writes
  // n characters and a null that the last resize cuts off.
  const int n = vsnprintf(nullptr, 0, tmpl, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    out.resize((size_t)n + 1);
    vsnprintf(out.data(), out.size(), tmpl, ap2);
    out.resize((size_t)n);
  }
  va_end(ap2);
  return out;
}

// gnuplot's rule for a quote inside single quotes: it is doubled.
std::string quoted(const t_plotter* p, const char* name) {
  // With single quotes in use, it's.dat becomes it''s.dat; otherwise the name is returned
  // unchanged.
  if (!p->quotesingle()) return name;
  std::string out;
  for (const char* c = name; *c != '\0'; ++c) {
    out += *c;
    if (*c == '\'') out += '\'';
  }
  return out;
}

void t_plotter_gnuplot::startps(const char* file) {
  if (!plot_checkname(file)) return;
  if (executecommand("set terminal postscript enhanced\n;set term post portrait\n"))
    executecommand(format("set output '%s'\n", quoted(this, file).c_str()).c_str());
}

// "print to" only names the file; the page is written by the "print" that endps sends.
void t_plotter_grace::startps(const char* file) {
  if (!plot_checkname(file)) return;
  if (executecommand("device \"EPS\" op \"level2\"\n"))
    executecommand(format("print to \"%s\"\n", file).c_str());
}

}  // namespace

// Takes ownership of p and deletes any plotter already in that slot. The index must be 0 or 1, as
// it is not tested here.
void t_plotter::registerplotter(int32_t index, t_plotter* p) {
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

// A double quote or line break would end the quoted string or the command the name is put in, and
// gnuplot treats backquotes in double quotes as a shell command. Apostrophes pass, being left to
// quoted.
bool plot_checkname(const char* name) {
  if (strpbrk(name, "\"`\r\n") == nullptr) return true;
  zlk_runerror(782, name);
  return false;
}

// A negative cz asks for a 2D plot; column 0 counts as a third column. Returns 0 once the command
// is accepted, otherwise -1.
int plot_plot(const char* file, int32_t cx, int32_t cy, int32_t cz) {
  t_plotter* p = s_currentplotter;
  if (p == nullptr) return -1;
  const bool is3d = cz >= 0;
  if (is3d && p->getplot3dcmd() == nullptr) {
    zlk_runerror(163);
    return -1;
  }
  if (!plot_checkname(file)) return -1;
  const std::string name = quoted(p, file);
  // With gnuplot, a.dat and columns 1, 2, -1 give: plot 'a.dat' using 1:2 title "a.dat", give or
  // take spaces. The title takes the plain name, as it stands in double quotes.
  std::string text = is3d ? p->getplot3dcmd() : p->getplot2dcmd();
  text += is3d ? format(p->get3dcol(), name.c_str(), (int)cx, (int)cy, (int)cz)
               : format(p->get2dcol(), name.c_str(), (int)cx, (int)cy);
  text += format(p->gettitle(), file);
  text += p->getendplot();
  // Launched last, so that a refused name or a missing 3D command starts no program.
  if (!p->launch()) return -1;
  return p->executecommand(text.c_str()) ? 0 : -1;
}

int plotps(const char* file) {
  t_plotter* p = s_currentplotter;
  if (p == nullptr || !p->launch()) return 0;
  p->startps(file);
  return 1;
}

// Ends what plotps began, on whichever plotter is current now, so the setting must not change
// between the two calls.
int plotps_end() {
  t_plotter* p = s_currentplotter;
  if (p == nullptr || !p->launch()) return 0;
  p->endps();
  return 1;
}

// Acts only on a running plotter, so a replot never starts one.
void plot_replot() {
  if (s_currentplotter != nullptr && s_currentplotter->isrunning()) s_currentplotter->replot();
}

void plot_new() {
  if (s_currentplotter != nullptr && s_currentplotter->isrunning()) s_currentplotter->reset();
}

// Quits both programs, since the current plotter may have been switched while the other was still
// running.
void plot_reset() {
  GraceQuitApplication();
  GnuplotQuitApplication();
}

// Filled slots are kept, so a second call creates nothing, but it does make gnuplot current again.
void zlk_plot_init() {
  if (s_arplotter[0] == nullptr) t_plotter::registerplotter(0, new t_plotter_gnuplot);
  if (s_arplotter[1] == nullptr) t_plotter::registerplotter(1, new t_plotter_grace);
  s_currentplotter = s_arplotter[0].get();
}

void zlk_plot_reset() {
  plot_reset();
  s_currentplotter = s_arplotter[0].get();
}

namespace {
// Before zlk_plot_init there is no current plotter, and the default's name is shown.
const char* currentname() { return s_currentplotter != nullptr ? s_currentplotter->getName() : "gnuplot"; }
}  // namespace

void zlk_plot_display_std(const t_cctx*) { fprintf(g_stdout, "\t\t_graph     =    %s\n", currentname()); }
void zlk_plot_display_tex(const t_cctx*, bool standalone) {
  varzelk_tex_ouput(g_stdout, "\\_graph", currentname(), standalone);
}
void zlk_plot_display_ml(const t_cctx*, bool standalone) {
  varzelk_ml_ouput(g_stdout, "_graph", currentname(), standalone);
}

// Render kinds 1 and 4 share the ML form, 2 gives TeX, and other kinds fall back to plain text.
void zlk_plot_display(const t_cctx* cctx) {
  const int kind = coef_cctx_getrenderkind(cctx, g_stdout);
  if (kind == 1 || kind == 4)
    zlk_plot_display_ml(cctx, true);
  else if (kind == 2)
    zlk_plot_display_tex(cctx, true);
  else
    zlk_plot_display_std(cctx);
}
