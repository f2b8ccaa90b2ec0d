// Conversion of recursive values to homogeneous blocks: every number of the
// tree is placed at the rank of its exponent vector in the block of its total
// degree. The tree is walked in ascending lexicographic order of the exponent
// vectors, so the search in each degree's exponent table resumes where the
// previous one stopped.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/cells/hcoef_modenum.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/cells/hcoef_walk.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "blocks/homog/homog_expand.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/mp/mp.h"
#include "blocks/homog/homog.h"
#include "series/recpoly/recpoly.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/flat/flat.h"

namespace {

constexpr int kMaxDenseExponent = 65535;

// The walk's state, kept from one homogeneous part of a tree to the next:
// a tree of many small parts pays for its vectors once.
struct t_homogsave {
  t_variable* const* vars;
  int nvar;
  int degmax;
  // per degree up to the highest one met, grown as degrees come (a product
  // opens one a job, most of whose degrees it never meets)
  std::vector<Hcoef> blocks;     // one per degree, empty until used
  std::vector<const t_homogtabexp_base*> tabs;  // per degree in use: its exponent table
  std::vector<int> start;        // per degree: the rank found last
  std::vector<uint32_t> exps;    // exponents met on the way down
  int lowest = INT_MAX, highest = -1;  // the degrees of the part in use: no other block holds elements
  bool failed = false;
  // the tree's numbers are moved into the blocks, not copied: the caller
  // drops the tree, whatever the outcome
  bool take = false;

  t_homogsave(t_variable* const* v, int n, bool move)
      : vars(v), nvar(n), degmax((int)g_homoginfo.degmax()), take(move) {
    exps.assign((size_t)(n > 0 ? n : 1), 0);
  }
  ~t_homogsave() {
    for (int d = lowest; d <= highest; ++d) Hcoef_free(&blocks[d]);
  }
  t_homogsave(const t_homogsave&) = delete;
  t_homogsave& operator=(const t_homogsave&) = delete;

  // The block series of the numbers placed, the state left for the next part.
  // Memory refused (error 436) on the way leaves the blocks not yet moved
  // here, and frees what holds those moved.
  coef build() {
    t_variable** v = Hvar_copy(vars, nvar);
    Hterme* s = nullptr;
    t_cctx* ctx = t_cctx::getLocalCctx();
    try {
      s = Hterme_create(lowest, highest);
      for (int d = lowest; d <= highest; ++d) {
        Hcoef& b = blocks[d];
        if (b.kind != 0 && ctx && ctx->getHomog_Compact()) Hcompact_compress(ctx, &b);
        Hterme_at(s, d) = b;
        b = Hcoef{};
      }
    } catch (...) {
      if (s) hfree_terme(s);
      free(v);
      throw;
    }
    lowest = INT_MAX, highest = -1;
    // only non-zero numbers were placed: every block in use holds one
    return Hpoly_coef(Hpoly{v, s, nvar});
  }

  // The coordinate of x among the homogeneous variables from s on; -1 when it
  // is not one of them.
  int coordinate(const t_variable* x, int s) const {
    for (int k = s; k < nvar; ++k)
      if (vars[k] == x) return k;
    return -1;
  }

  // The walk calls it out of line (a call is little beside its visits of
  // zeros), the product's leaves in line (a call per number costs them more
  // than the code it repeats).
  [[gnu::noinline]] void number(coef& c, int s) { number_inline(c, s); }
  [[gnu::always_inline]] void number_inline(coef& c, int s) {
    for (int k = s; k < nvar; ++k) exps[k] = 0;
    int rank;
    Hcoef* at = locate(c.flag, zlk_iszero(c), rank);
    if (!at) return;
    Hcoef& b = *at;
    if (c.flag == BH_DBL && b.kind == BH_DBL && add_double(b, rank, c)) return;
    if (take && place(b, rank, c)) return;
    // the elements are zeros: adding the number stores it, the block taking
    // the kind that holds both when they differ
    if (!Haddbloccst(&b, rank, &c)) failed = true;
  }

