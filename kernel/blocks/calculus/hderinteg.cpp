// Derivation and integration of block series.
#include "blocks/calculus/hderinteg.h"
#include "blocks/calculus/calculus.h"
#include <cstdlib>
#include <utility>
#include "blocks/dalembert/hdal_arith.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hmul.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/calculus/calculus.h"

namespace {

constexpr double kSecular = 1e-20;  // a frequency of at most this modulus is none

template <class P>
P& payload(coef& c) {
  return coef2type<P>(c);
}

// The position of x among the block variables; -1 when it is not one.
int position_of(t_variable* const* vars, int n, const t_variable* x) {
  for (int i = 0; i < n; ++i)
    if (vars[i] == x) return i;
  return -1;
}
// A variable outside the blocks is refused with run-time error 473 naming the
// entry (-1), the series left as it was.
int block_position(t_variable* const* vars, int n, const t_variable* x, const char* caller) {
  const int p = position_of(vars, n, x);
  if (p < 0) zlk_runerror(473, caller);
  return p;
}

int width(const t_homogtabexp_base* t) { return t_homogtabexp_base::get_size_storage(t); }

// The table of degree d of a homogeneous series, built when missing; null
// after a run-time error (a degree past the maximum: 219).
const t_homogtabexp_base* homogtable(int d) {
  if (!g_homoginfo.Hrequest_tab_exp(d)) return nullptr;
  return g_homoginfo.Hgettabexpb(d);
}

// Runs op(degree, block, table) on every non-empty block of the series of c,
// with the exponent table of its degree and class; false as soon as a table
// is missing or op fails (after a run-time error).
template <class P, class OP>
bool for_each_block(coef& c, OP op) {
  Hterme* s = payload<P>(c).serie;
  for (int d = s->degmin; d <= s->degmax; ++d) {
    Hcoef& b = Hterme_at(s, d);
    if (b.kind == BH_ZERO) continue;
    const t_homogtabexp_base* t = Hclass_tabexp(c, d);
    if (!t || !op(d, b, t)) return false;
  }
  return true;
}

// The arguments of the found variables in the current numeric mode, in place
// of their shallow copies.
void convert_arguments(t_cctx* ctx, coef* args, int n) {
  for (int j = 0; j < n; ++j) args[j] = modenum_convertcopy(ctx, args[j]);
}
void free_found(int* pos, coef* args, int n, bool converted) {
  if (converted)
    for (int j = 0; j < n; ++j) annulcoef(&args[j]);
  free(pos);
  free(args);
}

// A series left with no block is zero.
void drop_zero_blocks(coef* c) {
  if (c->flag == BH_HOMOG) Hzlk_supzero(c);
  else if (c->flag == BH_HDAL && !payload<HDALcoef>(*c).serie) annulcoef(c);
  else HDALzlk_supzero(c);
}

// v^k over the declared block variables.
coef Hcoef_crecoef(char, t_variable* v, int k) {
  coef m = coef_kindrec(BH_POLY).crecoef(BH_POLY, v, k);
  zlk_homog_coef(&m);
  return m;
}
// The monomial x of degree 1 in c's block kind.
coef block_monomial(t_cctx* ctx, coef& c, t_variable* x) {
  coef m = Hcoef_crecoef(BH_HOMOG, x, 1);
  if (c.flag == BH_HDAL && !zlk_errorflag()) homog2HDAL(ctx, &m);
  return m;
}
// c times x, whole: no truncation applies to an antiderivative. x not one of
// the block variables is made in the representation mode's own kind.
coef times_x(t_cctx* ctx, coef c, t_variable* x) {
  const bool inblocks = c.flag == BH_HOMOG ? Hpoly_dependon(coef_hpoly(c), x)
                                           : position_of(payload<HDALcoef>(c).var, payload<HDALcoef>(c).nvar, x) >= 0;
  coef m = inblocks ? block_monomial(ctx, c, x) : coef_kindrec(mode_getcoefflag(ctx)).crecoef(0, x, 1);
  if (zlk_errorflag()) {
    annulcoef(&m);
    annulcoef(&c);
    return coef_zero();
  }
  return zlk_mulcoef(ctx, c, 0, m, 0, {.convert = !inblocks, .truncate = false});
}

}  // namespace

