// Plug-in right-hand sides. The loader's search path is process-wide: every
// open, look-up and close goes through the kernel's one lock of the loader
// (runtime/system/zlk_ltdl.h), and a request puts back exactly the path it found, an
// empty one included.
#include "numeric/integrators/integnum_fcn.h"
#include <ltdl.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "numeric/integrators/adams.h"
#include "numeric/integrators/integnum.h"
#include "numeric/interpol/interpol.h"
#include "numeric/integrators/list_eq_integnum.h"
#include "numeric/integrators/integrators.h"
#include "numeric/integrators/odex1.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// Loads a plug-in library, finds its begin, end and derivative functions and integrates a system
// with them, either directly or with values read from two tables at the current time. Both public
// integration calls check the request first, then load, run integnum_fcn_run and close the library
// last, since its code is called until then. With integrator 2 selected, the run first builds
// twelve back values with ODEX1 and then takes fixed steps; otherwise it goes straight to the
// shared output loop. One guard serves start-up and loop, so a failure in the first keeps the
// second from starting.
std::string s_searchpath;  // the text integnum_fcn_searchpath hands out

// begin may store a pointer in *data; that pointer is then handed to each derivative call and
// finally to end.
typedef void (*t_fcnbegin)(const int* n, void** data);
typedef void (*t_fcnend)(void* data);

// The three entry points of a library, each under the first of its five
// names that the library exports.
struct t_plugin {
  lt_dlhandle handle = nullptr;
  t_fcnbegin begin = nullptr;
  t_fcnend end = nullptr;
  t_integnum_rhs fcn = nullptr;
};

void* find_symbol(lt_dlhandle h, const char* lower, const char* upper) {
  // For integfcn the names tried are integfcn, integfcn_, INTEGFCN, INTEGFCN_ and _integfcn, in
  // that order; the first one found wins.
  const std::string forms[] = {lower, std::string(lower) + "_", upper, std::string(upper) + "_",
                               std::string("_") + lower};
  for (const std::string& s : forms)
    if (void* p = zlk_ltdl_sym(h, s.c_str())) return p;
  return nullptr;
}

void integnum_fcn_unload(lt_dlhandle h) {
  if (!h) return;
  zlk_ltdl_close(h);
}

// The library opened by name in the loader's path, the context's path and
// the working directory; errors 307 (the loader's text), 308, 309, 310 (an
// entry point missing: the library closed again).
bool integnum_fcn_load(t_cctx* cctx, const char* library, t_plugin& p) {
  std::string loadermessage;
  std::vector<std::string> dirs;
  const char* userpath = cctx->getPath();
  // The context's path goes into the list ahead of the working directory; an empty path is left
  // out.
  if (userpath && *userpath) dirs.emplace_back(userpath);
  char cwd[t_cctx::PATHSIZE];
  // When getcwd fails, for instance because the path does not fit the buffer, the load goes on
  // without that directory.
  if (getcwd(cwd, sizeof cwd)) dirs.emplace_back(cwd);
  p.handle = zlk_ltdl_open(library, dirs, false, loadermessage);
  if (p.handle) {
    p.begin = reinterpret_cast<t_fcnbegin>(find_symbol(p.handle, "integfcnbegin", "INTEGFCNBEGIN"));
    p.end = reinterpret_cast<t_fcnend>(find_symbol(p.handle, "integfcnend", "INTEGFCNEND"));
    p.fcn = reinterpret_cast<t_integnum_rhs>(find_symbol(p.handle, "integfcn", "INTEGFCN"));
  }
  if (!p.handle) {
    zlk_runerror(cctx, 307, library, loadermessage.c_str());
    return false;
  }
  // One missing function is reported even if several are absent, in the order begin, end,
  // derivative.
  const int missing = !p.begin ? 308 : !p.end ? 309 : !p.fcn ? 310 : 0;
  if (!missing) return true;
  zlk_runerror(cctx, missing, library);
  integnum_fcn_unload(p.handle);
  // Cleared so that p does not keep a handle that has been closed.
  p.handle = nullptr;
  return false;
}

