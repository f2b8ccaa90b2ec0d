// The plotters' services that the rest of the kernel uses.
#pragma once
#include <cstdint>

class t_cctx;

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
t_plotter* zlk_plot_getcurrent();
void zlk_plot_setcurrent(t_plotter* p);

// A file name that can go into the program's command text (error 782 when it
// holds a double quote, a backquote or a line break).
bool plot_checkname(const char* name);
// Plot of columns of a data file (cz < 0: a 2-D plot). 0, or -1 on failure.
int plot_plot(const char* file, int32_t cx, int32_t cy, int32_t cz);
int plotps(const char* file);
int plotps_end();
void plot_replot();
void plot_new();
void plot_reset();