  // The block of the degree of exps, made of the kind given when the degree
  // has none in this part, and the rank of exps there; null for a zero
  // number (once its degree is checked) or after an error (failed).
  [[gnu::always_inline]] Hcoef* locate(int kind, bool zero, int& rank) {
    int64_t d = 0;
    for (int k = 0; k < nvar; ++k) d += exps[k];
    if (d > degmax) {
      zlk_runerror(320, degmax);
      failed = true;
      return nullptr;
    }
    if (zero) return nullptr;
    if ((size_t)d >= blocks.size()) grow((size_t)d + 1);
    Hcoef& b = blocks[d];
    if (b.kind == 0) {
      // the degree's first number in this part: its block and table
      const int n = g_homoginfo.size((int)d);
      if (n < 0 || !g_homoginfo.Hrequest_tab_exp((int)d) || !HDALkind_ready(kind, "homogene")) {
        failed = true;
        return nullptr;
      }
      tabs[d] = g_homoginfo.Hgettabexpb((int)d);
      start[d] = 0;
      b = Hcoef_cree(n, kind, eBHTypeCompact_NO);
      lowest = std::min(lowest, (int)d);
      highest = std::max(highest, (int)d);
    }
    // two variables: row r is (r, d - r)
    if (nvar == 2) {
      rank = (int)exps[0];
      return &b;
    }
    const t_homogtabexp_base* t = tabs[d];
    int& pos = start[d];
    rank = t->Vlocate(exps.data(), pos, nvar);
    if (rank < 0) {
      // a tree out of the table's order: search from the start
      pos = 0;
      rank = t->Vlocate(exps.data(), pos, nvar);
    }
    if (rank < 0) zlk_iceerror(1011, "saveHcoef_cmn", (int)d);
    return &b;
  }

  // Room for the degrees below n (out of line: once a degree at most).
  [[gnu::noinline]] void grow(size_t n) {
    blocks.resize(n, Hcoef{});
    tabs.resize(n, nullptr);
    start.resize(n, 0);
  }

  // The double c added to element rank of the double block b by the kernel
  // Haddbloccst would look up, where it is the kind's; false otherwise.
  static bool add_double(Hcoef& b, int rank, const coef& c) {
    constexpr auto dbl = zlk_Hcoef_add_cst_indice_Hcoef<t_hcoef_elem<BH_DBL>, t_hcoef_cst<BH_DBL>>;
    if (coef_kindrec(BH_DBL).Hcoef_add_cst_indice[BH_DBL] != dbl) return false;
    dbl(&b, rank, &c);
    return true;
  }

  // The GMP number c moved into the zero element rank of b, where b's kind
  // holds it without conversion, and c dropped; false otherwise. Limbs a cell
  // holds in itself (coef/coef_numtypes.h) go with the cell: those are copied.
  static bool place(Hcoef& b, int rank, coef& c) {
    if (b.compact != eBHTypeCompact_NO) return false;
    auto move = [](__mpz_struct* to, __mpz_struct* from) {
      if (zlk_mpz_ownlimb(from)) mpz_set(to, from);
      else mpz_swap(to, from);
    };
    if (c.flag == BH_INTMP && (b.kind == BH_INTMP || b.kind == BH_RATMP)) {
      // (a zero fraction's denominator is already 1)
      __mpz_struct* to = b.kind == BH_INTMP ? &static_cast<__mpz_struct*>(b.data)[rank]
                                            : mpq_numref(&static_cast<__mpq_struct*>(b.data)[rank]);
      move(to, intmpof(c));
    } else if (c.flag == BH_RATMP && b.kind == BH_RATMP) {
      __mpq_struct* to = &static_cast<__mpq_struct*>(b.data)[rank];
      move(mpq_numref(to), mpq_numref(ratmpof(c)));
      move(mpq_denref(to), mpq_denref(ratmpof(c)));
    } else {
      return false;
    }
    annulcoef(&c);
    return true;
  }