const t_homogtabexp_base* Hclass_tabexp(const coef& c, int d) {
  if (c.flag == BH_HOMOG) return homogtable(d);
  const HDALcoef& h = coef2type<HDALcoef>(c);
  return HDALrequest_tab_exp(d, h.altsum, h.parity);
}

// ---- the block variables that are exponentials of x ----

int Hfind_arvarang(int count, t_variable* const* vars, const t_variable* x, int** positions, coef** arguments) {
  *positions = nullptr;
  *arguments = nullptr;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const t_vardepang* d = vars[i]->getdepang();
    n += d && d->angle == x;
  }
  if (n == 0) return 0;
  *positions = static_cast<int*>(zlk_malloc(sizeof(int) * (size_t)n, "SYSCHECKMALLOCSIZE"));
  *arguments = static_cast<coef*>(zlk_malloc(sizeof(coef) * (size_t)n, "SYSCHECKMALLOCSIZE"));
  int k = 0;
  for (int i = 0; i < count; ++i) {
    const t_vardepang* d = vars[i]->getdepang();
    if (!d || d->angle != x) continue;
    (*positions)[k] = i;
    (*arguments)[k++] = d->argument;
  }
  return n;
}
int Hfind_varang(const Hpoly& h, const t_variable* x, int** positions, coef** arguments) {
  return Hfind_arvarang(h.nvar, h.var, x, positions, arguments);
}
int HDALfind_varang(const HDALcoef& h, const t_variable* x, int** positions, coef** arguments) {
  return Hfind_arvarang(h.nvar, h.var, x, positions, arguments);
}

// ---- derivation ----

bool Hderiv_coef_nc(Hcoef* dst, Hcoef* src, int position, int, int nvar, const t_homogtabexp_base* tabsrc,
                    const t_homogtabexp_base* tabdst, int count) {
  if (src->kind == BH_ZERO) {
    Hcoef_free(dst);
    return true;
  }
  auto cell = coef_kindrec(src->kind).Hcoef_deriv[src->compact][width(tabdst)][width(tabsrc)];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_deriv, "Hcoef_deriv")) return false;
  if (src->compact != eBHTypeCompact_NO) {
    // derived in place: the kernel keeps the elements whose monomial holds the variable
    Hcoef_free(dst);
    *dst = *src;
    *src = Hcoef{};
    cell(dst, tabdst, dst, tabsrc, count, position, nvar);
    return true;
  }
  if (dst->compact != eBHTypeCompact_NO || (dst->kind != BH_ZERO && (dst->kind != src->kind || dst->count != count)))
    Hcoef_free(dst);
  if (dst->kind == BH_ZERO) *dst = Hcoef_cree(count, src->kind, 0);
  cell(dst, tabdst, src, tabsrc, count, position, nvar);
  return true;
}

