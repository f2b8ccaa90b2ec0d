// Univariate algorithms on POLPFF values and the conversions between the held
// polynomials and dense polynomials mod p.
#include "algebra/polintmod/polintmod_univ.h"
#include <list>
#include "coef/intmodcoef.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "numeric/arrays/arrays.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"

namespace {
// Fetched afresh at each call, so every operation below uses whatever context is current on the
// thread at that moment. Nothing here switches to the modular scope of the prime, so the caller
// must have it in place first.
t_cctx* univctx() { return t_cctx::getLocalCctx(); }

// A result of the identifier operations as a value of a's record; the
// temporary itself is kept as the held value.
template <class M>
t_idpolintmod<M> wrap(t_idcommon* r, const M& modp) {
  // The cast is unchecked, so r must be a series or a constant. The new value holds r itself, not
  // a copy: the caller must not delete r afterwards.
  return t_idpolintmod<M>(static_cast<t_idcoef*>(r), modp);
}
}  // namespace

// Copies a polynomial into an array of residues indexed by degree. False means that there is no
// such image, which includes a bare number, and then f keeps its former contents, because the copy
// is built in g and swapped in at the end.
template <class M>
bool polintmod_to_upoldintmod(t_upolymodp_of<M>& f, const coef& c, const M& modp) {
  typedef typename M::t_integer T;
  // a negative power has no place in the dense image
  if (c.flag == BH_POLP) {
    const polplein& p = coef2type<polplein>(c);
    // The size is checked from degree 0, not from the lowest power, because the dense image starts
    // at 0: x^1000000 alone would need 1000001 cells.
    if (p.getdegreemin() < 0 || !zlk_densespan_fits(0, p.getdegreemax(), sizeof(T))) return false;
    t_upolymodp_of<M> g(p.getdegreemax(), modp);
    // The source has cells from its lowest to its highest power and no others. For 3x^2 + x^4 the
    // loop reads degrees 2, 3 and 4, and never asks for cells 0 and 1, which p does not have.
    for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax())) {
      T r;
      t_intmodcoef<T>::coef2data(r, *p.getcoef(d));
      g.set(d, r);
    }
    f.swap(g);
    return true;
  }
  if (c.flag == BH_POLY) {
    const polynome& p = coef2type<polynome>(c);
    // the terms go up from the lowest power
    if (p.getrootterm() && p.getrootterm()->deg < 0) return false;
    // the dense image holds every degree up to the highest: a far power is refused
    if (!zlk_densespan_fits(0, p.getsafedegreemax(), sizeof(T))) return false;
    t_upolymodp_of<M> g(p.getsafedegreemax(), modp);
    for (const terme* t = p.getrootterm(); t; t = t->next) {
      T r;
      t_intmodcoef<T>::coef2data(r, t->c);
      g.set(t->deg, r);
    }
    f.swap(g);
    return true;
  }
  return false;
}

template <class M>
bool idpolintmod_to_upoldintmod(t_upolymodp_of<M>& f, const t_idpolintmod<M>& a) {
  // The null test comes first, so an empty value gives false and is not dereferenced.
  return a.getid_const() && polintmod_to_upoldintmod<M>(f, a.getid_const()->getcoef(), a.getmodp());
}

// Builds a polynomial in v in the representation named by kind. For 2 + 5x^3, BH_POLP gets cells
// for degrees 0 to 3 with two of them assigned, while BH_POLY gets two linked terms, a highest
// degree of 3 and a term count of 2.
template <class T>
coef upoldintmod_to_polintmod(const simodp::t_upolymodp<T>& f, t_variable* v, int kind) {
  const int n = f.getdegree();
  coef c = coef_zero();
  if (kind == BH_POLP) {
    polplein_allocate(&c, 0, n, v);
    polplein& p = coef2polp(c);
    for (int i = 0; i <= n; ++i)
      if (f.cget(i)) *p.getcoef(i) = t_intmodcoef<T>::copy2coef(f.cget(i));
    return c;
  }
  if (kind == BH_POLY) {
    polynome_set(c, v);
    polynome& p = coef2poly(c);
    terme* last = nullptr;
    uint32_t count = 0;
    for (int i = 0; i <= n; ++i) {
      if (!f.cget(i)) continue;
      // Each term is inserted after the previous one, with null for the first. As i rises, the
      // list ends up sorted by increasing power, the order on which polintmod_to_upoldintmod
      // relies when it tests the root term alone for a negative power.
      last = p.insertnext(i, last);
      last->c = t_intmodcoef<T>::copy2coef(f.cget(i));
      ++count;
    }
    p.setdegreemax(n);
    p.settotalterm(count);
    return c;
  }
  // a representation this conversion does not build: the operation fails
  zlk_runerror(473, "upoldintmod_to_idpolintmod");
  // The zero returned here is not a result. A caller tells it from a true zero by the error flag.
  return coef_zero();
}