  void walk(coef& c, int s) {
    if (failed) return;
    switch (c.flag) {
      case BH_ZERO:
      case BH_HOMOG:
      case BH_HDAL: return;
      case BH_POLY: {
        polynome& p = coef2poly(c);
        const int k = coordinate(p.getvar(), s);
        if (k < 0) return;
        for (int i = s; i < k; ++i) exps[i] = 0;
        terme* t = p.getrootterm();
        if (t && t->deg < 0) return fail(220);
        // an exponent past any declared degree reaches the degree check
        // instead of being dropped
        for (; t && !failed; t = t->next) {
          exps[k] = (uint32_t)t->deg;
          walk(t->c, k + 1);
        }
        return;
      }
      case BH_POLP: {
        polplein& p = coef2polp(c);
        const int k = coordinate(p.getvar(), s);
        if (k < 0) return;
        for (int i = s; i < k; ++i) exps[i] = 0;
        if (p.getdegreemin() < 0) return fail(220);
        if (p.getdegreemax() > kMaxDenseExponent) {
          zlk_runerror(358, kMaxDenseExponent);
          failed = true;
          return;
        }
        for (auto it = p.getiter(); it.end() && !failed; it.next()) {
          exps[k] = (uint32_t)it.getdegree();
          walk(*p.getcoef(it.getdegree()), k + 1);
        }
        return;
      }
      default: number(c, s);
    }
  }

  void fail(int n) {
    zlk_runerror(n);
    failed = true;
  }
};

}  // namespace

// The dense or sparse polynomial c over homogeneous variables as a block series
// (kind 5); c is unchanged after an error (unless w.take) or when it holds no
// number.
static void pltohomogene(coef* c, t_homogsave& w) {
  w.walk(*c, 0);
  if (w.failed || zlk_errorflag() || w.highest < 0) return;
  annulcoef(c);
  *c = w.build();
}

static void changcoef_homog(coef* c, t_homogsave& w) {
  switch (c->flag) {
    case BH_POLY: {
      polynome& p = coef2poly(*c);
      for (int k = 0; k < w.nvar; ++k)
        if (w.vars[k] == p.getvar()) return pltohomogene(c, w);
      for (terme* t = p.getrootterm(); t && !zlk_errorflag() && !w.failed; t = t->next) changcoef_homog(&t->c, w);
      return;
    }
    case BH_POLP: {
      polplein& p = coef2polp(*c);
      for (int k = 0; k < w.nvar; ++k)
        if (w.vars[k] == p.getvar()) return pltohomogene(c, w);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax(), zlk_degrees::until_error)) {
        if (w.failed) return;
        changcoef_homog(p.getcoef(d), w);
      }
      return;
    }
    default: return;
  }
}

void changcoef_homog(coef* c, t_variable** vars, int n, bool take) {
  if (c->flag != BH_POLY && c->flag != BH_POLP) return;
  t_homogsave w(vars, n, take);
  changcoef_homog(c, w);
}

