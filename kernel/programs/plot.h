// The plotters' services that the rest of the kernel uses.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_idcommon;

// Shows the `_graph` setting, the current plotter's name, in the form of the
// context's renderer.
void zlk_plot_display(const t_cctx* cctx);

// A plotting program: the texts of its command language and the way to reach it.
class t_plotter {
 public:
  virtual ~t_plotter() = default;
  virtual bool launch() { return false; }
  virtual void startps(const char* /*file*/) {}
  virtual void endps() {}
  virtual bool isrunning() { return false; }
  virtual bool executecommand(const char* /*text*/) { return false; }
  void replot() { executecommand(m_replot); }
  void reset() { executecommand(m_reset); }
  const char* getName() const { return m_name; }
  const char* getplot2dcmd() const { return m_plot2d; }
  const char* getplot3dcmd() const { return m_plot3d; }
  const char* getreplot2dcmd() const { return m_replot2d; }
  const char* getreplot3dcmd() const { return m_replot3d; }
  const char* get2dcol() const { return m_col2; }
  const char* get3dcol() const { return m_col3; }
  const char* getoptions() const { return m_options; }
  const char* gettitle() const { return m_title; }
  const char* getendplot() const { return m_endplot; }
  const char* getseparator() const { return m_separator; }
  int32_t getindex() const { return m_index; }
  void setseparator(const char* s) { m_separator = s; }
  void setindex(int32_t i) { m_index = i; }
  // Whether names go between single quotes, where a quote is doubled.
  bool quotesingle() const { return m_quotesingle; }

  static void registerplotter(int32_t index, t_plotter* p);
  static t_plotter* getplotter(int32_t index);
  static t_plotter* getcurrentplotter();
  static void setcurrentplotter(t_plotter* p);

 protected:
  const char* m_name = nullptr;
  const char* m_replot = nullptr;
  const char* m_reset = nullptr;
  const char* m_plot2d = nullptr;
  const char* m_plot3d = nullptr;
  const char* m_replot2d = nullptr;
  const char* m_replot3d = nullptr;
  const char* m_col2 = nullptr;
  const char* m_col3 = nullptr;
  const char* m_options = nullptr;
  const char* m_title = nullptr;
  const char* m_endplot = nullptr;
  const char* m_separator = nullptr;
  int32_t m_index = -1;
  bool m_quotesingle = false;
};

void zlk_plot_display_std(const t_cctx* cctx);
void zlk_plot_display_tex(const t_cctx* cctx, bool standalone);
void zlk_plot_display_ml(const t_cctx* cctx, bool standalone);
// The `_graph` line of the settings listing.
void zlk_plot_listingrow(t_cctx* cctx, FILE* f, e_varzelk_form form);
t_plotter* zlk_plot_getcurrent();
void zlk_plot_setcurrent(t_plotter* p);

// One curve of a vector plot: x, y and, in 3-D, z (numerical vectors, or
// arrays of them for a family of curves), the options (a string, or an array of
// strings with one per curve of the family) and a text sent before the plot.
// Owned values are deleted with the curve.
class t_plotxyz {
 public:
  t_plotxyz() = default;
  t_plotxyz(const t_plotxyz&) = delete;
  t_plotxyz& operator=(const t_plotxyz&) = delete;
  ~t_plotxyz();
  t_idcommon* get(int k) const { return m_v[k]; }
  bool is3D() const { return m_v[2] != nullptr; }
  t_idcommon* getoptions() const { return m_options; }
  const char* getbeforeoptions() const { return m_before; }
  void setx(t_idcommon* v, bool owned) { set(0, v, owned); }
  void sety(t_idcommon* v, bool owned) { set(1, v, owned); }
  void setz(t_idcommon* v, bool owned) { set(2, v, owned); }
  void setoptions(t_idcommon* v, bool owned);
  // The text is the caller's and lives as long as the curve.
  void setbeforeoptions(const char* text) { m_before = text; }

 private:
  void set(int k, t_idcommon* v, bool owned);
  t_idcommon* m_v[3] = {nullptr, nullptr, nullptr};
  bool m_owned[3] = {false, false, false};
  t_idcommon* m_options = nullptr;
  bool m_optionsowned = false;
  const char* m_before = nullptr;
};
typedef t_vectorptr<t_plotxyz*> t_plotxyz_list;

// A file name that can go into the program's command text (error 782 when it
// holds a double quote, a backquote or a line break).
bool plot_checkname(const char* name);
// Plot of columns of a data file (cz < 0: a 2-D plot). 0, or -1 on failure.
int plot_plot(const char* file, int32_t cx, int32_t cy, int32_t cz);
// Plot of the curves (add: to the current plot); nothing is sent after an
// error. 0, or -1 on failure.
int plot_vectorplot(const t_plotxyz_list* curves, int add);
// The temporary data files of vector plots: with all, every one is deleted;
// otherwise those made more than two minutes ago.
void plot_clean(bool all);
// The names of the temporary data files still kept, newest first.
int plot_tempfilecount();
const char* plot_tempfilename(int k);
int plotps(const char* file);
int plotps_end();
void plot_replot();
void plot_new();
void plot_reset();