namespace {
// Kind 5: degree d into d - 1 in place, through one spare block.
bool homog_deriv(Hpoly& h, int p) {
  Hterme* s = h.serie;
  if (s->degmin > 0) {
    Hcoef spare{};
    for (int d = s->degmin; d <= s->degmax; ++d) {
      Hcoef& b = Hterme_at(s, d);
      if (b.kind == BH_ZERO) continue;
      const t_homogtabexp_base *ts = homogtable(d), *td = homogtable(d - 1);
      if (!ts || !td || !Hderiv_coef_nc(&spare, &b, p, d, h.nvar, ts, td, g_homoginfo.size(d - 1))) {
        Hcoef_free(&spare);
        return false;
      }
      std::swap(spare, b);
    }
    Hcoef_free(&spare);
    --s->degmin;
    --s->degmax;
    return true;
  }
  // the constant block vanishes: each degree takes the derivative of the next
  for (int d = 0; d < s->degmax; ++d) {
    Hcoef& src = Hterme_at(s, d + 1);
    const t_homogtabexp_base *ts = nullptr, *td = nullptr;
    if (src.kind != BH_ZERO && (!(ts = homogtable(d + 1)) || !(td = homogtable(d)))) return false;
    if (!Hderiv_coef_nc(&Hterme_at(s, d), &src, p, d + 1, h.nvar, ts, td, ts ? g_homoginfo.size(d) : 0)) return false;
  }
  if (s->degmax == 0) {
    hfree_terme(s);
    h.serie = nullptr;
    return true;
  }
  Hcoef_free(&Hterme_at(s, s->degmax));
  --s->degmax;
  return true;
}

// Kind 6: each block goes to the class of its derived monomials.
bool hdal_deriv(HDALcoef& h, int p) {
  const int a = h.altsum + (p % 2 ? -1 : 1);
  const int q = HDALparity(p) ? !h.parity : h.parity;
  Hterme* s = h.serie;
  Hterme* r = s->degmax >= 1 ? Hterme_create(std::max(s->degmin - 1, 0), s->degmax - 1) : nullptr;
  bool ok = true;
  for (int d = std::max(s->degmin, 1); ok && d <= s->degmax; ++d) {
    Hcoef& b = Hterme_at(s, d);
    if (b.kind == BH_ZERO) continue;
    const uint32_t n = HDALsize(d - 1, a, q);
    if (n == 0) continue;  // no monomial of that class: every term lacked the variable
    const t_homogtabexp8 *ts = HDALrequest_tab_exp(d, h.altsum, h.parity), *td = HDALrequest_tab_exp(d - 1, a, q);
    ok = ts && td && Hderiv_coef_nc(&Hterme_at(r, d - 1), &b, p, d, h.nvar, ts, td, (int)n);
  }
  hfree_terme(s);
  if (!ok) {
    hfree_terme(r);
    r = nullptr;
  }
  h.serie = r;
  h.altsum = (signed char)a;
  h.parity = (signed char)q;
  return ok;
}
}  // namespace

void Hderiv_coef(t_cctx*, coef* c, t_variable* x) {
  Hpoly& h = coef_hpoly(*c);
  const int p = block_position(h.var, h.nvar, x, "Hderiv_coef");
  if (p < 0) return;
  if (h.serie && !homog_deriv(h, p)) annulcoef(c);
}

void HDALderiv_coef(t_cctx*, coef* c, t_variable* x) {
  HDALcoef& h = payload<HDALcoef>(*c);
  const int p = block_position(h.var, h.nvar, x, "HDALderiv_coef");
  if (p < 0) return;
  if (h.serie && !hdal_deriv(h, p)) annulcoef(c);
}

coef Hderdep_homog(t_cctx* ctx, coef* c, t_variable* x) {
  coef r = *c;
  c->flag = BH_ZERO;
  switch (r.flag) {
    case BH_HOMOG: Hderiv_coef(ctx, &r, x); break;
    case BH_HDAL: HDALderiv_coef(ctx, &r, x); break;
    default: return coef_rec(r).der_partielle_rec(ctx, &r, 0, x);
  }
  drop_zero_blocks(&r);
  return r;
}

// ---- integration ----

namespace {
// The exponent table and monomial count of degree d in the class the blocks
// of a series take: homogeneous series have one class per degree.
struct t_homogclass {
  const t_homogtabexp_base* table(int d) const { return homogtable(d); }
  int count(int d) const { return g_homoginfo.size(d); }
};
struct t_hdalclass {
  int a, p;
  const t_homogtabexp_base* table(int d) const { return HDALrequest_tab_exp(d, a, p); }
  // a degree past the maximum is refused before its class is asked
  int count(int d) const { return g_homoginfo.size(d) < 0 ? -1 : (int)HDALsize(d, a, p); }
};

// Blocks of degree d into d + 1, each divided by the raised exponent; false
// after a run-time error (the series is then left as it was).
template <class FROM, class TO>
bool integ_blocks(Hterme*& s, int p, int nvar, const FROM& from, const TO& to) {
  Hterme* r = Hterme_create(s->degmin + 1, s->degmax + 1);
  for (int d = s->degmin; d <= s->degmax; ++d) {
    Hcoef& src = Hterme_at(s, d);
    if (!src.data || src.count == 0) continue;
    const int n = to.count(d + 1);
    if (n < 0) break;
    if (n == 0) continue;  // kind 6: no monomial of the class, every element is zero
    const t_homogtabexp_base *ts = from.table(d), *td = to.table(d + 1);
    auto cell = coef_kindrec(src.kind).Hcoef_integ[src.compact][width(td)][width(ts)];
    if (!ts || !td || !Hcell_ready(cell, coefvtable_default_Hcoef_integ, "Hcoef_integ")) break;
    Hcoef& dst = Hterme_at(r, d + 1);
    dst = Hcoef_cree(n, src.kind, 0);
    cell(&dst, td, &src, ts, p, nvar);
    Hcoef_supzero(&dst);
  }
  if (zlk_errorflag()) {
    hfree_terme(r);
    return false;
  }
  hfree_terme(s);
  s = r;
  return true;
}
}  // namespace