namespace {
// The leaves of one part of a flat product as block series, each number
// placed as the walk of the product's tree would place it, and a leaf of a
// lone number of degree 0 that number, as changcoef_homog leaves it.
class t_homogleaf final : public zlk_flat::t_flatleaf {
 public:
  t_homogleaf(t_variable* const* vars, int n, t_variable* const* inner, int ni) : m_w(vars, n, true), m_ni(ni) {
    for (int j = 0; j < ni; ++j) {
      int k = 0;
      while (k + 1 < n && vars[k] != inner[j]) ++k;
      m_coord[j] = k;
    }
  }
  ~t_homogleaf() override {
    annulcoef(&m_num);
    annulcoef(&m_held);
  }
  coef& slot(const int32_t* e) override {
    put();
    m_at0 = true;
    for (int j = 0; j < m_ni; ++j) m_at0 = m_at0 && e[j] == 0;
    memcpy(m_e, e, sizeof(int32_t) * (size_t)m_ni);
    m_has = true;
    return m_num;
  }
  // The element of the block written in place: a GMP integer's, or the
  // numerator of a fraction's (its denominator 1); elsewhere a number of its
  // own, placed as slot() places it.
  __mpz_struct* integer(const int32_t* e) override {
    int rank;
    if (Hcoef* b = record(e, BH_INTMP, rank)) {
      if (b->kind == BH_INTMP) return &static_cast<__mpz_struct*>(b->data)[rank];
      if (b->kind == BH_RATMP) return mpq_numref(&static_cast<__mpq_struct*>(b->data)[rank]);
    }
    return *own<t_intmpcell>(e, BH_INTMP);
  }
  // A block of GMP integers becomes one of fractions, as a fraction added
  // to it would turn it.
  __mpq_struct* fraction(const int32_t* e) override {
    int rank;
    if (Hcoef* b = record(e, BH_RATMP, rank)) {
      if (b->kind == BH_INTMP) {
        Hcoef q = Hcoef_cree(b->count, BH_RATMP, eBHTypeCompact_NO);
        bool turned;
        try {
          turned = Hbloc_affect_indice(&q, 0, b, 0, b->count);
        } catch (...) {
          // memory refused (error 436): the new block goes, the old one stays
          Hcoef_free(&q);
          throw;
        }
        if (turned) {
          Hcoef_free(b);
          *b = q;
        } else {
          Hcoef_free(&q);
          m_w.failed = true;
        }
      }
      if (b->kind == BH_RATMP) return &static_cast<__mpq_struct*>(b->data)[rank];
    }
    return *own<t_ratmpcell>(e, BH_RATMP);
  }
  // A number of its own of the kind, placed as slot() places it.
  template <class CELL>
  CELL own(const int32_t* e, eBHTypeCoef kind) {
    coef& c = slot(e);
    CELL p;
    allocate(p);
    coef_ptr<CELL>(c) = p;
    c.flag = kind;
    return p;
  }
  double* real(const int32_t* e) override {
    int rank;
    if (Hcoef* b = record(e, BH_DBL, rank))
      if (b->kind == BH_DBL) return &static_cast<double*>(b->data)[rank];
    coef& c = slot(e);
    c = doublcoef(0.0);
    return reinterpret_cast<double*>(c.data);
  }
  coef finish() override {
    put();
    if (!zlk_iszero(m_held) && m_w.highest < 0 && !m_w.failed) {
      coef c = m_held;
      m_held = coef_zero();
      return c;
    }
    if (zlk_iszero(m_held) && m_w.highest == 0 && !m_w.failed && !zlk_errorflag()) {
      // a lone number of degree 0, written in place: the leaf is that number
      Hcoef& b = m_w.blocks[0];
      coef c = b.kind == BH_DBL     ? doublcoef(*static_cast<double*>(b.data))
               : b.kind == BH_INTMP ? copy2coef(&static_cast<__mpz_struct*>(b.data)[0])
                                    : copy2coef(*reinterpret_cast<const __mpq_struct(*)[1]>(b.data));
      Hcoef_free(&b);
      m_w.lowest = INT_MAX, m_w.highest = -1;
      return c;
    }
    place_held();
    if (m_w.failed || zlk_errorflag()) {
      for (int d = m_w.lowest; d <= m_w.highest; ++d) Hcoef_free(&m_w.blocks[d]);
      m_w.lowest = INT_MAX, m_w.highest = -1;
      return coef_zero();
    }
    return m_w.highest < 0 ? coef_zero() : m_w.build();
  }

