// Array literals: items wrapped into small arrays and folded two at a time.
#include "numeric/arrays/tableau_literal.h"
#include <cstring>
#include <vector>
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumt.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

// An item of a typed literal as a vector of the kind: a real literal keeps a
// real vector (240 for a complex one) and makes a real number a one-element
// vector (242 for a complex number, 241 for any other value); a complex
// literal converts a real vector, keeps a complex one and makes any number a
// one-element vector (239 for any other value). An array of vectors stays as
// it is. The value is taken over; null after an error.
t_idcommon* typed_item(t_idcommon* value, short kind) {
  const bool cplx = idflag_iscplxvec(kind);
  const short f = value->getFlag();
  t_idcommon* r = nullptr;
  bool iscplx = false;
  coef c;
  if (f == IDF_TABLEAU && tableau_havetabnum(static_cast<const t_tableau*>(value))) {
    return value;
  } else if (idflag_isrealvec(f) || idflag_iscplxvec(f)) {
    if (!cplx && idflag_iscplxvec(f))
      zlk_runerror(240);
    else if (cplx && idflag_isrealvec(f))
      r = g_zlk_vecnum_vtable[kind].modenum_convertcopy[f](static_cast<const t_vecnum*>(value));
    else
      return value;
  } else if (zlk_vecnum_isconstante(value, iscplx, c)) {
    if (!cplx && iscplx) {
      zlk_runerror(242);
    } else if (!zlk_vecnum_cancreate(kind)) {
      zlk_runerror(516, cplx ? "vnumC" : "vnumR", value->getkindword());
    } else {
      // null when the memory refused it (error 436)
      t_vecnum* v = g_zlk_vecnum_vtable[kind].new_vecnum(nullptr, 1);
      if (v) zlk_vecnum_coef2data(v, 0, c);
      r = v;
      if (v && zlk_errorflag()) {
        v->Vdelete();
        r = nullptr;
      }
    }
  } else {
    zlk_runerror(cplx ? 239 : 241);
  }
  value->Vdelete();
  return r;
}

// ---- literals of machine numbers: compact from the first item on ----

// A compact side of at most two dimensions, as rows x cols.
bool compactside(const t_tableau* t, int32_t& rows, int32_t& cols) {
  if (!t || !t->iscompact() || t->getnbdim() > 2) return false;
  rows = t->getdim1();
  cols = t->getnbdim() == 2 ? t->getdim2() : 1;
  return true;
}

// The compact array of rows x cols numbers (one dimension when cols is 1 and
// onecolumn), or null after run-time error 375 or 436.
t_tableau* newcompact(int32_t rows, int32_t cols, bool onecolumn, bool cplx) {
  list_dim_tab* d = cols == 1 && onecolumn ? cree_dim_tab(1, rows, 1, nullptr)
                                           : cree_dim_tab(1, rows, 1, cree_dim_tab(1, cols, 1, nullptr));
  return tableau_newcompact(nullptr, cols == 1 && onecolumn ? 1 : 2, d, cplx);
}

// Copies the rows x cols numbers of src into dst (cols dcols wide) from row
// r0 and column c0 on, widening doubles to complex doubles where dst holds
// them.
void copyblock(t_tableau* dst, int32_t dcols, int64_t r0, int64_t c0, const t_tableau* src, int32_t rows,
               int32_t cols) {
  const bool zd = dst->compactcplx(), zs = src->compactcplx();
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t to = (r0 + i) * dcols + c0, from = i * cols;
    if (zd == zs) {
      const size_t w = zd ? sizeof(complexe) : sizeof(double);
      std::memcpy(static_cast<char*>(dst->compactdata()) + to * w,
                  static_cast<const char*>(src->compactdata()) + from * w, (size_t)cols * w);
    } else {
      complexe* z = static_cast<complexe*>(dst->compactdata()) + to;
      const double* x = static_cast<const double*>(src->compactdata()) + from;
      for (int32_t j = 0; j < cols; ++j) z[j] = complexe{x[j], 0.0};
    }
  }
}