template <class M>
t_idpolintmod<M> upoldintmod_to_idpolintmod(const t_upolymodp_of<M>& f, t_variable* v, int kind) {
  // A polynomial of degree 0 becomes a plain number, not a series in v, so later tests for
  // IDF_CONSTANTE recognise it. A negative degree stands for the zero polynomial, which has no
  // cell 0 to read.
  coef c = f.getdegree() <= 0 ? t_intmodcoef<typename M::t_integer>::copy2coef(f.getdegree() < 0 ? 0 : f.cget(0))
                              : upoldintmod_to_polintmod(f, v, kind);
  return t_idpolintmod<M>(zlk_idcoef_createid(c), f.getmodp());
}

template <class M>
bool gcd_univ(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g);

// Settles the gcd where no general algorithm is needed. False means undecided, not coprime: the
// caller has to take another route.
template <class M>
bool gcd_direct(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g) {
  if (!a.getid_const() || !b.getid_const()) return false;
  if (a.zero_p() || b.zero_p()) {
    // gcd(0, b) is b up to a constant factor, and making it monic picks one representative. This
    // case must precede the constant test below, which would otherwise answer 1 for a zero
    // operand.
    g = a.zero_p() ? b : a;
    g.set_monic();
    return true;
  }
  // A nonzero constant is invertible modulo a prime, so nothing but units divides both. Once this
  // test is passed, both held values can be cast to t_serie.
  if (a.getid_const()->getFlag() == IDF_CONSTANTE || b.getid_const()->getFlag() == IDF_CONSTANTE) {
    g = t_idpolintmod<M>(1, a.getmodp());
    return true;
  }
  // two non-constant polynomials each in one variable, not the same: no
  // common factor can be free of both
  const t_serie* sa = static_cast<const t_serie*>(a.getid_const());
  const t_serie* sb = static_cast<const t_serie*>(b.getid_const());
  if (sa->getcountvar() == 1 && sb->getcountvar() == 1 && sa->getfirstvar() != sb->getfirstvar()) {
    g = t_idpolintmod<M>(1, a.getmodp());
    return true;
  }
  return gcd_univ(a, b, g);
}

template <class M>
bool gcd_univ(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g) {
  // This check has to come before the cast of a's held value to t_serie further down, which is not
  // tested again.
  if (!a.binop_univ(b)) return false;
  t_upolymodp_of<M> fa, fb;
  if (!idpolintmod_to_upoldintmod(fa, a) || !idpolintmod_to_upoldintmod(fb, b)) return false;
  t_upolymodp_of<M> d = fa.gcd(fb);
  // Coprime operands can leave some other nonzero constant as the gcd. Setting it to 1 gives the
  // same answer as gcd_direct does for a constant operand.
  if (d.getdegree() <= 0) d.set_one();
  const t_serie* s = static_cast<const t_serie*>(a.getid_const());
  // The result takes the representation of a, even if b is held in another one.
  g = upoldintmod_to_idpolintmod<M>(d, s->getfirstvar(), s->getcoef().flag);
  return true;
}

template <class M>
t_idpolintmod<M> gcd(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b) {
  t_idpolintmod<M> g;
  // A false return without an error means that the dense route does not apply, and the general gcd
  // below takes over. After an error there is no second attempt.
  if (gcd_univ(a, b, g) || zlk_errorflag()) return g;
  // The zeros mark the operands as not temporary, so the const_cast does not let the call consume
  // them.
  t_idcommon* r = zlk_id_gcd(univctx(), const_cast<t_idpolintmod<M>*>(&a), 0, const_cast<t_idpolintmod<M>*>(&b), 0);
  t_idpolintmod<M> out;
  // The value is copied out because r is deleted next. A result of another type is dropped and the
  // caller receives an empty value.
  if (t_idpolintmod<M>::issametype(r)) out = *t_idpolintmod<M>::cast(r);
  if (r) r->Vdelete();
  return out;
}

