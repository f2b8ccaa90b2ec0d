// Vectors of 32-bit residues and the fast evaluator's kernels on them. Every
// arithmetic step is one Montgomery primitive with the record held in a local
// copy; the grid kernels recompute the powers of a variable only when its
// value changes and re-run only the nodes of the levels below it.
#include "algebra/intmod/vecnumintmodsmall.h"
#include <algorithm>
#include <climits>
#include "algebra/intmod/intmod.h"
#include "coef/intmodcoef.h"
#include "numeric/vectors/vectors.h"
#include "polynomials/poleval.h"
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

template <class S>
t_vecnum* t_vecnumintmodsmall<S>::new_vecnum(const char* name, uint64_t n) {
  if (!zlk_vecnum_countok(n)) return nullptr;
  t_vecnumintmodsmall* v = new t_vecnumintmodsmall(name);
  if (!v->Vreset(n, 1, 0, true)) {
    v->Vdelete();
    return nullptr;
  }
  return v;
}

template <class S>
bool t_vecnumintmodsmall<S>::Vreset(uint64_t n, int clear, int align, bool checked) {
  if (!zlk_vecnum_countok(n)) return false;
  // a checked block is had before the old one goes, so that a refusal keeps it
  datatype* p = checked && n ? allocatevector(n, align, true) : nullptr;
  if (checked && n && !p) return false;
  empty();
  if (n == 0) return true;
  this->setRaw(p ? p : allocatevector(n, align), n, align);
  if (clear)
    for (uint64_t i = 0; i < n; ++i) getdata()[i] = 0;
  return true;
}

template <class S>
void t_vecnumintmodsmall<S>::VcopyFrom(uint64_t pos, const t_vecnum* src, uint64_t first, uint64_t last) {
  // the callers match the kinds: no script reaches another one
  if (src->getFlag() != this->getFlag()) zlk_iceerror(1010, "t_vecnumintmodsmall::VcopyFrom", (int)src->getFlag());
  const datatype* from = static_cast<const t_vecnumintmodsmall*>(src)->getdata();
  for (uint64_t k = 0; first + k <= last; ++k) getdata()[pos + k] = from[first + k];
}

template <class S>
t_idcommon* t_vecnumintmodsmall<S>::Vcopy() const {
  t_vecnumintmodsmall* r = new t_vecnumintmodsmall(nullptr, getSize(), m_modp);
  if (getSize()) r->VcopyFrom(0, this, 0, getSize() - 1);
  return r;
}

template <class S>
void t_vecnumintmodsmall<S>::Vdebug(FILE* f) const {
  const char* name = this->getName();
  fprintf(f, "t_vecnumintmodsmall<%zu bits>('%s' = {", sizeof(datatype) * 8, name ? name : "");
  for (uint32_t i = 0; i < getSize(); ++i) fprintf(f, "%lld,", (long long)m_modp.to_ext(getdata()[i]));
  fputs("})", f);
}

template <class S>
int t_vecnumintmodsmall<S>::VgeteBHType() const {
  return t_intmodcoef<datatype>::getFlag();
}

template class t_vecnumintmodsmall<t_modscalar1<unsigned int> >;

namespace {

typedef t_modscalar1<unsigned int> S32;
typedef t_vecnumintmod32 V;

const V& vec(const t_vecnum* v) { return *static_cast<const V*>(v); }

// x^e; a negative exponent is the inverse's power, and zero to a negative
// power is run-time error 302 (the value then 0).
unsigned power(unsigned x, int e, const S32& s) {
  if (e >= 0) return modpow1(x, (uint32_t)e, s);
  if (x == 0) {
    zlk_runerror(302);
    return 0;
  }
  const unsigned inv = s.from_ext(modinv(s.to_ext(x), s));
  return modpow1(inv, (uint32_t)(-(int64_t)e), s);
}

}  // namespace