void drop(dettableau& d);

// b beside a (columns) or below it, when both are compact and fit; false
// leaves the join to the general form, which says what is wrong.
bool compactjoin(dettableau& a, dettableau& b, bool columns, dettableau& r) {
  int32_t na, ma, nb, mb;
  if (!compactside(a.tab, na, ma) || !compactside(b.tab, nb, mb)) return false;
  if (columns ? na != nb || (int64_t)ma + mb > INT32_MAX : ma != mb || (int64_t)na + nb > INT32_MAX) return false;
  const bool z = a.tab->compactcplx() || b.tab->compactcplx();
  t_tableau* t = columns ? newcompact(na, ma + mb, false, z) : newcompact(na + nb, ma, true, z);
  if (t) {
    const int32_t cols = columns ? ma + mb : ma;
    copyblock(t, cols, 0, 0, a.tab, na, ma);
    copyblock(t, cols, columns ? 0 : na, columns ? ma : 0, b.tab, nb, mb);
  }
  r = dettableau{t, t ? 1 : 0};
  drop(a);
  drop(b);
  return true;
}

}  // namespace

dettableau cree_tab_elt(t_idcommon* value, short kind) {
  if (kind != IDF_TABLEAU) {
    t_idcommon* v = typed_item(value, kind);
    if (!v) return dettableau{nullptr, 0};
    if (v->getFlag() == IDF_TABLEAU) return dettableau{static_cast<t_tableau*>(v), 1};
    t_tableau* t;
    try {
      t = creeinit_tab(1);
    } catch (...) {
      // memory refused (error 436): the item is nobody's
      v->Vdelete();
      throw;
    }
    init_elt_tab_idc(t, v, t->getelts());
    return dettableau{t, 1};
  }
  if (value->getFlag() == IDF_TABLEAU) return dettableau{static_cast<t_tableau*>(value), 1};
  complexe x;
  if (value->getFlag() == IDF_CONSTANTE &&
      tableau_compactnumber(static_cast<const t_idcoef*>(value)->getcoef(), true, x)) {
    t_tableau* t = newcompact(1, 1, true, x.im != 0.0 || x.im != x.im);
    if (!t) return dettableau{nullptr, 0};
    if (t->compactcplx())
      *static_cast<complexe*>(t->compactdata()) = x;
    else
      *static_cast<double*>(t->compactdata()) = x.re;
    value->Vdelete();
    return dettableau{t, 1};
  }
  if (zlk_id_isvecnum(value)) {
    // a vector is a column of its numbers; an empty one gives no array
    const auto* v = static_cast<const t_vecnum*>(value);
    t_tableau* t = v->getSize() == 0 || v->getSize() > (uint32_t)INT32_MAX
                       ? nullptr
                       : creeinit_tab2D(1, (int32_t)v->getSize(), 1, 1);
    if (v->getSize() > (uint32_t)INT32_MAX) zlk_runerror(375, (long long)v->getSize());
    for (uint32_t i = 0; t && i < v->getSize(); ++i)
      init_elt_tab_coef(t, zlk_vecnum_data2coef(v, i), t->getelt((int32_t)i));
    value->Vdelete();
    return dettableau{t, 1};
  }
  t_tableau* t = creeinit_tab(1);
  init_elt_tab_idc(t, value, t->getelts());
  return dettableau{t, 1};
}

