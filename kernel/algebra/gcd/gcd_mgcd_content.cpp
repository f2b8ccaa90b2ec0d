// Content, primitive part, coefficients and leading coefficients of POLPFF
// values with respect to a list of variables W, the coefficients being
// polynomials in one more variable v.
#include <utility>
#include "algebra/gcd/gcd_mgcd.h"
#include "algebra/polintmod/polintmod_univ.h"
#include "coef/coefvtable.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

namespace {

bool is_numbercoef(const coef& c) { return coef_idflag(c) == IDF_CONSTANTE; }

// The content of the leaves (the sub-polynomials in v whose coefficients are
// all numbers) as they are met: the first leaf unchanged, then the gcd with
// each further one; more is false once the content is a constant.
template <class M>
struct t_leafcontent {
  const M& modp;
  int kind;
  t_upolymodp_of<M> U;
  bool set = false;
  void operator()(const coef& c, bool& more) {
    if (is_numbercoef(c)) {
      more = false;
      return;
    }
    t_upolymodp_of<M> f;
    polintmod_to_upoldintmod<M>(f, c, modp);
    if (!set) {
      U.swap(f);
      set = true;
      more = U.getdegree() > 0;
      return;
    }
    U = U.gcd(f);
    more = U.getdegree() > 0;
  }
};

bool dense_leaf(const polplein& p) {
  for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax()))
    if (!zlk_iszero(*p.getcoef(d)) && !is_numbercoef(*p.getcoef(d))) return false;
  return true;
}
bool sparse_leaf(const polynome& p) {
  for (const terme* t = p.getrootterm(); t; t = t->next)
    if (!zlk_iszero(t->c) && !is_numbercoef(t->c)) return false;
  return true;
}

// Walks the polynomial c of the browsed kind down to its leaves in v; false
// when c is not of that shape (v not innermost, or kinds mixed).
template <class F>
bool polrgen_browse_leaf(const coef& c, t_variable* v, bool& more, F& f);

template <class F>
bool browse_cell(const coef& cell, t_variable* v, bool& more, F& f) {
  if (zlk_iszero(cell)) return true;
  if (cell.flag == f.kind) return polrgen_browse_leaf(cell, v, more, f);
  if (is_numbercoef(cell)) {
    f(cell, more);
    return true;
  }
  return false;
}

template <class F>
bool polrgen_browse_leaf(const coef& c, t_variable* v, bool& more, F& f) {
  if (c.flag == BH_POLP) {
    const polplein& p = coef2type<polplein>(c);
    if (p.getvar() == v) {
      if (!dense_leaf(p)) return false;
      f(c, more);
      return true;
    }
    for (int d = p.getdegreemin(); d <= p.getdegreemax() && more; ++d)
      if (!browse_cell(*p.getcoef(d), v, more, f)) return false;
    return true;
  }
  const polynome& p = coef2type<polynome>(c);
  if (p.getvar() == v) {
    if (!sparse_leaf(p)) return false;
    f(c, more);
    return true;
  }
  for (const terme* t = p.getrootterm(); t && more; t = t->next)
    if (!browse_cell(t->c, v, more, f)) return false;
  return true;
}

// The total degree of the lexicographic leading term of c.
int leading_totaldegree(const coef& c) {
  if (c.flag == BH_POLP) {
    const polplein& p = coef2type<polplein>(c);
    int d = p.getdegreemax();
    while (d > p.getdegreemin() && zlk_iszero(*p.getcoef(d))) --d;
    return d + leading_totaldegree(*p.getcoef(d));
  }
  if (c.flag == BH_POLY) {
    const terme* t = coef2type<polynome>(c).gettermedegreemax();
    return t ? t->deg + leading_totaldegree(t->c) : 0;
  }
  return 0;
}

}  // namespace

template <class M>
t_idpolintmod<M> UGCD_tab(const std::vector<t_idpolintmod<M> >& tab) {
  // the gcd of no polynomial: callers pass a polynomial's coefficients, so
  // this is a fault of the caller, reported, and there is no value
  if (tab.empty()) {
    zlk_runerror(473, "UGCD_tab");
    return t_idpolintmod<M>();
  }
  t_idpolintmod<M> r = tab[0];
  for (size_t i = 1; i < tab.size() && !r.one_p(); ++i) r = gcd(r, tab[i]);
  return r;
}

