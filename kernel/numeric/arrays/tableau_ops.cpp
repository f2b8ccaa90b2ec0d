// The binary operators of arrays: element-wise arithmetic with arrays and
// other values, comparisons into arrays of 1 and 0 (and into one truth value
// for a condition), selection under a condition array, the power -1 as the
// inverse and the matrix product. Every element pair goes through the same
// identifier operation again, so arrays of arrays recurse and arrays of
// series compute with the series engine.
#include "coef/coefutil.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_ops.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "numbers/modes/modes.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/scriptops/scriptops.h"

namespace {

#define ZLK_TABLEAU_OP(NAME, CALL, ERR)                                                               \
  struct NAME {                                                                                      \
    static constexpr int error = ERR;                                                               \
    t_idcommon* operator()(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) const {         \
      return zlk_id_##CALL(c, a, at, b, bt);                                                         \
    }                                                                                                \
  };
ZLK_TABLEAU_OP(tableau_add, add, 234)
ZLK_TABLEAU_OP(tableau_sub, sub, 204)
ZLK_TABLEAU_OP(tableau_mul, mul, 235)
ZLK_TABLEAU_OP(tableau_multrmon, multrmon, 235)
ZLK_TABLEAU_OP(tableau_div, div, 420)
ZLK_TABLEAU_OP(tableau_mod, mod, 33)
ZLK_TABLEAU_OP(tableau_atan2, atan2, 32)
#undef ZLK_TABLEAU_OP

#define ZLK_TABLEAU_CMP(NAME, CALL) \
  struct NAME {                     \
    bool operator()(const t_idcommon* a, const t_idcommon* b) const { return zlk_id_##CALL<bool>(a, b); } \
  };
ZLK_TABLEAU_CMP(functorcmpeq, cmpeq)
ZLK_TABLEAU_CMP(functorcmpne, cmpne)
ZLK_TABLEAU_CMP(functorcmpgt, cmpgt)
ZLK_TABLEAU_CMP(functorcmpge, cmpge)
ZLK_TABLEAU_CMP(functorcmplt, cmplt)
ZLK_TABLEAU_CMP(functorcmple, cmple)
ZLK_TABLEAU_CMP(functorcmpand, cmpand)
ZLK_TABLEAU_CMP(functorcmpor, cmpor)
#undef ZLK_TABLEAU_CMP

t_tableau* tab(t_idcommon* o) { return static_cast<t_tableau*>(o); }
const t_tableau* tab(const t_idcommon* o) { return static_cast<const t_tableau*>(o); }

// A new anonymous array of a's dimensions, renumbered from 1 unless keep.
t_tableau* newlike(const t_tableau* a, bool keep) {
  return new t_tableau(nullptr, IDF_TABLEAU, a->getnbdim(), copy_dim_tab(a->getdims()), keep);
}

// Stores v in the result's record unless the walk has failed.
void store(t_tableau* r, list_elt_tab* e, t_idcommon* v) {
  if (!v) return;
  if (zlk_errorflag()) {
    v->Vdelete();
    return;
  }
  init_elt_tab_idc(r, v, e);
}

t_idcommon* failed(t_tableau* r) {
  if (r) r->Vdelete();
  return nullptr;
}
t_idcommon* finish(t_tableau* r) { return zlk_errorflag() ? failed(r) : r; }

// ---- arithmetic on compact arrays ----

// The coefficient operation a pair of numbers runs under the operator F, for
// the operators that compact arrays compute number by number.
template <class F>
struct compactop {
  static constexpr bool has = false;
  using G = void;
};
#define ZLK_COMPACTOP(F, OP)                          \
  template <>                                         \
  struct compactop<F> {                               \
    static constexpr bool has = true;                 \
    using G = OP<t_constante, t_constante>;           \
  };
ZLK_COMPACTOP(tableau_add, idcoefadd)
ZLK_COMPACTOP(tableau_sub, idcoefsub)
ZLK_COMPACTOP(tableau_mul, idcoefmul)
ZLK_COMPACTOP(tableau_div, idcoefdiv)
#undef ZLK_COMPACTOP

// One operand of a compact operation: a compact array, or one number.
struct t_compactside {
  const t_tableau* array;  // null for the number
  coef number;
  bool cplx() const { return array ? array->compactcplx() : number.flag != BH_DBL && number.flag != BH_ZERO; }
  coef at(int64_t k) const { return array ? tableau_compactcoef(array, k) : number; }
};

// The numbers of the result, through the coefficient operation G, without
// making any element: a new compact array over a copy of dims (renumbered from
// 1 unless keep). done false leaves the work to the records: another mode,
// or a result no compact block holds. After an error null, done true.
template <class G>
t_tableau* compact_binary(t_cctx* cctx, const t_tableau* shape, bool keep, const t_compactside& x,
                          const t_compactside& y, bool& done) {
  done = false;
  if (t_cctx::modenumof(cctx) != NUMDBL) return nullptr;
  const int64_t n = shape->getSize();
  const bool z = x.cplx() || y.cplx();
  const size_t w = z ? sizeof(complexe) : sizeof(double);
  void* out = zlk_requestok(zlk_requestbytes((uint64_t)n, w)) ? zlk_requestmalloc((uint64_t)n, w) : nullptr;
  if (!out) {
    done = true;
    return nullptr;
  }
  const bool errorbefore = zlk_errorflag();
  for (int64_t k = 0; k < n; ++k) {
    coef a = x.at(k), b = y.at(k);
    coef r = G()(cctx, a, 1, b, 1);
    complexe v;
    const bool failed = zlk_errorflag() != errorbefore;
    const bool fits = !failed && tableau_compactnumber(r, z, v);
    annulcoef(&r);
    if (!fits) {
      // the records stop at the first error too
      std::free(out);
      done = failed;
      return nullptr;
    }
    if (z)
      static_cast<complexe*>(out)[k] = v;
    else
      static_cast<double*>(out)[k] = v.re;
  }
  done = true;
  t_tableau* r = tableau_newcompact(nullptr, shape->getnbdim(), copy_dim_tab(shape->getdims()), z, out);
  if (!r) return nullptr;
  r->realigntobinf1(keep);
  tableau_compactcanonical(r);
  return r;
}

// A number that a compact operation takes: a numeric constant a compact block
// of doubles or complex doubles can hold.
bool compact_number(const t_idcommon* o, coef& c) {
  complexe x;
  if (o->getFlag() != IDF_CONSTANTE) return false;
  c = static_cast<const t_constante*>(o)->getcoef();
  return tableau_compactnumber(c, true, x);
}

// ---- arithmetic ----

// The element-wise result on the records: a handed-over operand becomes it.
template <class F>
t_idcommon* tableau_2op_records(t_cctx* cctx, t_tableau* a, int at, t_tableau* b, int bt, bool keep) {
  t_tableau* r = at ? a : bt ? b : newlike(a, keep);
  if (r == a || r == b) r->realigntobinf1(keep);
  F f;
  for (list_elt_tab *ea = a->getelts(), *eb = b->getelts(), *er = r->getelts(); ea && !zlk_errorflag();
       ea = ea->next, eb = eb->next, er = er->next) {
    t_idcommon* right = tableau_movedata(eb, bt != 0);
    t_idcommon* left = tableau_movedata(ea, at != 0);
    store(r, er, f(cctx, left, at, right, bt));
  }
  if (at && a != r) a->Vdelete();
  if (bt && b != r) b->Vdelete();
  return finish(r);
}

bool compactpair(const t_tableau* a, const t_tableau* b) {
  return a->iscompact() && b->iscompact() && a->getFlag() == IDF_TABLEAU && b->getFlag() == IDF_TABLEAU;
}

template <class F>
t_idcommon* tableau_2op(t_cctx* cctx, t_idcommon* ao, int at, t_idcommon* bo, int bt) {
  t_tableau *a = tab(ao), *b = tab(bo);
  bool keep = false;
  if (!tableau_check_size(a, b, keep)) {
    zlk_runerror(F::error, a->getkindword(), b->getkindword());  // the kinds, for the texts that name them
    if (at) a->Vdelete();
    if (bt) b->Vdelete();
    return nullptr;
  }
  if constexpr (compactop<F>::has) {
    if (compactpair(a, b)) {
      bool done = false;
      t_tableau* r = compact_binary<typename compactop<F>::G>(cctx, a, keep, t_compactside{a, coef_zero()},
                                                              t_compactside{b, coef_zero()}, done);
      if (done) {
        if (at) a->Vdelete();
        if (bt) b->Vdelete();
        return r;
      }
    }
  }
  return tableau_2op_records<F>(cctx, a, at, b, bt, keep);
}

// The one-array result: a handed-over array itself, without its name.
t_tableau* create_or_use(t_tableau* a, int at) {
  if (!at) return newlike(a, true);
  a->setName(nullptr);
  return a;
}

// An array with another value on either side: the value goes in as borrowed,
// since every element uses it.
template <class F, bool ARRAYFIRST>
t_idcommon* tableau_valueop(t_cctx* cctx, t_idcommon* ao, int at, t_idcommon* o, int ot) {
  t_tableau* a = tab(ao);
  if constexpr (compactop<F>::has) {
    coef c;
    if (a->iscompact() && a->getFlag() == IDF_TABLEAU && compact_number(o, c)) {
      bool done = false;
      const t_compactside s{a, coef_zero()}, v{nullptr, c};
      t_tableau* r = compact_binary<typename compactop<F>::G>(cctx, a, true, ARRAYFIRST ? s : v,
                                                              ARRAYFIRST ? v : s, done);
      if (done) {
        if (at) a->Vdelete();
        if (ot) o->Vdelete();
        return r;
      }
    }
  }
  t_tableau* r = create_or_use(a, at);
  F f;
  for (list_elt_tab *ea = a->getelts(), *er = r->getelts(); ea && !zlk_errorflag(); ea = ea->next, er = er->next) {
    t_idcommon* e = tableau_movedata(ea, at != 0);
    store(r, er, ARRAYFIRST ? f(cctx, e, at, o, 0) : f(cctx, o, 0, e, at));
  }
  if (ot) o->Vdelete();
  return finish(r);
}
template <class F>
t_idcommon* tableauobj_2op(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* o, int ot) {
  return tableau_valueop<F, true>(cctx, a, at, o, ot);
}
template <class F>
t_idcommon* objtableau_2op(t_cctx* cctx, t_idcommon* o, int ot, t_idcommon* a, int at) {
  return tableau_valueop<F, false>(cctx, a, at, o, ot);
}

// A new array whose element i is g(a_i, b_i), both read in place; error err
// when the shapes differ.
template <class G>
t_idcommon* tableau_pairwise(const t_idcommon* ao, const t_idcommon* bo, int err, G g) {
  const t_tableau *a = tab(ao), *b = tab(bo);
  bool keep = false;
  if (!tableau_check_size(a, b, keep)) {
    zlk_runerror(err, a->getkindword(), b->getkindword());
    return nullptr;
  }
  t_tableau* r = newlike(a, keep);
  for (list_elt_tab *ea = a->getelts(), *eb = b->getelts(), *er = r->getelts(); ea && !zlk_errorflag();
       ea = ea->next, eb = eb->next, er = er->next)
    store(r, er, g(ea->data, eb->data));
  return finish(r);
}

t_idcommon* tableau_crochet_poisson(const t_idcommon* a, const t_idcommon* b, int form) {
  return tableau_pairwise(a, b, 541, [form](const t_idcommon* x, const t_idcommon* y) {
    return zlk_id_crochet_poisson(x, y, form);
  });
}

// ---- comparisons ----

t_idcommon* truth(bool t) { return t ? new t_constante(nullptr, 1) : new t_constante(nullptr); }

template <class F>
t_idcommon* tableau_2cmp(const t_idcommon* a, const t_idcommon* b) {
  return tableau_pairwise(a, b, 549, [](const t_idcommon* x, const t_idcommon* y) { return truth(F()(x, y)); });
}

template <class F, bool ARRAYFIRST>
t_idcommon* tableau_cmpvalue(const t_idcommon* x, const t_idcommon* y) {
  const t_tableau* a = tab(ARRAYFIRST ? x : y);
  const t_idcommon* o = ARRAYFIRST ? y : x;
  t_tableau* r = newlike(a, true);
  F f;
  for (list_elt_tab *ea = a->getelts(), *er = r->getelts(); ea && !zlk_errorflag(); ea = ea->next, er = er->next) {
    const bool t = ARRAYFIRST ? f(ea->data, o) : f(o, ea->data);
    store(r, er, truth(t));
  }
  return finish(r);
}
template <class F>
t_idcommon* tableauobj_2cmp(const t_idcommon* a, const t_idcommon* o) {
  return tableau_cmpvalue<F, true>(a, o);
}
template <class F>
t_idcommon* objtableau_2cmp(const t_idcommon* o, const t_idcommon* a) {
  return tableau_cmpvalue<F, false>(o, a);
}

// ---- truth values ----

// Number k of a compact block, a double widened.
complexe compactat(const t_tableau* t, int64_t k) {
  if (t->compactcplx()) return static_cast<const complexe*>(t->compactdata())[k];
  return complexe{static_cast<const double*>(t->compactdata())[k], 0.0};
}

// The one truth value of two arrays (a condition of if or while): equal when
// the shapes agree and every pair of elements is equal; not equal as soon as
// one pair differs or the shapes do. Two compact arrays compare their blocks.
template <bool EQ>
bool tableau_truth(const t_idcommon* ao, const t_idcommon* bo) {
  const t_tableau *a = tab(ao), *b = tab(bo);
  if (!tableau_check_size(a, b)) return !EQ;
  if (a->iscompact() && b->iscompact()) {
    for (int64_t k = 0; k < a->getSize(); ++k) {
      const complexe x = compactat(a, k), y = compactat(b, k);
      // a NaN equals nothing, itself included
      if (!(x.re == y.re && x.im == y.im)) return !EQ;
    }
    return EQ;
  }
  for (const list_elt_tab *ea = a->getelts(), *eb = b->getelts(); ea && eb; ea = ea->next, eb = eb->next) {
    const bool differ = EQ ? !zlk_id_cmpeq<bool>(ea->data, eb->data) : zlk_id_cmpne<bool>(ea->data, eb->data);
    if (differ) return !EQ;
  }
  return EQ;
}

// ---- selection ----

// A condition element: a numeric constant holding an integer, else 485.
bool condition(const list_elt_tab* e, long long& v) {
  const t_idcommon* c = e->data;
  if (c->getFlag() != IDF_CONSTANTE || !static_cast<const t_constante*>(c)->islonginteger()) {
    zlk_runerror(485);
    return false;
  }
  v = static_cast<const t_constante*>(c)->getlonginteger();
  return true;
}

// Element i of r: pick(i, condition i) copied.
template <class P>
t_idcommon* select_into(t_tableau* r, const t_tableau* cond, P pick) {
  int32_t i = 0;
  for (list_elt_tab *ec = cond->getelts(), *er = r->getelts(); ec && !zlk_errorflag(); ec = ec->next, er = er->next, ++i) {
    long long c = 0;
    if (!condition(ec, c)) break;
    store(r, er, pick(i, c)->Vcopy());
  }
  return finish(r);
}

bool isarray(const t_idcommon* o) { return o->getFlag() == IDF_TABLEAU; }

}  // namespace

t_idcommon* tab_condternaire_tabtab(const t_idcommon* cond, const t_idcommon* ao, const t_idcommon* bo) {
  if (!isarray(cond)) {
    zlk_runerror(485);
    return nullptr;
  }
  const t_tableau *a = tab(ao), *b = tab(bo), *c = tab(cond);
  bool keep = false, ckeep = false;
  if (!tableau_check_size(a, b, keep) || !tableau_check_size(c, a, ckeep)) {
    zlk_runerror(549);
    return nullptr;
  }
  return select_into(newlike(a, keep), c,
                     [&](int32_t i, long long v) { return v == 1 ? a->getid(i) : b->getid(i); });
}

t_idcommon* tab_condternaire_tabconst_an(const t_idcommon* cond, const t_idcommon* array, const t_idcommon* value,
                                        int selector) {
  if (!isarray(cond)) {
    zlk_runerror(485);
    return nullptr;
  }
  const t_tableau *a = tab(array), *c = tab(cond);
  if (!tableau_check_size(c, a)) {
    zlk_runerror(549);
    return nullptr;
  }
  return select_into(newlike(a, true), c,
                     [&](int32_t i, long long v) { return v == selector ? a->getid(i) : value; });
}

t_idcommon* tab_condternaire_tabconst(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b) {
  return tab_condternaire_tabconst_an(cond, a, b, 1);
}
t_idcommon* tab_condternaire_consttab(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b) {
  return tab_condternaire_tabconst_an(cond, b, a, 0);
}

t_idcommon* tab_condternaire_constconst(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b) {
  const t_tableau* c = tab(cond);
  return select_into(newlike(c, true), c, [&](int32_t, long long v) { return v == 1 ? a : b; });
}

t_idcommon* tab_cmpcondternaire_idid(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b) {
  if (!isarray(cond)) {
    zlk_runerror(485);
    return nullptr;
  }
  return tab_condternaire_constconst(cond, a, b);
}

namespace {
t_tableau_matrixops g_matrixops{};
}  // namespace

void tableau_setmatrixops(t_tableau_matrixops ops) { g_matrixops = ops; }

t_idcommon* tabser_pow(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* e, int et) {
  const bool minusone = e->getFlag() == IDF_CONSTANTE && static_cast<t_constante*>(e)->islonginteger() &&
                        static_cast<t_constante*>(e)->getlonginteger() == -1;
  if (et) e->Vdelete();
  if (minusone) {
    if (g_matrixops.inverse) return g_matrixops.inverse(cctx, tab(a), at);
    zlk_runerror(473, "tableau_setmatrixops");
    if (at) a->Vdelete();
    return nullptr;
  }
  zlk_runerror(410);
  if (at) a->Vdelete();
  return nullptr;
}

namespace {
t_idcommon* tableau_matrixmul(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* b, int bt) {
  if (g_matrixops.multiply) return g_matrixops.multiply(cctx, tab(a), at, tab(b), bt);
  zlk_runerror(473, "tableau_setmatrixops");
  if (at) a->Vdelete();
  if (bt) b->Vdelete();
  return nullptr;
}
// An array times a numerical vector: the vector is the one column of a
// matrix, and the product's one column is the result, a vector (as numpy's
// A @ v).
t_idcommon* tableau_vecmatrixmul(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* b, int bt) {
  if (!zlk_id_isvecnum(b)) {
    zlk_runerror(573, a->getkindword(), b->getkindword());
    if (at) a->Vdelete();
    if (bt) b->Vdelete();
    return nullptr;
  }
  auto* column = new t_tableau(1, IDF_TABLEAU);
  column->getelt(0)->data = bt ? b : b->Vcopy();
  t_idcommon* r = tableau_matrixmul(cctx, a, at, column, 1);
  if (!r) return nullptr;
  auto* t = static_cast<t_tableau*>(r);
  if (t->getFlag() != IDF_TABLEAU || t->getSize() != 1) return r;
  t_idcommon* v = t->getelt(0)->data;
  t->getelt(0)->data = nullptr;
  t->Vdelete();
  return v;
}
// N*V with N a matrix of numbers and V a vector as long as a row of N: each
// element of N times V, as the language says, but the matrix product is what
// such a product usually means, and it is written N . V.
constexpr int ZLK_WARN_ELEMENTWISE_NOT_MATRIX = 1509;

t_idcommon* tableau_vecmul(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* o, int ot) {
  const t_tableau* t = tab(a);
  if (zlk_id_isvecnum(o) && t->getnbdim() == 2 && t->getdim2() == o->Vsize(0, 0)) {
    bool numbers = true;
    for (int32_t i = 0; numbers && i < t->getSize(); ++i)
      numbers = t->getid(i) && t->getid(i)->Visrealorcplx();
    if (numbers) zlk_runwarning(cctx, ZLK_WARN_ELEMENTWISE_NOT_MATRIX);
  }
  return tableauobj_2op<tableau_mul>(cctx, a, at, o, ot);
}
}  // namespace

// ---- registration ----

void tabser_vtable_addtype(short a, short k) {
  t_id_vtable* v = g_zlk_id_vtable;
#define ZLK_MIXED(COL, F)                      \
  v[a].COL[k] = tableauobj_2op<F>;             \
  v[k].COL[a] = objtableau_2op<F>;
  ZLK_MIXED(mul, tableau_mul)
  ZLK_MIXED(multrmon, tableau_multrmon)
  ZLK_MIXED(add, tableau_add)
  ZLK_MIXED(div, tableau_div)
  ZLK_MIXED(sub, tableau_sub)
  ZLK_MIXED(mod, tableau_mod)
  ZLK_MIXED(atan2, tableau_atan2)
#undef ZLK_MIXED
#define ZLK_MIXEDCMP(COL, F)                   \
  v[a].COL[k] = tableauobj_2cmp<F>;            \
  v[k].COL[a] = objtableau_2cmp<F>;
  ZLK_MIXEDCMP(cmpeq, functorcmpeq)
  ZLK_MIXEDCMP(cmpne, functorcmpne)
  ZLK_MIXEDCMP(cmpgt, functorcmpgt)
  ZLK_MIXEDCMP(cmpge, functorcmpge)
  ZLK_MIXEDCMP(cmplt, functorcmplt)
  ZLK_MIXEDCMP(cmple, functorcmple)
#undef ZLK_MIXEDCMP
  if (k != a) v[a].matrixmul[k] = tableau_vecmatrixmul;
  v[a].mul[k] = tableau_vecmul;
  v[a].cmpcondternaire[k] = tab_condternaire_tabconst;
  v[k].cmpcondternaire[a] = tab_condternaire_consttab;
}

void tabser_vtable_init_cmn(short a) {
  t_id_vtable* v = g_zlk_id_vtable;
  v[a].addtype = tabser_vtable_addtype;
  for (short k = 1; k < zlk_id_vtable_count(); ++k) tabser_vtable_addtype(a, k);
  v[a].mul[a] = tableau_2op<tableau_mul>;
  v[a].multrmon[a] = tableau_2op<tableau_multrmon>;
  v[a].add[a] = tableau_2op<tableau_add>;
  v[a].div[a] = tableau_2op<tableau_div>;
  v[a].sub[a] = tableau_2op<tableau_sub>;
  v[a].mod[a] = tableau_2op<tableau_mod>;
  v[a].atan2[a] = tableau_2op<tableau_atan2>;
  v[a].crochet_poisson[a] = tableau_crochet_poisson;
  v[a].cmpeq[a] = tableau_2cmp<functorcmpeq>;
  v[a].cmpne[a] = tableau_2cmp<functorcmpne>;
  v[a].cmpgt[a] = tableau_2cmp<functorcmpgt>;
  v[a].cmpge[a] = tableau_2cmp<functorcmpge>;
  v[a].cmplt[a] = tableau_2cmp<functorcmplt>;
  v[a].cmple[a] = tableau_2cmp<functorcmple>;
  v[a].cmpand[a] = tableau_2cmp<functorcmpand>;
  v[a].cmpor[a] = tableau_2cmp<functorcmpor>;
  v[a].cmpeq_bool[a] = tableau_truth<true>;
  v[a].cmpne_bool[a] = tableau_truth<false>;
  v[a].cmpcondternaire[a] = tab_condternaire_tabtab;
  v[a].pow[IDF_CONSTANTE] = tabser_pow;
  v[a].matrixmul[a] = tableau_matrixmul;
}