int tableau_check(const t_tableau* array, short& kind, int32_t& rows, int32_t& cols, bool strict) {
  rows = array->getdim1();
  cols = array->getnbdim() >= 2 ? array->getdim2() : 1;
  const int32_t c0 = cols;
  const short str = t_chaine::getregisteredflag();
  bool firstelt = true;
  for (const list_elt_tab* e = array->getelts(); e; e = e->next, firstelt = false) {
    const short f = e->data->getFlag();
    auto stringmix = [&]() {
      if (kind != str) return false;
      kind = 0;
      zlk_runerror(611);
      return true;
    };
    if (f == IDF_SERIE) {
      if (stringmix()) return 0;
      kind = IDF_SERIE;
    } else if (f == IDF_CONSTANTE) {
      if (stringmix()) return 0;
      const coef& c = static_cast<const t_idcoef*>(e->data)->getcoef();
      t_cctx* cctx = t_cctx::getLocalCctx();
      if (coef_rec(c).isreal(&c)) {
        if (kind == 3) kind = modenum_gettabnumreel(cctx);
      } else if (coef_rec(c).iscplx(&c)) {
        if (kind == 3 || idflag_isrealvec(kind)) kind = modenum_gettabnumcompl(cctx);
      } else {
        zlk_iceerror(1007, "tableau_check", (int)c.flag);
      }
    } else if (f == IDF_EMPTY) {
      kind = 0;
      return 0;
    } else if (idflag_isrealvec(f) || idflag_iscplxvec(f)) {
      if (stringmix()) return 0;
      if (kind == 3 || idflag_iscplxvec(f)) kind = f;
      const int32_t s = (int32_t)e->data->Vsize(0, 1);
      if (firstelt)
        cols = cols + s - 1;
      else if (strict && cols != c0 + s - 1)
        return 0;
    } else if (kind == 3 || kind == f) {
      kind = f;
    } else {
      kind = 0;
      zlk_runerror(611);
      return 0;
    }
  }
  return 1;
}

namespace {

void s_const_to_const(t_tableau* array, list_elt_tab* dst, list_elt_tab* src, bool move) {
  t_idcommon* v = move ? tableau_movedata(src, true) : src->data->Vcopy();
  dst->detector.writeaccess();
  dst->data = v;
  v->Vupdatename(array->getName());
}

void drop(dettableau& d) {
  if (d.temporary && d.tab) d.tab->Vdelete();
  d.tab = nullptr;
}

// Reports err and drops both sides: the join is refused.
bool refuse(dettableau& a, dettableau& b, int err) {
  zlk_runerror(err);
  drop(a);
  drop(b);
  return false;
}

// Rows and columns of both sides; for arrays of vectors the number of vectors
// and their length, and the vector kind both sides accumulated.
struct t_join_shape {
  int32_t na = 0, ma = 0, nb = 0, mb = 0;
  short kind = 3;
  bool vectors = false;
};

// Steps common to both joins; false when the join is already decided in r.
// columns: b goes right of a (as many rows), otherwise below it (as many
// columns).
bool join_prepare(dettableau& a, dettableau& b, bool columns, dettableau& r, t_join_shape& s) {
  r = dettableau{nullptr, 0};
  if (!a.tab) {
    if (!b.tab) zlk_runerror(610);
    r = b;
    return false;
  }
  if (!b.tab) {
    r = a;
    return false;
  }
  if (a.tab->getnbdim() > 2 || b.tab->getnbdim() > 2) return refuse(a, b, columns ? 238 : 262);
  short kind = 3;
  const int oka = tableau_check(a.tab, kind, s.na, s.ma, true);
  // the kind is shared: b goes on from a's
  const int okb = kind != 0 ? tableau_check(b.tab, kind, s.nb, s.mb, true) : 0;
  if (a.tab->getelts()->data->getFlag() == IDF_CONSTANTE) kind = 3;
  if (kind == 0) return refuse(a, b, 258);
  s.kind = kind;
  s.vectors = idflag_isrealvec(kind) || idflag_iscplxvec(kind);
  if (s.vectors) {
    // beside: more vectors of one length; below: as many vectors, lengthened
    if (!oka || !okb || (columns ? s.ma != s.mb : s.na != s.nb)) return refuse(a, b, columns ? 237 : 236);
    if (columns && (int64_t)s.na + s.nb > INT32_MAX) return refuse(a, b, 237);
    if (!columns && !zlk_vecnum_cancreate(kind)) return refuse(a, b, 236);
    return true;
  }
  if (columns && (s.na != s.nb || (int64_t)s.ma + s.mb > INT32_MAX)) return refuse(a, b, 237);
  if (!columns && (s.ma != s.mb || (int64_t)s.na + s.nb > INT32_MAX)) return refuse(a, b, 236);
  return true;
}

}  // namespace