// ADAMS needs a positive step and output rows at least one step apart.
bool adams_step_ok(t_cctx* cctx, const t_integnum_span& s) {
  if (cctx->getIntegNum() != 2) return true;
  // The test h > 0 comes first and guards the division. With an output step of 0.1, h = 0.03 gives
  // 3 steps and passes, while h = 0.25 gives 0.4, rounds to 0 and is refused.
  if (s.h > 0 && std::rint(std::fabs(s.step) / s.h) >= 1) return true;
  zlk_runerror(cctx, 754, s.h, std::fabs(s.step));
  return false;
}

// The number of back values: it sizes the start-up arrays in integnum_fcn_run and is passed to
// adams, so the two must stay equal.
constexpr int s_adamsk = 12;

// Fixed ADAMS steps over each output interval.
class t_adams_stepper : public t_integnum_stepper {
 public:
  // Requires a span that adams_step_ok has accepted, because it divides by s.h and needs at least
  // one step per interval. The back array is borrowed and must outlive the stepper.
  t_adams_stepper(const t_integnum_span& s, t_integnum_guard* g, double** back)
      : m_h(s.h), m_dir(s.t0 > s.t1 ? -1.0 : 1.0), m_nsub((int64_t)std::rint(std::fabs(s.step) / s.h)),
        m_guard(g), m_back(back) {}
  ~t_adams_stepper() override { adams_free(&m_diff); }
  bool interval(t_cctx*, double x, double, dopri8_mem* mem) override {
    for (int64_t s = 1; s <= m_nsub; ++s) {
      // Each time is computed from the start of the interval, which keeps rounding from adding up
      // over the steps.
      double xs = x + m_dir * (double)s * m_h;
      if (!adams(mem->n, integnum_guarded_rhs, nullptr, s_adamsk, ADAMS_PECE, &xs, mem->y, mem->e, m_back, &m_diff,
                 xs, m_dir * m_h, m_guard) ||
          zlk_errorflag())
        return false;
    }
    m_last = x + m_dir * (double)m_nsub * m_h;
    return true;
  }
  // The row is labelled with the time the fixed steps really arrive at, which can differ from xend
  // by rounding.
  double reached(double) const override { return m_last; }

 private:
  double m_h, m_dir;
  int64_t m_nsub;
  t_integnum_guard* m_guard;
  double** m_back;
  // Kept from one interval to the next through the address given to adams, and released by the
  // destructor.
  double* m_diff = nullptr;
  double m_last = 0;
};

// A request's state block with the list's initial state; null after an error.
struct t_state {
  dopri8_mem* mem = nullptr;
  list_varval* values = nullptr;
  int n = 0;
  // Takes the dimension from the list, then evaluates the initial values into mem->y. After a
  // failure the destructor still releases what was made. The values are kept because the ADAMS
  // start-up sets the same state again for each back value.
  bool make(t_cctx* cctx, list_eq_integnum* list) {
    mem = dopri8_start(list, &n);
    if (!mem) return false;
    values = prepare_evaleq(list);
    return set_valinit(cctx, nullptr, list, values, mem->y) != 0;
  }
  ~t_state() {
    dopri8_end(mem);
    delete_listvarval(values);
  }
};

// The output-step loop of the plug-in forms, begin and end of a plain
// request paired around it.
t_tableau* integnum_fcn_an(t_cctx* cctx, const t_integnum_span& span, list_eq_integnum* list, const char* path,
                           const t_plugin* plain, t_integnum_guard& guard, double** back, bool& begun,
                           void*& data) {
  // A new state, so the loop starts from the list's initial values even after the ADAMS start-up
  // has moved its own state elsewhere.
  t_state st;
  if (!st.make(cctx, list)) return nullptr;
  // begin needs the dimension, so it waits until the state exists. The ADAMS start-up may already
  // have called it; begun prevents a second call and also tells integnum_fcn_run whether end is
  // due.
  if (plain && !begun) {
    plain->begin(&st.n, &data);
    guard.data = data;
    begun = true;
  }
  // A non-null back selects the ADAMS stepper; integnum_newstepper would refuse that selection.
  std::unique_ptr<t_integnum_stepper> stepper(back ? new t_adams_stepper(span, &guard, back)
                                                   : integnum_newstepper(cctx, span, &guard));
  return integnum_outputloop(cctx, span, list, path, st.mem, *stepper, &guard);
}