// Finds g with s*a + t*b = g. Modulo 7, for a = x and b = x + 1, the cofactors 6 and 1 give 6x + x
// + 1 = 1.
template <class M>
bool gcdext_univ(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g, t_idpolintmod<M>& s,
                 t_idpolintmod<M>& t) {
  if (!a.binop_univ(b)) return false;
  t_upolymodp_of<M> fa, fb;
  if (!idpolintmod_to_upoldintmod(fa, a) || !idpolintmod_to_upoldintmod(fb, b)) return false;
  // zero cells at the top of a dense form carry no degree
  fa.update_degreemax();
  fb.update_degreemax();
  t_upolymodp_of<M> d, u, v;
  fa.gcdext(fb, d, u, v);
  const t_serie* sa = static_cast<const t_serie*>(a.getid_const());
  // The variable and the kind are read before g is assigned: if g is the same object as a, that
  // assignment replaces the value sa points to.
  t_variable* x = sa->getfirstvar();
  const int kind = sa->getcoef().flag;
  // A constant d is not replaced by 1 as in gcd_univ, since changing d without scaling u and v
  // would break the identity between them.
  g = upoldintmod_to_idpolintmod<M>(d, x, kind);
  s = upoldintmod_to_idpolintmod<M>(u, x, kind);
  t = upoldintmod_to_idpolintmod<M>(v, x, kind);
  return true;
}

template <class M>
void gcdext(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g, t_idpolintmod<M>& s,
            t_idpolintmod<M>& t) {
  if (gcdext_univ(a, b, g, s, t) || zlk_errorflag()) return;
  t_idcommon *rg = nullptr, *rs = nullptr, *rt = nullptr;
  zlk_id_gcdext(univctx(), &a, &b, rg, rs, rt);
  // The outputs are written after the general operation has finished, so they may be the same
  // objects as a or b. One whose result is missing or of another type ends up empty.
  t_idpolintmod<M>* out[3] = {&g, &s, &t};
  t_idcommon* got[3] = {rg, rs, rt};
  for (int i = 0; i < 3; ++i) {
    *out[i] = t_idpolintmod<M>();
    if (t_idpolintmod<M>::issametype(got[i])) *out[i] = *t_idpolintmod<M>::cast(got[i]);
    if (got[i]) got[i]->Vdelete();
  }
}

// Divides with the truncation of the context suspended. Terms cut from the intermediate products
// would make a = q*b + r false, so hensel_step can work under a truncation and still divide
// exactly.
template <class M>
void div_euclid(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& q, t_idpolintmod<M>& r) {
  t_cctx* ctx = univctx();
  troncature* kept = ctx->getTronc();
  ctx->setTronc(nullptr);
  t_idcommon *rq = nullptr, *rr = nullptr;
  zlk_id_div_euclid(ctx, &a, &b, nullptr, rq, rr);
  q = t_idpolintmod<M>();
  r = t_idpolintmod<M>();
  if (t_idpolintmod<M>::issametype(rq)) q = *t_idpolintmod<M>::cast(rq);
  if (t_idpolintmod<M>::issametype(rr)) r = *t_idpolintmod<M>::cast(rr);
  if (rq) rq->Vdelete();
  if (rr) rr->Vdelete();
  // The truncation belongs to the caller and must be put back on every path; a return added above
  // this line would lose it.
  ctx->setTronc(kept);
}

template <class M>
t_idpolintmod<M> sqr(const t_idpolintmod<M>& a) {
  // An ordinary product, which follows the truncation of the context, unlike the division above.
  return a * a;
}