namespace {
// The vectors of a, then those of b, each taken from a temporary side and
// copied from the other.
dettableau join_vectors_beside(dettableau& a, dettableau& b, const t_join_shape& sh) {
  t_tableau* t = creeinit_tab(sh.na + sh.nb);
  list_elt_tab* e = t->getelts();
  for (const dettableau* side : {&a, &b})
    for (list_elt_tab* s = side->tab->getelts(); s && e; s = s->next, e = e->next) {
      t_idcommon* v = side->temporary ? tableau_movedata(s, true) : s->data->Vcopy();
      init_elt_tab_idc(t, v, e);
    }
  return dettableau{t, 1};
}

// Vector j of the result holds vector j of a, then vector j of b, in the
// accumulated kind.
dettableau join_vectors_below(const dettableau& a, const dettableau& b, const t_join_shape& sh) {
  const t_vecnum_vtable& rec = g_zlk_vecnum_vtable[sh.kind];
  t_tableau* t = creeinit_tab(sh.na);
  list_elt_tab* e = t->getelts();
  for (const list_elt_tab *ea = a.tab->getelts(), *eb = b.tab->getelts(); ea && eb && e;
       ea = ea->next, eb = eb->next, e = e->next) {
    const auto* va = static_cast<const t_vecnum*>(ea->data);
    const auto* vb = static_cast<const t_vecnum*>(eb->data);
    t_vecnum* v = rec.new_vecnum(nullptr, (uint64_t)va->getSize() + vb->getSize());
    for (uint32_t i = 0; i < va->getSize(); ++i) rec.copy_data1[va->getFlag()](v, i, va, i);
    for (uint32_t i = 0; i < vb->getSize(); ++i) rec.copy_data1[vb->getFlag()](v, va->getSize() + i, vb, i);
    init_elt_tab_idc(t, v, e);
  }
  if (zlk_errorflag()) {
    t->Vdelete();
    return dettableau{nullptr, 0};
  }
  return dettableau{t, 1};
}
}  // namespace

dettableau cree_tab_colonne(dettableau a, dettableau b) {
  dettableau r;
  if (compactjoin(a, b, true, r)) return r;
  t_join_shape sh;
  if (!join_prepare(a, b, true, r, sh)) return r;
  if (sh.vectors) {
    r = join_vectors_beside(a, b, sh);
    drop(a);
    drop(b);
    return r;
  }
  const int32_t na = sh.na, ma = sh.ma, mb = sh.mb;
  t_tableau* t = creeinit_tab2D(1, na, 1, ma + mb);
  if (t) {
    list_elt_tab* ea = a.tab->getelts();
    list_elt_tab* eb = b.tab->getelts();
    int32_t j = 0;
    for (list_elt_tab* e = t->getelts(); e; e = e->next) {
      if (j < ma) {
        s_const_to_const(t, e, ea, a.temporary);
        ea = ea->next;
      } else {
        s_const_to_const(t, e, eb, b.temporary);
        eb = eb->next;
      }
      if (++j == ma + mb) j = 0;
    }
    r = dettableau{t, 1};
  }
  drop(a);
  drop(b);
  return r;
}

dettableau cree_tab_ligne(dettableau a, dettableau b) {
  dettableau r;
  if (compactjoin(a, b, false, r)) return r;
  t_join_shape sh;
  if (!join_prepare(a, b, false, r, sh)) return r;
  if (sh.vectors) {
    r = join_vectors_below(a, b, sh);
    drop(a);
    drop(b);
    return r;
  }
  const int32_t na = sh.na, ma = sh.ma, nb = sh.nb;
  t_tableau* t = ma == 1 ? creeinit_tab(na + nb) : creeinit_tab2D(1, na + nb, 1, ma);
  if (t) {
    list_elt_tab* e = t->getelts();
    for (list_elt_tab* s = a.tab->getelts(); s && e; s = s->next, e = e->next) s_const_to_const(t, e, s, a.temporary);
    for (list_elt_tab* s = b.tab->getelts(); s && e; s = s->next, e = e->next) s_const_to_const(t, e, s, b.temporary);
    r = dettableau{t, 1};
  }
  drop(a);
  drop(b);
  return r;
}

