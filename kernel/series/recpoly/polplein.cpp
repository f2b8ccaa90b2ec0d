/*
 * Implements the dense form of a recursive polynomial: an array with one cell per degree from
 * degreemin to degreemax, where a cell may itself be a polynomial in another variable. New arrays
 * start as zeros, resizing widens the span, and supzero trims it and unwraps constants. The
 * conversions rebuild each level in the other form, and their in-place wrappers then release the
 * source unless the caller keeps it. Conversion to dense checks the span before allocating, since
 * two distant degrees can demand a huge array.
 */
#include "series/recpoly/polplein.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include "coef/coefarithm.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/polynome.h"
#include "runtime/system/system.h"
#include "series/recpoly/exponents.h"

// The length is formed in 64 bits because dmax - dmin may exceed an int; degrees -2 to 3 give 6
// cells. Only the flag is set, which is enough to make a cell zero.
coef* polplein_newcells(int dmin, int dmax) {
  const size_t n = (size_t)((int64_t)dmax - dmin + 1);
  coef* cells = static_cast<coef*>(zlk_malloc(n * sizeof(coef), "tcoef_gencalloc"));
  for (size_t i = 0; i < n; ++i) cells[i].flag = BH_ZERO;
  return cells;
}

bool zlk_densespan_fits(int64_t lo, int64_t hi, size_t cellbytes) {
  if (hi < lo) return true;
  if (!zlk_exponents_fit(lo, hi)) return false;
  // a widened array is built beside the old one: twice its bytes at once
  const unsigned long long bytes = (unsigned long long)(hi - lo + 1) * cellbytes;
  // With 16-byte cells, degrees 0 to 999999 take 16000000 bytes and must fit twice; being under 32
  // MiB, they skip the block test below.
  if (!zlk_fitsinmemory(2 * bytes)) {
    zlk_runerror(375, (long long)bytes);
    return false;
  }
  // the cells are then allocated by a path for which running out is fatal;
  // the check runs at every dense sum, and small arrays are not worth asking
  return bytes < (32u << 20) || zlk_blockavailable((size_t)bytes, "tcoef_gencalloc");
}

bool polplein_spanfits(int64_t lo, int64_t hi) { return zlk_densespan_fits(lo, hi, sizeof(coef)); }

// Takes over cells, which must hold one entry per degree. A totalterm of 0 means not counted yet,
// and polplein_leafcount then counts the cells.
void polplein_set(coef* c, int dmin, int dmax, t_variable* v, coef* cells) {
  *c = coef_zero();
  c->flag = BH_POLP;
  polplein& p = coef2polp(*c);
  p.var = v;
  p.cells = cells;
  p.degreemin = dmin;
  p.degreemax = dmax;
  p.totalterm = 0;
}

void polplein_allocate(coef* c, int dmin, int dmax, t_variable* v) {
  polplein_set(c, dmin, dmax, v, polplein_newcells(dmin, dmax));
}

coef polplein_monomial(t_variable* v, int d) {
  // the 1 first: a refused copy (error 436) leaves no cells behind
  t_coef_owned one(copycoef(coef_cctx_get1(t_cctx::getLocalCctx())));
  coef r;
  // For d = 0 the result stays wrapped in v; supzero would reduce it to the number.
  polplein_allocate(&r, d, d, v);
  *coef2polp(r).getcoef(d) = one.take();
  return r;
}

// The span only grows. Widening 2..4 to cover 0..3 gives 0..4, with the old cells starting at
// index 2.
void polplein_resize(polplein& p, int lo, int hi) {
  if (lo >= p.degreemin && hi <= p.degreemax) return;
  const int nlo = lo < p.degreemin ? lo : p.degreemin;
  const int nhi = hi > p.degreemax ? hi : p.degreemax;
  coef* cells = polplein_newcells(nlo, nhi);
  // The bytes move, so the new array owns the coefficients and only the old block is freed.
  // Pointers obtained from getcoef are stale afterwards. The bounds change last because this copy
  // reads them.
  memcpy(static_cast<void*>(cells + (p.degreemin - nlo)), p.cells, (size_t)p.getlen() * sizeof(coef));
  free(p.cells);
  p.cells = cells;
  p.degreemin = nlo;
  p.degreemax = nhi;
}

void effpolp(polplein& p) {
  if (!p.cells) return;
  for (int i = 0, n = p.getlen(); i < n; ++i) annulcoef(&p.cells[i]);
  free(p.cells);
  p.cells = nullptr;
}

