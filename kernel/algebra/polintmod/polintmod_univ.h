// Free functions on POLPFF values for the modular algorithms: gcd (through
// dense polynomials mod p when both are univariate in one variable), extended
// gcd and Euclidean division through the identifier type table, calculus and
// coefficient extraction, and the conversions between the held polynomials
// and dense polynomials mod p. They open no scope: the caller runs them where
// the thread's current context is the modular scope of the values' prime.
#pragma once
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "algebra/simodp/upolymodp.h"

template <class M>
using t_upolymodp_of = simodp::t_upolymodp<typename M::t_integer>;

template <class M>
t_idpolintmod<M> gcd(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b);
// The monic gcd over Z/pZ where it needs no table: a zero constant gives the
// other operand made monic, a non-zero constant 1, two series each in one
// variable 1 when the variables differ and else the gcd of their dense images
// (gcd_univ). False, g untouched, otherwise.
template <class M>
bool gcd_direct(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g);
template <class M>
bool gcd_univ(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g);
// g = s*a + t*b: for two series in one and the same variable from their
// dense images (gcdext_univ: g monic, 1 for coprime operands, each result in
// a's representation), else through the identifier type table.
template <class M>
void gcdext(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g, t_idpolintmod<M>& s,
            t_idpolintmod<M>& t);
template <class M>
bool gcdext_univ(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& g, t_idpolintmod<M>& s,
                 t_idpolintmod<M>& t);
// The untruncated quotient and remainder; the context's truncation is put back.
template <class M>
void div_euclid(const t_idpolintmod<M>& a, const t_idpolintmod<M>& b, t_idpolintmod<M>& q, t_idpolintmod<M>& r);
template <class M>
t_idpolintmod<M> sqr(const t_idpolintmod<M>& a);
// The irreducible factors over Z/pZ of a series in one variable, with their
// multiplicities, as the value's own factorization gives them: their product
// is a. When no factor is simple the leading number is a factor of its own;
// otherwise one factor carries it. False, the vectors empty, for a constant,
// a value in several variables or a factorization that failed.
template <class M>
bool factor_univ(const t_idpolintmod<M>& a, std::vector<t_idpolintmod<M> >& factors, std::vector<int>& multiplicities);

template <class M>
t_idpolintmod<M> deriv(const t_idpolintmod<M>& a, t_variable* v);
template <class M>
t_idpolintmod<M> subst(const t_idpolintmod<M>& a, t_variable* v, const t_idpolintmod<M>& b);
template <class M>
int puismax(const t_idpolintmod<M>& a, t_variable* v);
template <class M>
t_idpolintmod<M> coef_ext(const t_idpolintmod<M>& a, t_variable* v, int n);
// a at v = n, n a residue in the record's form.
template <class M>
t_idpolintmod<M> coef_num(const t_idpolintmod<M>& a, t_variable* v, typename M::t_integer n);
// The coefficients C[i] (free of v) and the powers M[i] of v they go with.
template <class M>
void coef_tab(const t_idpolintmod<M>& a, std::vector<t_idpolintmod<M> >& C, std::vector<t_idpolintmod<M> >& Mo,
              t_variable* v);

// ---- conversions to and from dense polynomials mod p ----
// f := the residues of the dense (kind 4) or sparse (kind 1) polynomial c;
// false, f unchanged, for any other kind or a negative power, and after a
// run-time error when the dense image would not fit in memory (375 or 436) or
// its degrees in 32 bits (705).
template <class M>
bool polintmod_to_upoldintmod(t_upolymodp_of<M>& f, const coef& c, const M& modp);
template <class M>
bool idpolintmod_to_upoldintmod(t_upolymodp_of<M>& f, const t_idpolintmod<M>& a);
// The dense (kind 4) or sparse (kind 1) polynomial in v of f: zero residues
// are zero cells in the dense form and no term in the sparse one.
template <class T>
coef upoldintmod_to_polintmod(const simodp::t_upolymodp<T>& f, t_variable* v, int kind);
template <class M>
t_idpolintmod<M> upoldintmod_to_idpolintmod(const t_upolymodp_of<M>& f, t_variable* v, int kind);