void HDALinteg_coef(coef* c, t_variable* x) {
  bool ok = true;
  if (c->flag == BH_HOMOG) {
    Hpoly& h = coef_hpoly(*c);
    const int p = block_position(h.var, h.nvar, x, "HDALinteg_coef");
    if (p < 0) return;
    if (h.serie) ok = integ_blocks(h.serie, p, h.nvar, t_homogclass{}, t_homogclass{});
  } else {
    HDALcoef& h = payload<HDALcoef>(*c);
    const int p = block_position(h.var, h.nvar, x, "HDALinteg_coef");
    if (p < 0) return;
    const int a = h.altsum + (p % 2 ? 1 : -1);
    const int q = HDALparity(p) ? !h.parity : h.parity;
    if (h.serie) ok = integ_blocks(h.serie, p, h.nvar, t_hdalclass{h.altsum, h.parity}, t_hdalclass{a, q});
    if (ok) {
      h.altsum = (signed char)a;
      h.parity = (signed char)q;
    }
  }
  if (!ok) annulcoef(c);
  else drop_zero_blocks(c);
}

namespace {
// The block kernel of each degree splits c into the part that keeps a
// frequency (divided by it, times a) and the secular part.
template <class P>
bool integ_varang_blocks(coef* c, coef* k, const coef* acc, int a, int n, int* pos, coef* args) {
  Hterme* o = payload<P>(*c).serie;
  return for_each_block<P>(*k, [&](int d, Hcoef& kb, const t_homogtabexp_base* t) {
    if (gc_BHCplx[kb.kind] != kb.kind && !changtype_coef(&kb, gc_BHCplx[kb.kind])) return false;
    Hcoef& ob = Hterme_at(o, d);
    auto cell = coef_kindrec(kb.kind).Hcoef_integ_varang[ob.kind][ob.compact][width(t)];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_integ_varang, "Hcoef_integ_varang")) return false;
    cell(&kb, &ob, const_cast<coef*>(acc), a, n, pos, args, t, kSecular);
    return true;
  });
}
}  // namespace

void HDALinteg_varang(t_cctx* ctx, coef* c, t_variable* x, coef* acc, int a) {
  if (c->flag != BH_HOMOG && c->flag != BH_HDAL) {
    zlk_runerror(473, "HDALinteg_varang");
    return;
  }
  int* pos;
  coef* args;
  const int n = c->flag == BH_HOMOG ? Hfind_varang(coef_hpoly(*c), x, &pos, &args)
                                    : HDALfind_varang(payload<HDALcoef>(*c), x, &pos, &args);
  if (n == 0) {
    if (hvarang_classify(*acc, 0) == HVARANG_UNBOUNDED) return zlk_runerror(ctx, 714);
    if (integcoef_varang_checkdivnul(ctx, acc)) {
      *c = times_x(ctx, *c, x);
      return;
    }
    *acc = divcoef(ctx, coef_creenum_init(a), 0, *acc, 0);
    *c = zlk_mulcoef(ctx, *c, 0, *acc, 1, {.convert = false, .truncate = false});
    return;
  }
  convert_arguments(ctx, args, n);
  coef k = copycoef(*c);
  const bool ok = c->flag == BH_HOMOG ? integ_varang_blocks<Hpoly>(c, &k, acc, a, n, pos, args)
                                      : integ_varang_blocks<HDALcoef>(c, &k, acc, a, n, pos, args);
  free_found(pos, args, n, true);
  if (!ok) {
    annulcoef(&k);
    annulcoef(c);
    return;
  }
  drop_zero_blocks(c);
  drop_zero_blocks(&k);
  coef secular = zlk_iszero(*c) ? coef_zero() : times_x(ctx, *c, x);
  *c = zlk_addcoef(ctx, secular, 0, k, 0);
}