coef supzero(coef c) {
  while (c.flag == BH_POLP) {
    polplein& p = coef2polp(c);
    int i = p.degreemin, j = p.degreemax;
    while (i < j && zlk_iszero(*p.getcoef(i))) ++i;
    while (j > i && zlk_iszero(*p.getcoef(j))) --j;
    if (i == j && zlk_iszero(*p.getcoef(i))) {
      free(p.cells);
      return coef_zero();
    }
    if (i != p.degreemin || j != p.degreemax) {
      coef* cells = polplein_newcells(i, j);
      memcpy(static_cast<void*>(cells), p.getcoef(i), (size_t)(j - i + 1) * sizeof(coef));
      free(p.cells);
      p.cells = cells;
      p.degreemin = i;
      p.degreemax = j;
    }
    // A single cell at a nonzero degree still stands for a power of the variable and stays
    // wrapped.
    if (i != 0 || j != 0) return c;
    // a single cell at degree 0 is that cell, which may unwrap again
    coef* cells = p.cells;
    c = cells[0];
    free(cells);
  }
  return c;
}

coef polplein_supzero(coef c, int rec) {
  if (c.flag != BH_POLP) return c;
  if (rec) {
    polplein& p = coef2polp(c);
    // Cells are reduced before their level: an inner polynomial that collapses to zero may let the
    // outer span shrink.
    for (int i = 0, n = p.getlen(); i < n; ++i) p.cells[i] = polplein_supzero(p.cells[i], 1);
  }
  return supzero(c);
}

// ---- conversions ----

coef polplein_todense(const coef& c) {
  switch (c.flag) {
    case BH_ZERO:
    case BH_ZDBL: return c;
    // A double holding 0.0 becomes the zero value, so supzero can trim its cell.
    case BH_DBL: return *reinterpret_cast<const double*>(c.data) == 0.0 ? coef_zero() : c;
    case BH_POLY: {
      const polynome& s = coef2poly(c);
      const terme* first = s.getrootterm();
      if (!first) zlk_iceerror(1019, "CREUTOPLEIN_AN", "CREUTOPLEIN_AN");
      // Terms are in ascending degree, so the first and last give the span: terms at 0 and 1000000
      // alone need 1000001 cells.
      const terme* last = first;
      while (last->next) last = last->next;
      // On refusal the run-time error is already set and the zero returned is only a placeholder.
      if (!polplein_spanfits(first->deg, last->deg)) return coef_zero();
      coef r;
      polplein_allocate(&r, first->deg, last->deg, s.getvar());
      polplein& p = coef2polp(r);
      try {
        for (const terme* t = first; t; t = t->next) *p.getcoef(t->deg) = polplein_todense(t->c);
      } catch (...) {
        // memory refused (error 436): the cells made so far go
        effpolp(p);
        throw;
      }
      return supzero(r);
    }
    case BH_POLP: {
      const polplein& s = coef2polp(c);
      coef r;
      polplein_allocate(&r, s.degreemin, s.degreemax, s.var);
      polplein& p = coef2polp(r);
      try {
        for (int i = 0, n = s.getlen(); i < n; ++i) p.cells[i] = polplein_todense(s.cells[i]);
      } catch (...) {
        // Cells not reached are still zero from allocation, so the whole array can be released.
        effpolp(p);
        throw;
      }
      p.totalterm = s.totalterm;
      return supzero(r);
    }
    default: return coef_rec(c).creutoplein(c);
  }
}

static bool zerocell(const coef& c) {
  return zlk_iszero(c) || (c.flag == BH_DBL && *reinterpret_cast<const double*>(c.data) == 0.0);
}

coef polplein_tosparse(const coef& c) {
  switch (c.flag) {
    case BH_ZERO:
    case BH_DBL:
    case BH_ZDBL: return c;
    case BH_POLY: {
      if (!coef2poly(c).getrootterm()) zlk_iceerror(1019, "PLEINTOCREU_AN", "PLEINTOCREU_AN");
      coef r = c;
      polynome& p = coef2poly(r);
      p.copy(coef2poly(c));
      return r;
    }
    case BH_POLP: {
      const polplein& s = coef2polp(c);
      coef r;
      polynome_set(r, s.var);
      polynome& p = coef2poly(r);
      terme** tail = p.getprootterm();
      try {
        for (int d : zlk_degrees(s.degreemin, s.degreemax)) {
          const coef& x = *s.getcoef(d);
          if (zerocell(x)) continue;
          // y owns the coefficient until the term exists: a refused allocation releases it here,
          // and take then leaves it to the term alone.
          t_coef_owned y(polplein_tosparse(x));
          terme* t = terme_allocate(y.get(), d);
          y.take();
          *tail = t;
          tail = &t->next;
          p.setdegreemax(d);
        }
      } catch (...) {
        // memory refused (error 436): the terms made so far go
        annulcoef(&r);
        throw;
      }
      if (!p.getrootterm()) zlk_iceerror(1019, "PLEINTOCREU_AN", "Plein nul ds PLEINTOCREU_AN ");
      p.settotalterm(s.totalterm);
      return polynome_supzero(r, 0);
    }
    default: return coef_rec(c).pleintocreu(c);
  }
}