// The ADAMS start-up when ADAMS is selected (twelve back values, each from
// t0 by ODEX1), then the loop; the end of a plain request called once.
t_tableau* integnum_fcn_run(t_cctx* cctx, t_integnum_span span, list_eq_integnum* list, const char* path,
                            const t_plugin* plain, t_integnum_rhs fcn, void* fcndata) {
  t_integnum_guard guard{fcn, fcndata, false, 0};
  void* data = fcndata;
  bool begun = false;
  t_tableau* result = nullptr;
  if (cctx->getIntegNum() == 2) {
    // The start-up evaluates its initial values on a copy, leaving the caller's list for the loop.
    list_eq_integnum* copy = copy_list_eq_integnum(list);
    t_state st;
    bool ok = st.make(cctx, copy);
    const int n = st.n;
    // The extra element keeps the storage non-empty for a system of dimension 0.
    std::vector<double> rows((size_t)s_adamsk * n + 1);
    std::vector<double*> back(s_adamsk);
    for (int k = 0; k < s_adamsk; ++k) back[(size_t)k] = rows.data() + (size_t)k * n;
    if (ok && plain) {
      plain->begin(&st.n, &data);
      guard.data = data;
      begun = true;
    }
    // The newest derivative goes last. Going forward from t0 = 0 with h = 0.1, back[11] holds the
    // derivative at 0, back[10] the one at -0.1 and back[0] the one at -1.1. The result can be
    // ignored because the guard records a failure.
    if (ok) integnum_guarded_rhs(&n, &span.t0, st.mem->y, back[s_adamsk - 1], &guard);
    const double away = span.t1 >= span.t0 ? -1.0 : 1.0;  // the back values lie behind t0
    for (int k = 1; ok && k < s_adamsk && !zlk_errorflag() && !guard.failed; ++k) {
      // Each back value is integrated from t0 itself, so the state that the previous pass moved
      // must first be set back to the initial values.
      ok = set_valinit(cctx, nullptr, copy, st.values, st.mem->y) != 0;
      // odex1 receives x and h by address, so each pass gets fresh copies and the span stays as
      // requested.
      double x = span.t0, h = span.h;
      const double tk = span.t0 + away * k * std::fabs(span.h);
      const stodex r = odex1(n, integnum_guarded_rhs, nullptr, &x, st.mem->y, tk, span.eps, span.hmax, &h, &guard);
      ok = ok && r.failed == 0;
      if (ok) integnum_guarded_rhs(&n, &tk, st.mem->y, back[(size_t)(s_adamsk - 1 - k)], &guard);
    }
    ok = ok && !zlk_errorflag() && !guard.failed;
    // The output loop, which normally reports a silent failure, is not entered after a failed
    // start-up, so the report is made here.
    if (guard.failed && !zlk_errorflag()) zlk_runerror(cctx, 753, guard.tfailed);
    // The output step becomes a whole number of ADAMS steps: 0.1 with h = 0.03 becomes 0.09.
    // Otherwise the loop would start its next interval at 0.1 although the steps had stopped at
    // 0.09. Only this function's copy of the span changes.
    span.step = std::rint(std::fabs(span.step) / span.h) * span.h;
    if (ok) result = integnum_fcn_an(cctx, span, list, path, plain, guard, back.data(), begun, data);
    delete_list_eq_integnum(copy);
  } else {
    result = integnum_fcn_an(cctx, span, list, path, plain, guard, nullptr, begun, data);
  }
  // end is called after success and failure alike, provided begin was called, and while the
  // library is still open.
  if (plain && begun) plain->end(data);
  return result;
}

}  // namespace

const char* integnum_fcn_searchpath() {
  // The text is copied into the static string, so the returned pointer is good until the next call
  // of this function.
  s_searchpath = zlk_ltdl_searchpath();
  return s_searchpath.c_str();
}

void zlk_integnumfcn_init() {
  // the loader counts its users: the plug-ins hold one
  lt_dlinit();
}

t_tableau* integnum_fcn(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax, double h,
                        list_eq_integnum* list, const char* path, const char* library) {
  const t_integnum_span span{t0, t1, step, eps, hmax, h};
  // Both checks come before the load, so a bad request runs no plug-in code.
  if (!integnum_checkspan(cctx, span) || !adams_step_ok(cctx, span)) return nullptr;
  t_plugin p;
  if (!integnum_fcn_load(cctx, library, p)) return nullptr;
  t_tableau* r = integnum_fcn_run(cctx, span, list, path, &p, p.fcn, nullptr);
  integnum_fcn_unload(p.handle);
  return r;
}

