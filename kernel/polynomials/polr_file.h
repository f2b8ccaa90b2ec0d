// Numeric polynomials in series files. Binary: behind the stored cell, a
// dense polynomial writes every number from its lowest to its highest degree,
// a sparse one its node count and then (degree, number) per node; each number
// in its kind's own encoding (plain values as their bytes). The reader has
// checked the cell's variable number; it checks the range and the count
// against the bytes the file still holds, the degrees' order, and gives the
// normal form back. Formatted: one term line per non-zero number.
#pragma once
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/files/files.h"

// ---- plain numbers: their bytes ----
template <class T>
concept polr_plainfile = std::is_same_v<T, double> || std::is_same_v<T, complexe> || std::is_same_v<T, zquad> ||
                         std::is_same_v<T, t_dbiasinterval>;
template <class T>
  requires polr_plainfile<T>
inline bool save(const T& x, FILE* f) {
  return fwrite(&x, sizeof(T), 1, f) == 1;
}
template <class T>
  requires polr_plainfile<T>
inline bool load(T& x, FILE* f) {
  return fread(&x, sizeof(T), 1, f) == 1;
}

namespace polr_file_detail {
// The fewest bytes one number of T takes in a file.
template <class T>
constexpr long long minbytes() {
  if constexpr (std::is_same_v<T, __mpz_struct[1]>) return 4;
  else if constexpr (std::is_same_v<T, __mpq_struct[1]> || std::is_same_v<T, t_zintmp>) return 8;
  else if constexpr (std::is_same_v<T, t_zratmp>) return 16;
  else if constexpr (std::is_same_v<T, __mpfr_struct[1]>) return 2;
  else if constexpr (std::is_same_v<T, __mpc_struct[1]>) return 4;
  else return (long long)sizeof(T);
}
// Whether count numbers (each after extra bytes) may still be in f.
template <class T>
bool fits(FILE* f, long long count, long long extra) {
  const long long left = zlk_file_remaining(f);
  if (count < 0) return false;
  if (left < 0) return count <= (1 << 24);
  return count * (minbytes<T>() + extra) <= left;
}
}  // namespace polr_file_detail

template <class P>
bool polrdimm_save(const P& p, FILE* f) {
  for (auto it = p.getiter(); it.end(); it.next())
    if (!save(*it.getcoef(), f)) return false;
  return true;
}
// p holds the cell as read: its variable and range; nothing else is valid.
template <class P>
bool polrdimm_load(P& p, FILE* f) {
  t_variable* v = p.getvar();
  const int lo = p.getdegreemin(), hi = p.getdegreemax();
  p.setempty();
  if (hi < lo || !polr_file_detail::fits<typename P::elem_t>(f, (long long)hi - lo + 1, 0)) return false;
  p.init_setNaN(v, lo, hi);
  for (auto it = p.getiter(); it.end(); it.next())
    if (!load(*it.getcoef(), f)) {
      clear(p);
      return false;
    }
  return true;
}
template <class P>
bool polrsimm_save(const P& p, FILE* f) {
  const int32_t n = p.getlen();
  if (fwrite(&n, sizeof n, 1, f) != 1) return false;
  for (auto it = p.getiter(); it.end(); it.next()) {
    const int32_t d = it.getdegree();
    if (fwrite(&d, sizeof d, 1, f) != 1 || !save(*it.getcoef(), f)) return false;
  }
  return true;
}
template <class P>
bool polrsimm_load(P& p, FILE* f) {
  t_variable* v = p.getvar();
  p.setempty();
  int32_t n;
  if (fread(&n, sizeof n, 1, f) != 1 || n < 1 || !polr_file_detail::fits<typename P::elem_t>(f, n, 4)) return false;
  p.init_set(v, 0, (uint32_t)n);
  typename P::node_t* last = nullptr;
  for (int32_t k = 0; k < n; ++k) {
    int32_t d;
    if (fread(&d, sizeof d, 1, f) != 1 || (last && d <= last->deg)) {
      clear(p);
      return false;
    }
    last = p.insertnext(d, last);
    polr_allocate(last->c);
    p.setdegreemax(d);
    if (!load(last->c, f)) {
      clear(p);
      return false;
    }
  }
  return true;
}

// The save and load entries; a polynomial read back is trimmed and
// normalised (a damaged file may hold zero ends or a lone constant).
template <class P>
int polrimm_save_coef(coef const* c, FILE* f) {
  const P& p = coef2type<P>(*c);
  if constexpr (polr_isdense<P>) return polrdimm_save(p, f);
  else return polrsimm_save(p, f);
}
template <class P>
int polrimm_load_coef(coef* c, FILE* f) {
  P& p = coef2type<P>(*c);
  bool ok;
  if constexpr (polr_isdense<P>) ok = polrdimm_load(p, f);
  else ok = polrsimm_load(p, f);
  if (!ok) {
    coef_setzero(*c);
    return 0;
  }
  P q;
  move(q, p);
  q.remove0();
  *c = move2coef(q);
  return 1;
}

// Term lines: column idx is the degree, the number written by its kind's
// cell writer with the later columns.
template <class P>
int polr_saveF_coef(const coef* c, FILE* f, int first, int n, int* exps) {
  const P& p = coef2type<P>(*c);
  const int idx = p.getvar()->getrelativeindex();
  for (int i = first; i < idx; ++i) exps[i] = 0;
  for (auto it = p.getiter(); it.end(); it.next()) {
    if (zlk_iszero(*it.getcoef())) continue;
    exps[idx] = it.getdegree();
    coef x = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(*it.getcoef()), true);
    const bool ok = serie_fileops().saveFcoef(x, f, idx + 1, n, exps);
    annulcoef(&x);
    if (!ok) return 0;
  }
  return 1;
}

template <class P>
inline void zlk_polr_vtable_init_file(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.save = &polrimm_save_coef<P>;
  r.load = &polrimm_load_coef<P>;
  r.saveF = &polr_saveF_coef<P>;
}