namespace {
// Items of numbers and series only: their kinds never conflict and never make
// an array of vectors, so that the rows' count alone decides the join.
bool plainitems(const dettableau* items, int n) {
  for (int i = 0; i < n; ++i) {
    if (!items[i].tab) return false;
    for (const list_elt_tab* e = items[i].tab->getelts(); e; e = e->next) {
      const short f = e->data->getFlag();
      if (f != IDF_CONSTANTE && f != IDF_SERIE) return false;
    }
  }
  return true;
}
}  // namespace

namespace {
// Items that are all arrays of vectors.
bool vectoritems(const dettableau* items, int n) {
  for (int i = 0; i < n; ++i)
    if (!items[i].tab || !items[i].tab->getelts() || !tableau_havetabnum(items[i].tab)) return false;
  return true;
}

// Arrays of vectors joined at once: checked as the joins two at a time from
// the first check them, each vector then copied once. Beside, the vectors of
// every item in turn; below, vector j holds vector j of every item in turn,
// in the kind they all accumulate.
dettableau join_vectors_all(dettableau* items, int n, bool beside) {
  auto refuseall = [&](int err) {
    zlk_runerror(err);
    for (int i = 0; i < n; ++i) drop(items[i]);
    return dettableau{nullptr, 0};
  };
  const int misfit = beside ? 237 : 236;
  short kind = 3;
  int32_t rows0, cols0;
  if (items[0].tab->getnbdim() > 2) return refuseall(beside ? 238 : 262);
  const int ok0 = tableau_check(items[0].tab, kind, rows0, cols0, true);
  int64_t count = rows0;
  for (int i = 1; i < n; ++i) {
    if (items[i].tab->getnbdim() > 2) return refuseall(beside ? 238 : 262);
    int32_t rows, cols;
    const int ok = tableau_check(items[i].tab, kind, rows, cols, true);
    if (kind == 0) return refuseall(258);
    if (!ok0 || !ok || (beside ? cols != cols0 : rows != rows0)) return refuseall(misfit);
    count += rows;
    if (beside && count > INT32_MAX) return refuseall(misfit);
    if (!beside && !zlk_vecnum_cancreate(kind)) return refuseall(misfit);
  }
  t_tableau* t;
  try {
    t = creeinit_tab(beside ? (int32_t)count : rows0);
  } catch (...) {
    // memory refused (error 436): the items go, nothing taken from them yet
    for (int i = 0; i < n; ++i) drop(items[i]);
    throw;
  }
  if (beside) {
    list_elt_tab* e = t->getelts();
    for (int i = 0; i < n; ++i)
      for (list_elt_tab* s = items[i].tab->getelts(); s && e; s = s->next, e = e->next)
        init_elt_tab_idc(t, items[i].temporary ? tableau_movedata(s, true) : s->data->Vcopy(), e);
  } else {
    const t_vecnum_vtable& rec = g_zlk_vecnum_vtable[kind];
    std::vector<list_elt_tab*> next((size_t)n);
    for (int i = 0; i < n; ++i) next[(size_t)i] = items[i].tab->getelts();
    for (list_elt_tab* e = t->getelts(); e && !zlk_errorflag(); e = e->next) {
      uint64_t size = 0;
      for (int i = 0; i < n; ++i) size += static_cast<const t_vecnum*>(next[(size_t)i]->data)->getSize();
      t_vecnum* v = rec.new_vecnum(nullptr, size);
      if (!v) break;  // refused (error 375 or 436): the loop ends on the error
      uint64_t at = 0;
      for (int i = 0; i < n; ++i) {
        const auto* u = static_cast<const t_vecnum*>(next[(size_t)i]->data);
        for (uint32_t k = 0; k < u->getSize(); ++k) rec.copy_data1[u->getFlag()](v, at + k, u, k);
        at += u->getSize();
        next[(size_t)i] = next[(size_t)i]->next;
      }
      init_elt_tab_idc(t, v, e);
    }
  }
  for (int i = 0; i < n; ++i) drop(items[i]);
  if (zlk_errorflag()) {
    t->Vdelete();
    return dettableau{nullptr, 0};
  }
  return dettableau{t, 1};
}
}  // namespace