// ---- the entries of kinds 5 and 6 ----

namespace {
template <class P>
bool holds(const coef& c, const t_variable* x) {
  const P& h = coef2type<P>(c);
  return position_of(h.var, h.nvar, x) >= 0;
}

// A block series depends only on its own variables.
template <class P>
coef block_der_partielle_rec(t_cctx* ctx, coef* c, int keep, t_variable* x) {
  if (!holds<P>(*c, x)) {
    if (!keep) annulcoef(c);
    return coef_zero();
  }
  coef r = keep ? copycoef(*c) : *c;
  if (!keep) c->flag = BH_ZERO;
  return Hderdep_homog(ctx, &r, x);
}

// Every monomial times f + i·sum(e_j·nu_j), e_j its exponent of the j-th
// block variable that is an exponential of x, of argument nu_j.
template <class P>
void block_der_partielle_varang(coef* c, t_variable* x, t_variable*, coef* f) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  P& h = payload<P>(*c);
  int* pos;
  coef* args;
  const int n = Hfind_arvarang(h.nvar, h.var, x, &pos, &args);
  if (n == 0) {
    if (c->flag == BH_HOMOG) HmcoefC(c, f);
    else HDALmulbloccst(c, f);
    return;
  }
  convert_arguments(ctx, args, n);
  const bool ok = for_each_block<P>(*c, [&](int, Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_Hbcderdep[b.compact][width(t)];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_Hbcderdep, "Hcoef_Hbcderdep")) return false;
    cell(ctx, &b, t, *f, (char)n, pos, args);
    return true;
  });
  free_found(pos, args, n, true);
  if (!ok) {
    annulcoef(c);
    return;
  }
  Hcompact_compressterme(ctx, h.serie);
  drop_zero_blocks(c);
}

// The antiderivative in x: through the blocks when x is one of their
// variables, else the product by x.
template <class P>
coef block_integcoef_explivar(coef* c, t_variable* x, int) {
  coef r = *c;
  c->flag = BH_ZERO;
  if (holds<P>(r, x)) {
    HDALinteg_coef(&r, x);
    return r;
  }
  return times_x(t_cctx::getLocalCctx(), r, x);
}

void block_integ_varang(t_cctx* ctx, coef* c, coef* acc, int a, t_variable* x, t_variable*) {
  HDALinteg_varang(ctx, c, x, acc, a);
}

// The part with no block exponential of x: the monomials whose exponents of
// all of them are zero, taken out of c.
template <class P>
coef block_splitser(coef* c, t_variable const* x, t_variable const*) {
  P& h = payload<P>(*c);
  int* pos;
  coef* args;
  const int n = Hfind_arvarang(h.nvar, h.var, x, &pos, &args);
  if (n == 0) {
    coef r = *c;
    *c = coef_zero();
    return r;
  }
  coef r = copycoef(*c);
  P& part = payload<P>(r);
  const bool ok = for_each_block<P>(*c, [&](int d, Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_Hsplitser[b.compact][width(t)];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_Hsplitser, "Hcoef_Hsplitser")) return false;
    cell(&b, &Hterme_at(part.serie, d), t, n, pos);
    return true;
  });
  free_found(pos, args, n, false);
  if (!ok) {
    // nothing split: the whole value stays
    annulcoef(&r);
    return coef_zero();
  }
  drop_zero_blocks(c);
  drop_zero_blocks(&r);
  return r;
}

template <class P>
void calculus_cells(t_coef_vtable& r) {
  r.splitser = block_splitser<P>;
  r.der_partielle_rec = block_der_partielle_rec<P>;
  r.der_partielle_varang = block_der_partielle_varang<P>;
  r.integcoef_explivar = block_integcoef_explivar<P>;
  r.integ_varang = block_integ_varang;
}
}  // namespace

void hderinteg_register() {
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = [](t_coef_vtable& r) {
                                    calculus_cells<Hpoly>(r);
                                    r.crecoef = Hcoef_crecoef;
                                  }});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = calculus_cells<HDALcoef>});
}