// ---- tabulated data ----

namespace {

// The values handed to the function: one per vector of T1, read at time t.
class t_integnum_fcn_evaltabdata {
 public:
  t_integnum_fcn_evaltabdata(t_integnum_rhs f, const t_tableau* T1, double x1, double dx1, const t_tableau* T2,
                             double x2, double dx2)
      : m_fcn(f), m_T1(T1), m_x1(x1), m_dx1(dx1), m_T2(T2), m_x2(x2), m_dx2(dx2),
        m_values((size_t)T1->getSize() + 1) {}

  // The arrays usable: real vectors of one size in each, T2 with as many as T1.
  bool checkdata(t_cctx* cctx) {
    if (m_dx1 == 0 || m_dx2 == 0) {
      zlk_runerror(cctx, 246);
      return false;
    }
    if (m_T2->getSize() != m_T1->getSize()) {
      zlk_runerror(cctx, 143);
      return false;
    }
    // The two tables may differ in vector length; within one table the lengths must agree.
    uint64_t size1 = 0, size2 = 0;
    if (!samesize(cctx, m_T1, size1) || !samesize(cctx, m_T2, size2)) return false;
    m_count1 = size1;
    // T1 in doubles, once, with its sample times, for the interpolation
    m_grid.reset(new t_vecnumdbl(nullptr, m_count1));
    for (uint64_t i = 0; i < m_count1; ++i) m_grid->set(i, m_x1 + m_dx1 * (double)i);
    for (int j = 0; j < m_T1->getSize(); ++j) {
      const auto* v = static_cast<const t_vecnum*>(m_T1->getid(j));
      // Vectors already in doubles are borrowed from T1. Others are converted, with m_owned
      // holding the copies for as long as m_T1dbl points to them; index j stays the same in both
      // cases.
      if (v->getFlag() == IDF_VECDBL) {
        m_T1dbl.push_back(static_cast<const t_vecnumdbl*>(v));
        continue;
      }
      t_vecnum* c = g_zlk_vecnum_vtable[IDF_VECDBL].modenum_convertcopy[v->getFlag()](v);
      if (!c) return false;
      m_owned.emplace_back(c);
      m_T1dbl.push_back(static_cast<const t_vecnumdbl*>(c));
    }
    range(m_x1, m_dx1, size1, m_lo1, m_hi1);
    range(m_x2, m_dx2, size2, m_lo2, m_hi2);
    return true;
  }

  int evalfunc(const int* n, const double* t, const double* y, double* dy) {
    const int count = m_T1->getSize();
    // T2 takes precedence where both tables cover t, and its nearest sample is used without
    // interpolation.
    if (*t >= m_lo2 && *t <= m_hi2) {
      // With x2 = 0 and dx2 = 0.1, t = 0.26 gives sample 3. A negative dx2 works too: from x2 = 1
      // with dx2 = -0.25, t = 0.5 gives sample 2. The range test above keeps the index from being
      // negative when it is cast to unsigned.
      const double i = std::rint((*t - m_x2) / m_dx2);
      for (int j = 0; j < count; ++j) m_values[(size_t)j] = element(m_T2, j, (uint64_t)i);
    } else if (*t >= m_lo1 && *t <= m_hi1) {
      // Outside T2, each vector of T1 is interpolated at this single time. A failed interpolation
      // returns 0, which the guard takes as a failed right-hand side.
      t_vecnumdbl at(nullptr, 1);
      at.set(0, *t);
      for (int j = 0; j < count; ++j) {
        t_vecnumdbl* r = interpol(INTERPOL_HERMITE, m_grid.get(), m_T1dbl[(size_t)j], &at, 8);
        if (!r) return 0;
        m_values[(size_t)j] = r->get(0);
        r->Vdelete();
      }
    } else {
      zlk_runerror(639, *t, m_lo2, m_hi2, m_lo1, m_hi1);
      return 0;
    }
    // The plug-in gets the table values in its data argument. begin and end are not called in this
    // form, though the loader still insists on finding them.
    return m_fcn(n, t, y, dy, m_values.data());
  }
  // A plain function with the integrators' signature; self is the object that integnum_fcn_run put
  // into the guard as data.
  static int s_evalfunc(const int* n, const double* t, const double* y, double* dy, void* self) {
    return static_cast<t_integnum_fcn_evaltabdata*>(self)->evalfunc(n, t, y, dy);
  }

