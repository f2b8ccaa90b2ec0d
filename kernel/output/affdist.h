// Distributed display of one-variable containers and of numbers held outside a
// coefficient cell (the leaves of the numeric polynomials).
#pragma once
#include <type_traits>
#include "output/affiche.h"
#include "numbers/text/text.h"
#include "runtime/renderers/renderers.h"
#include "numbers/common/common.h"

class t_cctx;
int affdist_getstyle(t_cctx* cctx);


namespace affdist_detail {

// The leaf algorithm around a typed factorized printer. `column` chooses the
// table layout: the coefficient leaves test the column styles, the numeric
// polynomial leaves the tabular styles only.
template <class PRINT>
int leaf(t_cctx* cctx, FILE* f, list_sortie* head, int first, bool numericpoly, PRINT print) {
  t_render* R = affnum_getrender(cctx, f);
  const int s = affdist_getstyle(cctx);
  int n = 0;
  if (s == eaffdist_semidistrows && first == 0) {
    n += R->Vtabular_line_end();
    n += R->Vtabular_line_begin(t_render::ealign_left);
    n += R->Vespacesigne_phantom();
  }
  if (affdist_istabular(s)) n += R->Vtabular_line_begin(t_render::ealign_left);
  const bool cells = numericpoly ? affdist_istabular(s) : affdist_iscolumn(s);
  const bool printone = head == nullptr || (cells && R->getkind() == 0);
  bool numberwritten = false;
  n += print(printone, first != 0, head != nullptr, affdist_iscolumn(s) ? afflayout_columns : afflayout_compact, numberwritten);
  if (cells) {
    n += R->Vtabular_col_end();
    n += R->Vtabular_col_begin(t_render::ealign_left);
  }
  n += affmonome_list_sortie(cctx, f, head, numberwritten);
  if (affdist_istabular(s)) R->Vtabular_line_end();
  return n;
}

}  // namespace affdist_detail

template <class T>
int sortie_dist_coefnum_reel(t_cctx* cctx, FILE* f, const T& x, list_sortie* head, list_sortie* tail, int first) {
  return affdist_detail::leaf(cctx, f, head, first, true, [&](bool p1, bool fi, bool ip, int lay, bool& nw) {
    return sortie_fact_reel_file<T>(cctx, f, x, p1, fi, ip, lay, nw);
  });
}

template <class C, class P = typename t_affcplx_ops<C>::part>
int sortie_dist_coefnum_cplx(t_cctx* cctx, FILE* f, const C& x, list_sortie* head, list_sortie* tail, int first) {
  return affdist_detail::leaf(cctx, f, head, first, true, [&](bool p1, bool fi, bool ip, int lay, bool& nw) {
    // a complex double as its cell prints it
    if constexpr (std::is_same_v<C, complexe>) return sortie_fact_cplx_machine<C, P>(cctx, f, x, p1, fi, ip, lay, nw);
    else return sortie_fact_cplx_file<C, P>(cctx, f, x, p1, fi, ip, lay, nw);
  });
}

// Term walk of a one-variable container in ascending degree: a term of degree
// d > 0 appends (variable, d) to the pending powers while its coefficient is
// printed; zero coefficients are skipped. The container gives getvar() and
// getiter(); the iterator end() (true while inside), getcoef(), getdegree()
// and next().
template <class T>
int sortie_dist_polr(t_cctx* cctx, FILE* f, const T& p, list_sortie* head, list_sortie* tail, int first) {
  list_sortie cell{p.getvar(), nullptr, 0};
  int n = 0;
  for (auto it = p.getiter(); it.end(); it.next()) {
    const auto& c = *it.getcoef();
    if (zlk_iszero(c)) continue;
    const int d = it.getdegree();
    if (d == 0) {
      n += sortie_dist(cctx, f, c, head, tail, first);
    } else {
      cell.exponent = d;
      cell.next = nullptr;
      if (tail) {
        tail->next = &cell;
        n += sortie_dist(cctx, f, c, head, &cell, first);
        tail->next = nullptr;
      } else {
        n += sortie_dist(cctx, f, c, &cell, &cell, first);
      }
    }
    first = 0;
  }
  return n;
}