// With keep, *c must end up independent of the source. A new dense value already is; an unchanged
// one has to be copied.
void creutoplein(coef* c, int keep) {
  if (zlk_iszero(*c)) return;
  coef r = polplein_todense(*c);
  // Equal flag and bytes mean the same value came back, as for the double 2.5; dropping c would
  // then release what r holds.
  if (r.flag == c->flag && memcmp(r.data, c->data, sizeof r.data) == 0) {
    // nothing changed: the value is its own dense form
    if (keep) *c = copycoef(*c);
    return;
  }
  dropcoef(c, keep);
  *c = r;
}


void pleintocreu(coef* c, int keep) {
  if (zlk_iszero(*c)) return;
  coef r = polplein_tosparse(*c);
  if (r.flag == c->flag && memcmp(r.data, c->data, sizeof r.data) == 0) {
    if (keep) *c = copycoef(*c);
    return;
  }
  // both forms nest the variables alike, so the order needs no rebuild
  dropcoef(c, keep);
  *c = r;
}

int polplein_cmpvar(const t_cctx* ctx, const t_variable* a, const t_variable* b) {
  if (a == b) return 0;
  if (!ctx) ctx = t_cctx::getLocalCctx();
  return ctx->compareOrder(a->getcctxindex(), b->getcctxindex());
}

// A nonzero stored total is returned without looking at the cells, so code that changes them must
// keep it current or set it to 0. Number cells 3, 0, 5 with total 0 count as 2.
uint64_t polplein_leafcount(const coef& c) {
  if (c.flag == BH_POLY) {
    const polynome& s = coef2poly(c);
    if (s.gettotalterm()) return s.gettotalterm();
    uint64_t n = 0;
    for (const terme* t = s.getrootterm(); t; t = t->next) n += polplein_leafcount(t->c);
    return n;
  }
  if (c.flag != BH_POLP) return zlk_iszero(c) ? 0 : 1;
  const polplein& p = coef2polp(c);
  if (p.totalterm) return p.totalterm;
  uint64_t n = 0;
  for (int i = 0, k = p.getlen(); i < k; ++i) n += polplein_leafcount(p.cells[i]);
  return n;
}

// Finds or makes the dense level in v inside *dest, covering lo..hi, and returns its cell. With x
// ranked before y, a polynomial in x over 1..2 asked for y over 0..3 is widened to 0..2, and its
// degree-0 cell becomes the y level. A null return may come after outer levels were already
// widened with zeros.
coef* fmacc_polpinsert(t_cctx* ctx, coef* dest, int lo, int hi, t_variable* v) {
  coef* cur = dest;
  for (;;) {
    if (zlk_iszero(*cur)) {
      polplein_allocate(cur, lo, hi, v);
      return cur;
    }
    if (cur->flag == BH_POLP) {
      polplein& p = coef2polp(*cur);
      // When o > 0, v is the outer variable: control leaves this block and the whole polynomial is
      // wrapped below.
      const int o = polplein_cmpvar(ctx, p.var, v);
      if (o == 0) {
        polplein_resize(p, lo, hi);
        return cur;
      }
      if (o < 0) {
        // Terms free of p.var belong in its degree-0 cell, so the span must contain 0. cur is
        // taken afterwards because resizing may move the array.
        polplein_resize(p, 0, 0);
        cur = p.getcoef(0);
        continue;
      }
    } else if (coef_rec(*cur).idflag != IDF_CONSTANTE) {
      return nullptr;  // blocks, fractions and sparse levels add a separate product
    }
    // a value independent of v becomes the degree-0 cell of a polynomial in v
    coef old = *cur;
    // The span is stretched to hold degree 0: 2..5 becomes 0..5, and -3..-1 becomes -3..0. old was
    // saved first because this call overwrites *cur.
    polplein_allocate(cur, lo < 0 ? lo : 0, hi > 0 ? hi : 0, v);
    *coef2polp(*cur).getcoef(0) = old;
    return cur;
  }
}