dettableau cree_tab_lignes(dettableau* items, int n) {
  if (n <= 0) return dettableau{nullptr, 0};
  if (n == 1) return items[0];
  {
    // compact items of one width: one compact result
    int32_t rows, cols, c;
    int64_t total = 0;
    bool z = false, all = compactside(items[0].tab, rows, cols);
    for (int i = 0; i < n && all; ++i) {
      all = compactside(items[i].tab, rows, c) && c == cols;
      total += rows;
      z = z || (all && items[i].tab->compactcplx());
    }
    if (all && total <= INT32_MAX) {
      t_tableau* t = newcompact((int32_t)total, cols, true, z);
      int64_t r0 = 0;
      for (int i = 0; i < n && t; ++i) {
        copyblock(t, cols, r0, 0, items[i].tab, items[i].tab->getdim1(), cols);
        r0 += items[i].tab->getdim1();
      }
      for (int i = 0; i < n; ++i) drop(items[i]);
      return dettableau{t, t ? 1 : 0};
    }
  }
  if (vectoritems(items, n)) return join_vectors_all(items, n, false);
  if (!plainitems(items, n)) {
    dettableau acc = items[0];
    for (int i = 1; i < n; ++i) acc = cree_tab_ligne(acc, items[i]);
    return acc;
  }
  // One result for all items, each copied once: joining them two at a time
  // copies the rows built so far at every step.
  auto refuseall = [&](int err) {
    zlk_runerror(err);
    for (int i = 0; i < n; ++i) drop(items[i]);
    return dettableau{nullptr, 0};
  };
  const int32_t cols = items[0].tab->getnbdim() >= 2 ? items[0].tab->getdim2() : 1;
  int64_t rows = 0;
  for (int i = 0; i < n; ++i) {
    const t_tableau* t = items[i].tab;
    if (t->getnbdim() > 2) return refuseall(262);
    if ((t->getnbdim() >= 2 ? t->getdim2() : 1) != cols) return refuseall(236);
    rows += t->getdim1();
    if (rows > INT32_MAX) return refuseall(236);
  }
  t_tableau* t = cols == 1 ? creeinit_tab(int32_t(rows)) : creeinit_tab2D(1, int32_t(rows), 1, cols);
  if (t) {
    list_elt_tab* e = t->getelts();
    for (int i = 0; i < n; ++i)
      for (list_elt_tab* s = items[i].tab->getelts(); s && e; s = s->next, e = e->next)
        s_const_to_const(t, e, s, items[i].temporary);
  }
  for (int i = 0; i < n; ++i) drop(items[i]);
  return dettableau{t, t ? 1 : 0};
}