void vecnumintmod_poleval_eval_pow_ui(V& powers, const V& g, uint64_t i, const t_basicvector2<int>& vars,
                                      const t_basicvector2<int>& exps, int v) {
  const S32 s = powers.getmodp();
  const unsigned x = *g.get(i);
  for (uint64_t j = 0; j < exps.getsize(); ++j)
    if (vars[j] == v) powers.set(j, power(x, exps[j], s));
}

namespace {

// The nodes of level l (1-based) at the value x of its variable l - 1: Horner
// over the node's cells, by the coordinate itself between the cells of a
// dense node and by the power bound to each cell of a sparse one.
void levelnodes(t_polevalsingle& e, int l, unsigned x, const S32& s) {
  unsigned* st = e.getstack<V>().getdata();
  const unsigned* pw = e.getpuissval<V>().getdata();
  const int* loc = e.getpuissloc().getdata();
  const bool dense = e.isdense();
  for (uint64_t i = e.getnodes_begin(l); i <= e.getnodes_end(l); ++i) {
    const t_polevalnode& nd = e.getnode(i);
    unsigned acc = 0;
    if (dense) {
      for (int32_t k = nd.begin(); k < nd.end(); ++k) acc = modmul(modadd(acc, st[k], s), x, s);
      acc = modmul(modadd(acc, st[nd.end()], s), pw[loc[nd.end()]], s);
    } else {
      for (int32_t k = nd.begin(); k <= nd.end(); ++k) acc = modmul(modadd(acc, st[k], s), pw[loc[k]], s);
    }
    st[nd.result()] = acc;
  }
}

// Level l of the grid walk: for each value of variable l - 1 its powers and
// its level's nodes, then the levels below; level 1 stores one value per
// combination (with a mask, only the selected ones are computed and stored).
template <bool MASKED>
void gridrec(t_polevalsingle& e, const t_vectorptr<t_vecnum*>& grid, const t_basicvector<bool>* mask, int l, V& result,
             uint64_t& out, const S32& s) {
  const V& g = vec(grid[(uint64_t)(l - 1)]);
  const bool have = e.getnbnodes() != 0 && e.gethavenodes(l);
  V& powers = e.getpuissval<V>();
  const unsigned* st = e.getstack<V>().getdata();
  for (uint32_t i = 0; i < g.getSize(); ++i) {
    if (l == 1 && MASKED && !(*mask)[out]) {
      ++out;
      continue;
    }
    vecnumintmod_poleval_eval_pow_ui(powers, g, i, e.getpuissvar(), e.getpuisspres(), l - 1);
    if (have) levelnodes(e, l, *g.get(i), s);
    if (l > 1) {
      gridrec<MASKED>(e, grid, mask, l - 1, result, out, s);
    } else {
      // the whole polynomial: the result cell of level 1's first node, or
      // cell 0 when level 1 has none
      const uint64_t root = have ? (uint64_t)e.getnode(e.getnodes_begin(1)).result() : 0;
      result.set(out++, st[root]);
    }
  }
}

template <bool MASKED>
bool evalgrid(t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid, const t_basicvector<bool>* mask,
              t_vecnum* result, const char* name) {
  const int n = e->getnbvar();
  // the combinations, counted before anything is written (saturated above
  // any vector's count)
  const bool shaped = n >= 1 && grid.getsize() >= (uint64_t)n;
  uint64_t points = 1;
  for (int k = 0; shaped && k < n; ++k) {
    points *= vec(grid[(uint64_t)k]).getSize();
    if (points > ZLK_VECNUM_MAXCOUNT) points = ZLK_VECNUM_MAXCOUNT + 1;
  }
  if (!shaped || points != result->getSize() || (MASKED && mask->getsize() < points))
    zlk_iceerror(1113, name, (int)std::min<uint64_t>(points, INT_MAX), (int)result->getSize());
  V& r = *static_cast<V*>(result);
  e->getpuissval<V>().setmodp(r.getmodp());
  uint64_t out = 0;
  gridrec<MASKED>(*e, grid, mask, n, r, out, r.getmodp());
  return true;
}

}  // namespace

