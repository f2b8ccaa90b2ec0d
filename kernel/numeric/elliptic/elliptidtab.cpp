// Tables of orbits: arrays of numerical vectors converted between elliptic
// elements and Cartesian coordinates, one orbit per index, in parallel.
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numeric/elliptic/elliptid.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnumdbl.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include <climits>

namespace {

using t_convert_ell = void (*)(const double*, double, double*, double*);
using t_convert_xyz = void (*)(const double*, const double*, double, double*);

// Each orbit is copied into a small local record, converted and written back.
template <t_convert_ell CONVERT>
void ellipx_range(double* const* ell, double mu, double* const* pos, double* const* vel, int first, int last) {
  for (int j = first; j <= last; ++j) {
    double e[6], x[3], v[3];
    for (int i = 0; i < 6; ++i) e[i] = ell[i][j];
    CONVERT(e, mu, x, v);
    for (int i = 0; i < 3; ++i) {
      pos[i][j] = x[i];
      vel[i][j] = v[i];
    }
  }
}

template <t_convert_xyz CONVERT>
void xyzkhqp_range(double* const* pos, double* const* vel, double mu, double* const* ell, int first, int last) {
  for (int j = first; j <= last; ++j) {
    double x[3], v[3], e[6];
    for (int i = 0; i < 3; ++i) {
      x[i] = pos[i][j];
      v[i] = vel[i][j];
    }
    CONVERT(x, v, mu, e);
    for (int i = 0; i < 6; ++i) ell[i][j] = e[i];
  }
}

constexpr auto s_dellipx = ellipx_range<ELLIPXN>;
constexpr auto s_qellipx = ellipx_range<ELLIPXN_quad>;
constexpr auto s_dxyzkhqp = xyzkhqp_range<XYZKHQPN>;
constexpr auto s_qxyzkhqp = xyzkhqp_range<XYZKHQPN_quad>;

// Loop bodies: the element storage of every vector, borrowed, and mu.
template <class T>
struct stxyzell : VELTA_info {
  T* pos[3];
  T* vel[3];
  T mu;
  T* ell[6];
};
struct dstell_to_xyz : stxyzell<double> {
  void run(int first, int last) { s_dellipx(ell, mu, pos, vel, first, last); }
};
struct qstell_to_xyz : stxyzell<double> {
  void run(int first, int last) { s_qellipx(ell, mu, pos, vel, first, last); }
};
struct dstxyz_to_ell : stxyzell<double> {
  void run(int first, int last) { s_dxyzkhqp(pos, vel, mu, ell, first, last); }
};
struct qstxyz_to_ell : stxyzell<double> {
  void run(int first, int last) { s_qxyzkhqp(pos, vel, mu, ell, first, last); }
};

// The mode's real-vector kind when the conversion has a body for it; else
// error 350 (the multiprecision vectors have none) and -1.
short body_kind(t_cctx* cctx) {
  const short kind = modenum_gettabnumreel(cctx);
  if (kind == IDF_VECDBL || kind == IDF_VECQUAD) return kind;
  zlk_runerror(cctx, 350);
  return -1;
}

double* elements_of(t_idcommon* v) {
  return static_cast<double*>(const_cast<void*>(static_cast<const t_vecnum*>(v)->getData()));
}

// The element storage of the count vectors of an array of vectors of the
// given kind, all of one length n. Errors: 350 for anything but an array of
// numerical vectors of that kind, 150 for vectors of different lengths,
// counterr for another number of vectors.
bool gather(t_cctx* cctx, const t_tableau* t, short kind, int count, int counterr, double** data, uint32_t& n) {
  if (!t || t->getFlag() != IDF_TABLEAU || t->getnbdim() != 1) {
    zlk_runerror(cctx, 350);
    return false;
  }
  const int32_t size = t->getSize();
  for (int32_t i = 0; i < size; ++i)
    if (!dynamic_cast<const t_vecnum*>(t->getid(i))) {
      zlk_runerror(cctx, 350);
      return false;
    }
  for (int32_t i = 1; i < size; ++i)
    if (static_cast<const t_vecnum*>(t->getid(i))->getSize() != static_cast<const t_vecnum*>(t->getid(0))->getSize()) {
      zlk_runerror(cctx, 150);
      return false;
    }
  for (int32_t i = 0; i < size; ++i)
    if (t->getid(i)->getFlag() != kind) {
      zlk_runerror(cctx, 350);
      return false;
    }
  if (size != count) {
    zlk_runerror(cctx, counterr);
    return false;
  }
  n = static_cast<const t_vecnum*>(t->getid(0))->getSize();
  if (n > (uint32_t)INT_MAX) {
    zlk_runerror(cctx, 375, (long long)n);
    return false;
  }
  for (int i = 0; i < count; ++i) data[i] = elements_of(const_cast<t_idcommon*>(t->getid(i)));
  return true;
}

// A new array 1..count of vectors of n elements of the kind.
t_tableau* create_output(short kind, int count, uint32_t n, double** data) {
  auto* t = new t_tableau(count, IDF_TABLEAU);
  for (int i = 0; i < count; ++i) {
    t_idcommon* v = kind == IDF_VECDBL ? static_cast<t_idcommon*>(new t_vecnumdbl(nullptr, n))
                                       : static_cast<t_idcommon*>(new t_vecnumquad(nullptr, n));
    init_elt_tab_idc(t, v, i);
    data[i] = elements_of(v);
  }
  return t;
}

template <class B>
void run_body(t_cctx* cctx, B& body, uint32_t n) {
  if (n > 0) parallel_loop_for_range_tinygrain(*cctx, 0, (int)n - 1, body);
}

template <class D, class Q>
void run_kind(t_cctx* cctx, short kind, stxyzell<double>& fields, uint32_t n) {
  if (kind == IDF_VECDBL) {
    D body;
    static_cast<stxyzell<double>&>(body) = fields;
    run_body(cctx, body, n);
  } else {
    Q body;
    static_cast<stxyzell<double>&>(body) = fields;
    run_body(cctx, body, n);
  }
}

}  // namespace

int tabnum_ellipx(t_cctx* cctx, const t_tableau* elements, const coef& mu, t_tableau*& positions,
                  t_tableau*& velocities) {
  positions = nullptr;
  velocities = nullptr;
  const short kind = body_kind(cctx);
  stxyzell<double> f;
  uint32_t n = 0;
  if (kind < 0 || !gather(cctx, elements, kind, 6, 400, f.ell, n)) return 0;
  f.mu = coef2dbl(mu);
  positions = create_output(kind, 3, n, f.pos);
  velocities = create_output(kind, 3, n, f.vel);
  run_kind<dstell_to_xyz, qstell_to_xyz>(cctx, kind, f, n);
  return 1;
}

int tabnum_xyzkhqp(t_cctx* cctx, const t_tableau* positions, const t_tableau* velocities, const coef& mu,
                   t_tableau*& elements) {
  elements = nullptr;
  const short kind = body_kind(cctx);
  stxyzell<double> f;
  uint32_t n = 0, nv = 0;
  if (kind < 0 || !gather(cctx, positions, kind, 3, 401, f.pos, n) ||
      !gather(cctx, velocities, kind, 3, 401, f.vel, nv))
    return 0;
  if (n != nv) {
    zlk_runerror(cctx, 150);
    return 0;
  }
  f.mu = coef2dbl(mu);
  elements = create_output(kind, 6, n, f.ell);
  run_kind<dstxyz_to_ell, qstxyz_to_ell>(cctx, kind, f, n);
  return 1;
}
