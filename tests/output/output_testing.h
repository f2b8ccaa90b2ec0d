// Capture of what a renderer or printer writes: an in-memory output and error
// stream, read back as strings.
#pragma once
#include "coef/coef_testing.h"
#include <cstdio>
#include <cstdlib>
#include <string>

class t_capture {
 public:
  t_capture() {
    m_out = open_memstream(&m_obuf, &m_osize);
    m_err = open_memstream(&m_ebuf, &m_esize);
  }
  ~t_capture() {
    fclose(m_out);
    fclose(m_err);
    free(m_obuf);
    free(m_ebuf);
  }
  t_capture(const t_capture&) = delete;
  t_capture& operator=(const t_capture&) = delete;
  FILE* out() { return m_out; }
  FILE* err() { return m_err; }
  std::string outtext() {
    fflush(m_out);
    return std::string(m_obuf, m_osize);
  }
  std::string errtext() {
    fflush(m_err);
    return std::string(m_ebuf, m_esize);
  }

 private:
  char* m_obuf = nullptr;
  char* m_ebuf = nullptr;
  size_t m_osize = 0;
  size_t m_esize = 0;
  FILE* m_out;
  FILE* m_err;
};

#include <memory>
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"
#include "output/render.h"
#include "runtime/objects/objects.h"

// The coefficient table with the zero and double kinds.
inline void output_test_tables() { coef_test_tables(); }

// A current context with a renderer of one start-up kind (0 plain, 1 console,
// 2 TeX, 3 MathML, 4 HTML), a coefficient format and a display style, and the
// streams it prints to.
struct t_output_cctx {
  t_cctx ctx;
  t_cctx* old;
  std::unique_ptr<t_render> render;
  t_capture cap;
  explicit t_output_cctx(int renderkind = 0, int affc = 4, int affdist = 2) : old(t_cctx::getLocalCctx()) {
    output_test_tables();
    t_cctx::setLocalCctx(&ctx);
    setrender(zlk_render_new(renderkind));
    ctx.setAffc(affc);
    ctx.setAffdist((t_eAFFDIST)affdist);
  }
  ~t_output_cctx() { t_cctx::setLocalCctx(old); }
  void setrender(t_render* r) {
    render.reset(r);
    ctx.setRender(r);
  }
  FILE* f() { return cap.out(); }
  std::string text() { return cap.outtext(); }
};

inline coef output_test_dbl(double x) {
  coef c = coef_zero();
  __builtin_memcpy(c.data, &x, sizeof x);
  c.flag = BH_DBL;
  return c;
}
inline coef output_test_zdbl(double re, double im) {
  coef c = coef_zero();
  double v[2] = {re, im};
  __builtin_memcpy(c.data, v, sizeof v);
  c.flag = BH_ZDBL;
  return c;
}