template <class M>
void coef_tabexp(const t_idpolintmod<M>& A, std::vector<t_idpolintmod<M> >& C,
                 std::vector<std::vector<int32_t> >& exps, const t_mgcd_vars& W) {
  C.clear();
  exps.assign(W.size(), {});
  couple* chain = nullptr;
  for (size_t j = W.size(); j-- > 0;) {
    couple* l = cree_couple_adr(W[j], nullptr, nullptr, nullptr, nullptr);
    l->next = chain;
    chain = l;
  }
  t_idcommon *tc = nullptr, *te = nullptr;
  // the walk copies the value itself: A stays as it is
  const bool ok = const_cast<t_idcoef*>(A.getid_const())->Vcoef_tabexp(t_cctx::getLocalCctx(), chain, tc, te);
  efface_liste_t_couple(chain);
  if (ok && tc && te) {
    t_tableau* ac = static_cast<t_tableau*>(tc);
    const t_tableau* ae = static_cast<const t_tableau*>(te);
    for (int32_t i = 0; i < ac->getSize(); ++i)
      C.push_back(t_idpolintmod<M>(static_cast<t_idcoef*>(ac->getid(i)->Vcopy()), A.getmodp()));
    for (int32_t j = 0; j < ae->getSize() && j < (int32_t)W.size(); ++j) {
      const t_vecnum* e = static_cast<const t_vecnum*>(ae->getid(j));
      exps[j].resize(C.size());
      for (size_t i = 0; i < C.size(); ++i) {
        int64_t p = 0;
        e->Vgetindex((uint64_t)i, p);
        exps[j][i] = (int32_t)p;
      }
    }
  }
  if (tc) tc->Vdelete();
  if (te) te->Vdelete();
}

template <class M>
t_idpolintmod<M> coef_leading(const t_idpolintmod<M>& A, const t_mgcd_vars& W) {
  return A.coef_leading(W.data(), W.size());
}

template <class M>
int coef_leading_totaldegree(const t_idpolintmod<M>& a) {
  return a.getid_const() ? leading_totaldegree(a.getid_const()->getcoef()) : 0;
}

template <class M>
void primitive_cont_over_poly(const t_idpolintmod<M>& A, t_idpolintmod<M>& prim, t_idpolintmod<M>& cont,
                              const t_mgcd_vars& W, t_variable* v) {
  const coef& c = A.getid_const()->getcoef();
  if (c.flag == BH_POLP || c.flag == BH_POLY) {
    t_leafcontent<M> f{A.getmodp(), c.flag, {}};
    bool more = true;
    if (polrgen_browse_leaf(c, v, more, f)) {
      if (more && f.set) {
        cont = upoldintmod_to_idpolintmod<M>(f.U, v, c.flag);
        t_idpolintmod<M> r;
        div_euclid(A, cont, prim, r);
      } else {
        cont = t_idpolintmod<M>(1, A.getmodp());
        prim = A;
      }
      return;
    }
  }
  std::vector<t_idpolintmod<M> > C;
  std::vector<std::vector<int32_t> > exps;
  coef_tabexp(A, C, exps, W);
  cont = UGCD_tab(C);
  if (cont.zero_p()) {
    prim = t_idpolintmod<M>(0, A.getmodp());
    return;
  }
  if (cont.one_p()) {
    prim = A;
    return;
  }
  t_idpolintmod<M> r;
  div_euclid(A, cont, prim, r);
  if (!r.zero_p()) {
    // the content divides every coefficient: a remainder is a fault of this
    // routine, reported; the statement fails and the session goes on
    zlk_runerror(473, "primitive_cont_over_poly");
    prim = A;
  }
}

#define ZLK_MGCD_CONTENT(M)                                                                                       \
  template void primitive_cont_over_poly(const t_idpolintmod<M>&, t_idpolintmod<M>&, t_idpolintmod<M>&,         \
                                         const t_mgcd_vars&, t_variable*);                                      \
  template t_idpolintmod<M> UGCD_tab(const std::vector<t_idpolintmod<M> >&);                                    \
  template void coef_tabexp(const t_idpolintmod<M>&, std::vector<t_idpolintmod<M> >&,                          \
                            std::vector<std::vector<int32_t> >&, const t_mgcd_vars&);                           \
  template t_idpolintmod<M> coef_leading(const t_idpolintmod<M>&, const t_mgcd_vars&);                          \
  template int coef_leading_totaldegree(const t_idpolintmod<M>&);
ZLK_MGCD_CONTENT(t_modscalar1<unsigned char>)
ZLK_MGCD_CONTENT(t_modscalar1<unsigned short>)
ZLK_MGCD_CONTENT(t_modscalar1<unsigned int>)
#undef ZLK_MGCD_CONTENT