 private:
  t_integnum_rhs m_fcn;
  const t_tableau* m_T1;
  double m_x1, m_dx1;
  const t_tableau* m_T2;
  double m_x2, m_dx2;
  double m_lo1 = 0, m_hi1 = 0, m_lo2 = 0, m_hi2 = 0;
  uint64_t m_count1 = 0;  // the samples of every vector of T1
  std::vector<double> m_values;
  struct t_release {
    // These vectors are released through Vdelete, so a unique_ptr with its default deleter would
    // not do.
    void operator()(t_vecnum* v) const { v->Vdelete(); }
  };
  std::unique_ptr<t_vecnumdbl, t_release> m_grid;
  std::vector<const t_vecnumdbl*> m_T1dbl;
  std::vector<std::unique_ptr<t_vecnum, t_release>> m_owned;

  static bool isreal(const t_idcommon* v) {
    const short f = v ? v->getFlag() : 0;
    return f == IDF_VECDBL || f == IDF_VECQUAD || f == IDF_VECFPMP;
  }
  static bool samesize(t_cctx* cctx, const t_tableau* T, uint64_t& size) {
    for (int j = 0; j < T->getSize(); ++j) {
      const t_idcommon* v = T->getid(j);
      if (!isreal(v)) {
        zlk_runerror(cctx, 45);
        return false;
      }
      const uint64_t s = static_cast<const t_vecnum*>(v)->getSize();
      // The first vector sets the length for the rest. A vector without samples is refused, as it
      // has no last sample to bound the range.
      if (j == 0) size = s;
      if (s != size || s == 0) {
        zlk_runerror(cctx, 143);
        return false;
      }
    }
    return true;
  }
  static void range(double x, double dx, uint64_t count, double& lo, double& hi) {
    const double last = x + dx * (double)(count - 1);
    // A negative dx puts the last sample below the first: x = 1, dx = -0.25 and 5 samples give the
    // range 0 to 1.
    lo = std::fmin(x, last);
    hi = std::fmax(x, last);
  }
  static double element(const t_tableau* T, int j, uint64_t i) {
    // Going through a coefficient lets one path read each of the accepted real vector types; the
    // coefficient is released once its double is taken.
    coef c = zlk_vecnum_data2coef(static_cast<const t_vecnum*>(T->getid(j)), i);
    const double d = coef2dbl(c);
    annulcoef(&c);
    return d;
  }
};

}  // namespace

t_tableau* integnum_fcn_tabdata(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax,
                                double h, list_eq_integnum* list, const char* path, const char* library,
                                const t_idcommon* T1, double x1, double dx1, const t_idcommon* T2, double x2,
                                double dx2) {
  const t_integnum_span span{t0, t1, step, eps, hmax, h};
  if (!integnum_checkspan(cctx, span)) return nullptr;
  const int selected = cctx->getIntegNum();
  if (selected != 2) {
    const char* name = integnum_find_integrator(selected);
    // The number itself stands in when the selected integrator has no name.
    zlk_runerror(cctx, 548, name ? name : std::to_string(selected).c_str());
    return nullptr;
  }
  if (!adams_step_ok(cctx, span)) return nullptr;
  // The flags must be checked before the casts below, which do not check the type themselves.
  if (T1->getFlag() != IDF_TABLEAU || T2->getFlag() != IDF_TABLEAU) {
    zlk_runerror(cctx, 45);
    return nullptr;
  }
  t_plugin p;
  if (!integnum_fcn_load(cctx, library, p)) return nullptr;
  // The object keeps pointers to T1 and T2, so both tables must stay alive and unchanged during
  // the run.
  t_integnum_fcn_evaltabdata data(p.fcn, static_cast<const t_tableau*>(T1), x1, dx1,
                                  static_cast<const t_tableau*>(T2), x2, dx2);
  t_tableau* r = nullptr;
  // checkdata must succeed first, because it prepares the grid, the double vectors and the ranges
  // that evalfunc reads. The null plug-in argument is what suppresses begin and end.
  if (data.checkdata(cctx)) r = integnum_fcn_run(cctx, span, list, path, nullptr, t_integnum_fcn_evaltabdata::s_evalfunc, &data);
  integnum_fcn_unload(p.handle);
  return r;
}