dettableau cree_tab_colonnes(dettableau* items, int n) {
  if (n <= 0) return dettableau{nullptr, 0};
  if (n == 1) return items[0];
  auto dropall = [&] {
    for (int i = 0; i < n; ++i) drop(items[i]);
  };
  {
    // compact items of one height: one compact result
    int32_t rows, cols, r;
    int64_t total = 0;
    bool z = false, all = compactside(items[0].tab, rows, cols);
    for (int i = 0; i < n && all; ++i) {
      all = compactside(items[i].tab, r, cols) && r == rows;
      total += cols;
      z = z || (all && items[i].tab->compactcplx());
    }
    if (all && total <= INT32_MAX) {
      t_tableau* t = newcompact(rows, (int32_t)total, false, z);
      int64_t c0 = 0;
      for (int i = 0; i < n && t; ++i) {
        compactside(items[i].tab, r, cols);
        copyblock(t, (int32_t)total, 0, c0, items[i].tab, rows, cols);
        c0 += cols;
      }
      dropall();
      return dettableau{t, t ? 1 : 0};
    }
  }
  if (vectoritems(items, n)) return join_vectors_all(items, n, true);
  if (!plainitems(items, n)) {
    dettableau acc = items[0];
    for (int i = 1; i < n; ++i) acc = cree_tab_colonne(acc, items[i]);
    return acc;
  }
  // One result for all items, each element copied once, row by row
  auto refuseall = [&](int err) {
    zlk_runerror(err);
    dropall();
    return dettableau{nullptr, 0};
  };
  const int32_t rows = items[0].tab->getdim1();
  int64_t cols = 0;
  std::vector<list_elt_tab*> next((size_t)n);
  for (int i = 0; i < n; ++i) {
    const t_tableau* t = items[i].tab;
    if (t->getnbdim() > 2) return refuseall(238);
    if (t->getdim1() != rows) return refuseall(237);
    cols += t->getnbdim() >= 2 ? t->getdim2() : 1;
    if (cols > INT32_MAX) return refuseall(237);
    next[(size_t)i] = items[i].tab->getelts();
  }
  t_tableau* t = creeinit_tab2D(1, rows, 1, (int32_t)cols);
  if (t) {
    list_elt_tab* e = t->getelts();
    for (int32_t row = 0; row < rows; ++row)
      for (int i = 0; i < n; ++i) {
        const int32_t w = items[i].tab->getnbdim() >= 2 ? items[i].tab->getdim2() : 1;
        list_elt_tab*& s = next[(size_t)i];
        for (int32_t j = 0; j < w && s && e; ++j, s = s->next, e = e->next)
          s_const_to_const(t, e, s, items[i].temporary);
      }
  }
  dropall();
  return dettableau{t, t ? 1 : 0};
}

bool tableau_havetabnum(const t_tableau* array) {
  for (const list_elt_tab* e = array->getelts(); e; e = e->next) {
    const short f = e->data->getFlag();
    if (!idflag_isrealvec(f) && !idflag_iscplxvec(f)) return false;
  }
  return true;
}

t_tableau* tabnum_transpose(t_cctx* cctx, const t_tableau* array) {
  short kind = modenum_gettabnumreel(cctx);
  int32_t rows = 0, cols = 0;
  if (!tableau_havetabnum(array)) {
    zlk_runerror(cctx, 464);
    return nullptr;
  }
  if (!tableau_check(array, kind, rows, cols, true)) {
    zlk_runerror(cctx, 467);
    return nullptr;
  }
  if (array->Vsize(1, 2) != -1) {
    zlk_runerror(cctx, 466);
    return nullptr;
  }
  if (cols == 0) {
    zlk_runerror(cctx, 465);
    return nullptr;
  }
  if (!zlk_vecnum_cancreate(kind)) {
    zlk_runerror(cctx, 516, "transposevnum", modenum_getname(cctx->getModenum()));
    return nullptr;
  }
  const t_vecnum_vtable& rec = g_zlk_vecnum_vtable[kind];
  t_tableau* r = creeinit_tab(cols);
  list_elt_tab* d = r->getelts();
  for (int32_t j = 0; j < cols; ++j, d = d->next) {
    t_vecnum* v = rec.new_vecnum(nullptr, (uint64_t)rows);
    uint64_t i = 0;
    for (const list_elt_tab* e = array->getelts(); e; e = e->next, ++i)
      rec.copy_data1[e->data->getFlag()](v, i, static_cast<const t_vecnum*>(e->data), (uint64_t)j);
    init_elt_tab_idc(r, v, d);
  }
  if (zlk_errorflag()) {
    r->Vdelete();
    return nullptr;
  }
  return r;
}