template <class M>
bool factor_univ(const t_idpolintmod<M>& a, std::vector<t_idpolintmod<M> >& factors, std::vector<int>& multiplicities) {
  factors.clear();
  multiplicities.clear();
  const t_idcoef* id = a.getid_const();
  // The restriction to one variable also keeps Vfactorize out of its two-variable branch, so
  // factorize_bivariate can use one-variable factorizations without coming back to itself.
  if (!id || id->getFlag() != IDF_SERIE || static_cast<const t_serie*>(id)->getcountvar() != 1) return false;
  // the value's own factorization, whose arrays are read back here
  t_idcommon *fa = nullptr, *mu = nullptr;
  a.Vfactorize(univctx(), fa, mu);
  t_tableau* tf = fa && fa->getFlag() == IDF_TABLEAU ? static_cast<t_tableau*>(fa) : nullptr;
  const t_tableau* tm = mu && mu->getFlag() == IDF_TABLEAU ? static_cast<const t_tableau*>(mu) : nullptr;
  // The two arrays are read in step, element i of one with element i of the other, so differing
  // sizes count as failure.
  bool ok = tf && tm && tf->getSize() == tm->getSize();
  for (int32_t i = 0; ok && i < tf->getSize(); ++i) {
    t_idcommon* f = tf->getid(i);
    const t_idcommon* e = tm->getid(i);
    ok = t_idpolintmod<M>::issametype(f) && e && e->Visinteger();
    if (!ok) break;
    factors.push_back(*t_idpolintmod<M>::cast(f));
    multiplicities.push_back(e->Vgetinteger());
  }
  if (fa) fa->Vdelete();
  if (mu) mu->Vdelete();
  if (!ok) {
    // The loop may have stopped halfway with some factors already stored. Clearing both lists
    // means that a false return never delivers a partial factorization.
    factors.clear();
    multiplicities.clear();
  }
  return ok;
}

template <class M>
t_idpolintmod<M> deriv(const t_idpolintmod<M>& a, t_variable* v) {
  t_idcoef* id = const_cast<t_idcoef*>(a.getid_const());
  // The last argument 0 says that the held value is not temporary, so a keeps it in spite of the
  // const_cast. The value a must not be empty, as id is used untested.
  return wrap(id->Vderiv(univctx(), v, 0), a.getmodp());
}

template <class M>
t_idpolintmod<M> subst(const t_idpolintmod<M>& a, t_variable* v, const t_idpolintmod<M>& b) {
  t_idcoef* id = const_cast<t_idcoef*>(a.getid_const());
  // Goes straight to the held value, without the compatibility test and the change of scope of the
  // member Vsubst. The caller must ensure that a and b share a prime, that it is the current one,
  // and that neither is empty.
  return wrap(id->Vsubst(univctx(), v, b.getid_const()), a.getmodp());
}

template <class M>
int puismax(const t_idpolintmod<M>& a, t_variable* v) {
  // read from the series itself: a power made a number here would be a residue
  const t_idcoef* id = a.getid_const();
  // A constant has degree 0 here, and so has zero: the caller must test for zero separately where
  // that matters.
  if (id->getFlag() != IDF_SERIE) return 0;
  // For x^7 modulo 5 this gives 7, where a degree passed through a residue would come out as 2.
  return static_cast<const t_serie*>(id)->puismax(univctx(), v);
}

template <class M>
t_idpolintmod<M> coef_ext(const t_idpolintmod<M>& a, t_variable* v, int n) {
  return a.coef_ext(v, n);
}

template <class M>
t_idpolintmod<M> coef_num(const t_idpolintmod<M>& a, t_variable* v, typename M::t_integer n) {
  // A list of one pair, v with the number n. Evaluating x^2 + 1 at x = 3 modulo 7 gives 10, that
  // is 3.
  list_varcoef* l = cree_varcoef(v, t_intmodcoef<typename M::t_integer>::copy2coef(n));
  // the held value's evaluation takes the list over
  return a.coef_num(univctx(), l);
}