bool vecnumintmodsmall_poleval_evalsingle(t_cctx*, t_polevalsingle* e, const t_vecnum* point) {
  const V& x = vec(point);
  V& powers = e->getpuissval<V>();
  const S32 s = powers.getmodp();
  const t_basicvector2<int>& vars = e->getpuissvar();
  const t_basicvector2<int>& exps = e->getpuisspres();
  for (uint64_t j = 0; j < exps.getsize(); ++j) powers.set(j, power(*x.get((uint64_t)vars[j]), exps[j], s));
  if (e->getnbnodes() == 0) return true;
  for (int l = e->getnbvar(); l >= 1; --l)
    if (e->gethavenodes(l)) levelnodes(*e, l, *x.get((uint64_t)(l - 1)), s);
  return true;
}

bool vecnumintmodsmall_poleval_evalgriddense_unsigned(t_cctx*, t_polevalsingle* e,
                                                       const t_vectorptr<t_vecnum*>& grid, t_vecnum* result) {
  return evalgrid<false>(e, grid, nullptr, result, "vecnumintmodsmall_poleval_evalgriddense_unsigned");
}

bool vecnumintmodsmall_poleval_evalgridsparse_unsigned(t_cctx*, t_polevalsingle* e,
                                                        const t_vectorptr<t_vecnum*>& grid,
                                                        const t_basicvector<bool>& mask, t_vecnum* result) {
  return evalgrid<true>(e, grid, &mask, result, "vecnumintmodsmall_poleval_evalgridsparse_unsigned");
}

namespace {
unsigned residue(const coef& c) {
  unsigned r;
  t_intmodcoef<unsigned int>::coef2data(r, c);
  return r;
}
// The evaluator's stack cells from the compiled coefficients, and back.
void coef2data(t_vecnum* v, int32_t i, const coef& c) { static_cast<V*>(v)->set((uint64_t)i, residue(c)); }
coef data2coef(const t_vecnum* v, int32_t i) { return t_intmodcoef<unsigned int>::copy2coef(*vec(v).get((uint64_t)i)); }
// Read as a value in any numeric mode, a residue vector stays what it is: no
// mode holds residues, and what a command cannot take it refuses by name.
t_vecnum* convert_self(t_vecnum* v) { return v; }
t_vecnum* convertcopy_self(const t_vecnum* v) { return static_cast<t_vecnum*>(v->Vcopy()); }
}  // namespace

void vecnumintmodsmall_affect_coef_borne(t_vecnum* v, const coef& c, tabnum_borne r) {
  static_cast<V*>(v)->set(r, residue(c));
}

void vecnumintmodsmall_vtable_init() {
  zlk_idcommontmpl_vtable_init<V>(0, 0);
  const short f = V::getregisteredflag();
  const int k = t_intmodcoef<unsigned int>::getFlag();
  // the vector table has a record for the first flags only, and the cells of
  // the residues need their kind
  if (f < 0 || f >= ZLK_VECNUM_NBKIND || k <= 0) zlk_iceerror(1000, "vecnumintmodsmall_vtable_init", (int)f);
  t_vecnum_vtable& r = g_zlk_vecnum_vtable[f];
  r.new_vecnum = V::new_vecnum;
  for (int c : {(int)BH_ZERO, k}) {
    r.affect_coef_borne[c] = vecnumintmodsmall_affect_coef_borne;
    r.coef2data[c] = coef2data;
  }
  r.data2coef = data2coef;
  for (short m : {f, (short)IDF_VECDBL, (short)IDF_VECZDBL}) {
    g_zlk_vecnum_vtable[m].modenum_convert[f] = convert_self;
    g_zlk_vecnum_vtable[m].modenum_convertcopy[f] = convertcopy_self;
  }
  r.poleval_evalsingle = vecnumintmodsmall_poleval_evalsingle;
  r.poleval_evalgrid = vecnumintmodsmall_poleval_evalgriddense_unsigned;
  r.poleval_evalgridsparse = vecnumintmodsmall_poleval_evalgridsparse_unsigned;
}
