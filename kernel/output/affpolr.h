// Factorized printer of one-variable polynomials (recursive series
// polynomials and numeric polynomials): the terms in ascending degree, each
// coefficient through its own factorized printer followed by the variable and
// its degree; a multi-term factor of a product is bracketed. Applied through
// the recursive kinds, this is the factorized display of a whole series.
#pragma once
#include <type_traits>
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "numbers/text/text.h"
#include "output/affdist.h"
#include "output/affiche.h"
#include "output/affmod.h"

namespace affpolr_detail {

// A coefficient through its printer: the kind's entry for a cell, the typed
// printers for numbers.
inline int print(t_cctx* cctx, FILE* f, const coef& c, bool printone, bool first, bool inproduct, int layout,
                 bool& nw) {
  return coef_rec(c).aff_fact_coef(cctx, f, &c, printone, first, inproduct, layout, nw);
}
inline int print(t_cctx* cctx, FILE* f, const double& x, bool printone, bool first, bool inproduct, int layout,
                 bool& nw) {
  return sortie_fact_reel_file<double>(cctx, f, x, printone, first, inproduct, layout, nw);
}
inline int print(t_cctx* cctx, FILE* f, const complexe& z, bool printone, bool first, bool inproduct, int layout,
                 bool& nw) {
  return sortie_fact_cplx_machine<complexe>(cctx, f, z, printone, first, inproduct, layout, nw);
}
template <class T, class = std::enable_if_t<std::is_unsigned_v<T>>>
int print(t_cctx* cctx, FILE* f, const T& r, bool printone, bool first, bool inproduct, int layout, bool& nw) {
  return sortie_fact_reel_file<T>(cctx, f, r, printone, first, inproduct, layout, nw);
}

}  // namespace affpolr_detail

// The container gives getvar(), getlen() (dense: cells from the lowest to the
// highest stored degree; sparse: terms) and getiter() as for the distributed
// walk. The caller's printone is not used: units are left out exactly on the
// terms of non-zero degree.
template <class T>
int polr_aff_fact(t_cctx* cctx, FILE* f, const T& p, bool printone, bool first, bool inproduct, int layout,
                  bool& numberwritten) {
  using affpolr_detail::print;
  t_render* R = affnum_getrender(cctx, f);
  const bool bracket = p.getlen() > 1 && inproduct;
  if (bracket) {
    if (!first) R->Vespacesigne_plus();
    R->Vmathparenthese_begin();
    first = true;
  }
  const char* name = affvar_displayname(p.getvar());
  for (auto it = p.getiter(); it.end(); it.next()) {
    const auto& c = *it.getcoef();
    if (zlk_iszero(c)) continue;
    const int d = it.getdegree();
    bool nw = false;
    print(cctx, f, c, d == 0, first, d != 0, layout, nw);
    if (d != 0) {
      if (nw) R->Vsigne_mul();
      R->Vvar1n(name, d);
    }
    first = false;
  }
  if (bracket) R->Vmathparenthese_end();
  numberwritten = true;
  return 0;
}

// A view of a sparse container (a list of terms from getrootterm(), each with
// next, getcoef() and getdegree()) with the walk interface.
template <class P>
struct t_affpolrs {
  const P& p;
  struct iter {
    decltype(p.getrootterm()) t;
    bool end() const { return t != nullptr; }
    void next() { t = t->next; }
    auto getcoef() const { return t->getcoef(); }
    int getdegree() const { return t->getdegree(); }
  };
  auto getvar() const { return p.getvar(); }
  int getlen() const { return p.getlen(); }
  iter getiter() const { return iter{p.getrootterm()}; }
};

// Cell entries of the polynomial kinds: the factorized printer and the
// distributed walk. affpolr_view(const P&) gives the walk interface of P.
template <class P>
int polrcoef_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                           int layout, bool& numberwritten) {
  return polr_aff_fact(cctx, f, affpolr_view(coef2type<P>(*c)), printone, first, inproduct, layout, numberwritten);
}
template <class P>
int polr_sortie_dist_coef(t_cctx* cctx, FILE* f, const coef* c, list_sortie* head, list_sortie* tail, int first) {
  return sortie_dist_polr(cctx, f, affpolr_view(coef2type<P>(*c)), head, tail, first);
}

struct polynome;
extern template int polrcoef_aff_fact_coef<polynome>(t_cctx*, FILE*, const coef*, bool, bool, bool, int, bool&);
extern template int polr_sortie_dist_coef<polynome>(t_cctx*, FILE*, const coef*, list_sortie*, list_sortie*, int);