// Fills C and Mo in parallel, so that C[i] and Mo[i] come from the same position of the two arrays
// obtained from the held value. Both stay empty if the extraction fails.
template <class M>
void coef_tab(const t_idpolintmod<M>& a, std::vector<t_idpolintmod<M> >& C, std::vector<t_idpolintmod<M> >& Mo,
              t_variable* v) {
  C.clear();
  Mo.clear();
  couple* l = cree_couple_adr(v, nullptr, nullptr, nullptr, nullptr);
  t_idcommon *tc = nullptr, *tm = nullptr;
  t_idcoef* id = const_cast<t_idcoef*>(a.getid_const());
  const bool ok = id->Vcoef_tab(univctx(), l, tc, tm);
  // This list stays ours after the call and is freed here, unlike the one in coef_num, which the
  // evaluation takes over.
  efface_liste_t_couple(l);
  if (ok && tc && tm) {
    const t_tableau* ac = static_cast<const t_tableau*>(tc);
    const t_tableau* am = static_cast<const t_tableau*>(tm);
    // The bound comes from the first array alone, so the pairing relies on both having the same
    // length.
    for (int32_t i = 0; i < ac->getSize(); ++i) {
      // Each element is copied because wrap keeps what it is given, while the arrays are deleted
      // below.
      C.push_back(wrap(ac->getid(i)->Vcopy(), a.getmodp()));
      Mo.push_back(wrap(am->getid(i)->Vcopy(), a.getmodp()));
    }
  }
  if (tc) tc->Vdelete();
  if (tm) tm->Vdelete();
}

// The template bodies are in this source file, so other sources can link only to the instances
// listed here. A new function that they are to call needs its line in this list.
#define ZLK_POLINTMOD_UNIV(M)                                                                                   \
  template t_idpolintmod<M> gcd(const t_idpolintmod<M>&, const t_idpolintmod<M>&);                             \
  template bool gcd_direct(const t_idpolintmod<M>&, const t_idpolintmod<M>&, t_idpolintmod<M>&);               \
  template bool gcd_univ(const t_idpolintmod<M>&, const t_idpolintmod<M>&, t_idpolintmod<M>&);                 \
  template bool gcdext_univ(const t_idpolintmod<M>&, const t_idpolintmod<M>&, t_idpolintmod<M>&,              \
                            t_idpolintmod<M>&, t_idpolintmod<M>&);                                             \
  template void gcdext(const t_idpolintmod<M>&, const t_idpolintmod<M>&, t_idpolintmod<M>&, t_idpolintmod<M>&,  \
                       t_idpolintmod<M>&);                                                                      \
  template void div_euclid(const t_idpolintmod<M>&, const t_idpolintmod<M>&, t_idpolintmod<M>&, t_idpolintmod<M>&); \
  template t_idpolintmod<M> sqr(const t_idpolintmod<M>&);                                                       \
  template bool factor_univ(const t_idpolintmod<M>&, std::vector<t_idpolintmod<M> >&, std::vector<int>&);       \
  template t_idpolintmod<M> deriv(const t_idpolintmod<M>&, t_variable*);                                        \
  template t_idpolintmod<M> subst(const t_idpolintmod<M>&, t_variable*, const t_idpolintmod<M>&);               \
  template int puismax(const t_idpolintmod<M>&, t_variable*);                                                   \
  template t_idpolintmod<M> coef_ext(const t_idpolintmod<M>&, t_variable*, int);                                \
  template t_idpolintmod<M> coef_num(const t_idpolintmod<M>&, t_variable*, M::t_integer);                       \
  template void coef_tab(const t_idpolintmod<M>&, std::vector<t_idpolintmod<M> >&,                             \
                         std::vector<t_idpolintmod<M> >&, t_variable*);                                         \
  template bool polintmod_to_upoldintmod<M>(t_upolymodp_of<M>&, const coef&, const M&);                         \
  template bool idpolintmod_to_upoldintmod(t_upolymodp_of<M>&, const t_idpolintmod<M>&);                        \
  template coef upoldintmod_to_polintmod(const simodp::t_upolymodp<M::t_integer>&, t_variable*, int);           \
  template t_idpolintmod<M> upoldintmod_to_idpolintmod<M>(const t_upolymodp_of<M>&, t_variable*, int);
// One set of instances for each residue width, the same three as for the class t_idpolintmod.
ZLK_POLINTMOD_UNIV(t_modscalar1<unsigned char>)
ZLK_POLINTMOD_UNIV(t_modscalar1<unsigned short>)
ZLK_POLINTMOD_UNIV(t_modscalar1<unsigned int>)
#undef ZLK_POLINTMOD_UNIV