 private:
  // The number written for the last entry, placed (the one of degree 0 held
  // until the leaf shows whether it is alone).
  void put() {
    if (!m_has) return;
    m_has = false;
    if (m_at0) {
      m_held = m_num;
      m_num = coef_zero();
      return;
    }
    place_held();
    for (int k = 0; k < m_w.nvar; ++k) m_w.exps[k] = 0;
    for (int j = 0; j < m_ni; ++j) m_w.exps[m_coord[j]] = (uint32_t)m_e[j];
    if (!m_w.failed) m_w.number_inline(m_num, m_w.nvar);
    annulcoef(&m_num);
  }
  // The block and rank of exponents e, the entry before placed, where the
  // block holds its elements in place; null otherwise.
  Hcoef* record(const int32_t* e, int kind, int& rank) {
    put();
    if (m_w.failed) return nullptr;
    for (int k = 0; k < m_w.nvar; ++k) m_w.exps[k] = 0;
    for (int j = 0; j < m_ni; ++j) m_w.exps[m_coord[j]] = (uint32_t)e[j];
    Hcoef* b = m_w.locate(kind, false, rank);
    return b && b->compact == eBHTypeCompact_NO ? b : nullptr;
  }
  void place_held() {
    if (zlk_iszero(m_held)) return;
    for (int k = 0; k < m_w.nvar; ++k) m_w.exps[k] = 0;
    if (!m_w.failed) m_w.number_inline(m_held, m_w.nvar);
    annulcoef(&m_held);
  }
  t_homogsave m_w;
  int m_ni;
  int m_coord[zlk_flat::kMaxVars];
  int32_t m_e[zlk_flat::kMaxVars];  // the exponents of the entry written last
  coef m_num = coef_zero(), m_held = coef_zero();
  bool m_has = false, m_at0 = false;
};

class t_homogleaves final : public zlk_flat::t_flatleaves {
 public:
  t_homogleaves(t_variable* const* vars, int n) : m_vars(vars), m_n(n) {}
  bool takes(const t_variable* v) const override {
    for (int k = 0; k < m_n; ++k)
      if (m_vars[k] == v) return true;
    return false;
  }
  std::unique_ptr<zlk_flat::t_flatleaf> open(t_variable* const* v, int n) const override {
    return std::make_unique<t_homogleaf>(m_vars, m_n, v, n);
  }

 private:
  t_variable* const* m_vars;
  int m_n;
};
}  // namespace

std::unique_ptr<zlk_flat::t_flatleaves> homog_flatleaves(t_variable* const* vars, int n) {
  return std::make_unique<t_homogleaves>(vars, n);
}

void Hcoef_creedescriptcoef(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int) {
  const Hpoly& h = coef_hpoly(*c);
  list_variable** at = p;
  list_variable** hat = q;
  for (int k = 0; k < h.nvar; ++k) {
    at = &descript_insertvar(*ctx, at, h.var[k])->next;
    hat = &descript_insertvar(*ctx, hat, h.var[k])->next;
  }
  if (!h.serie) return;
  for (int i = 0; i < h.serie->getlen(); ++i) {
    const Hcoef& b = h.serie->tab[i];
    if (b.kind == 0) continue;
    // a kind without a zero test counts every element stored
    const int64_t n = Hcoef_count_nonzero(b);
    *count += (int32_t)(n < 0 ? b.count : n);
  }
}

namespace {
// Homogeneous variables come last in every order, in their declared order: a
// block value is always in order.
coef homog_ord(coef* c) { return *c; }
void homog_cells(t_coef_vtable& r) {
  r.creedescript = Hcoef_creedescriptcoef;
  blocks_modenum_cells(r);
  r.export_coef = homog_export_coef;
  r.saveF = homog_saveF;
  r.ord = homog_ord;
  homog_expand_cells(r);
}
void hdal_cells(t_coef_vtable& r) {
  blocks_modenum_cells(r);
  r.export_coef = homog_export_coef;
  r.saveF = homog_saveF;
}
}  // namespace

void homog_convert_register() {
  coef_vtable_register_kindcells({BH_HOMOG, homog_cells, nullptr, nullptr});
  // d'Alembert series follow numeric-mode changes and walk their terms as
  // kind 5 does
  coef_vtable_register_kindcells({BH_HDAL, hdal_cells, nullptr, nullptr});
}
