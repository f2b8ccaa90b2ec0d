// Display by cosines and sines: the entry, the single walk through the
// recursive polynomials, the numeric leaf and the lists the walks carry.
#include "output/affcos.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "output/affcos_walk.h"
#include "output/affiche.h"
#include "output/output_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"
#include "series/powers/powers.h"
#include "series/subst/subst.h"

namespace {
// Starting column of the function in the column style, kept per thread. printcos resets it and
// sums up a first width, and printexpression_cos widens it through the reference from
// affcos_column when a term turns out longer.
thread_local int s_cos_iOffset = 0;
}  // namespace

int& affcos_column() { return s_cos_iOffset; }

// ------------------------------------------------------------------- lists

list_sortie* s_list_sortie_add(t_variable* v, int exponent, list_sortie* l) {
  auto* n = static_cast<list_sortie*>(zlk_malloc(sizeof(list_sortie), "SYSCHECKMALLOC"));
  *n = list_sortie{v, l, exponent};
  return n;
}

// Returns what is left of the list: null when all is set or l is null, otherwise the successor of
// the freed head. The caller must store the result, because l itself is dangling afterwards.
list_sortie* s_list_sortie_delete(list_sortie* l, int all) {
  while (l) {
    list_sortie* next = l->next;
    free(l);
    l = next;
    if (!all) break;
  }
  return l;
}

// Angles are compared by address, so two variables of equal name remain two angles.
list_double_sortie* s_find_ptr_in_listvarang(const t_variable* angle, list_double_sortie* l) {
  for (; l; l = l->next)
    if (l->variable == angle) return l;
  return nullptr;
}

list_double_sortie* s_list_double_sortie_add(t_variable* angle, coef c, list_double_sortie* l) {
  auto* n = static_cast<list_double_sortie*>(zlk_malloc(sizeof(list_double_sortie), "SYSCHECKMALLOC"));
  n->variable = angle;
  n->next = l;
  n->coefficient = c;
  return n;
}

list_double_sortie* s_list_double_sortie_delete(list_double_sortie* l, int all) {
  while (l) {
    list_double_sortie* next = l->next;
    // The node owns its multiplier, which has to be released before the node that holds it.
    annulcoef(&l->coefficient);
    free(l);
    l = next;
    if (!all) break;
  }
  return l;
}

// Appends through the address of the last next pointer, so the copy keeps the order of l; the
// paired walk compares the two lists position by position. *mark stays null when `of` is not in l.
list_double_sortie* s_list_double_sortie_copy(const list_double_sortie* l, const list_double_sortie* of,
                                              list_double_sortie** mark) {
  list_double_sortie* head = nullptr;
  list_double_sortie** at = &head;
  *mark = nullptr;
  for (; l; l = l->next) {
    *at = s_list_double_sortie_add(l->variable, copycoef(l->coefficient), nullptr);
    if (l == of) *mark = *at;
    at = &(*at)->next;
  }
  return head;
}

// The result is a new coefficient owned by the caller. The flags 1 and 0 mark kept and consumed
// operands: saved and m stay intact, the two temporaries are used up. With saved = 2, d = -3 and m
// = 1 the result is -1.
coef affcos_step(t_cctx* cctx, const coef& saved, int d, const coef& m) {
  const t_mulhow how{.truncate = false, .par = 0};
  coef p = zlk_mulcoef(cctx, coef_creenum_init0(d), 0, m, 1, how);
  return zlk_addcoef(cctx, saved, 1, p, 0);
}

// ------------------------------------------------------- terms of a polynomial

namespace affcos_detail {

// A flat view of either polynomial form: items point into c, which must stay alive and unchanged
// while the view is used. Both branches must deliver ascending degrees, since find searches by
// halving and walk_exponential reads the lowest and highest degree from the ends.
t_affcos_terms::t_affcos_terms(coef* c) : dense(c->flag == BH_POLP) {
  if (dense) {
    polplein& p = coef2polp(*c);
    var = p.var;
    // The dense form lists the whole degree range, so an item may hold a zero coefficient;
    // printcoef_bycos drops it on BH_ZERO.
    for (int d : zlk_degrees(p.degreemin, p.degreemax)) items.push_back({d, p.getcoef(d)});
  } else {
    polynome& p = coef2poly(*c);
    var = p.getvar();
    for (terme* t = p.getrootterm(); t; t = t->next) items.push_back({t->deg, &t->c});
  }
}

// Null means that no item has degree d, which is the usual case for gaps in the sparse form.
coef* t_affcos_terms::find(int d) const {
  auto it = std::lower_bound(items.begin(), items.end(), d, [](const t_item& a, int x) { return a.degree < x; });
  return it != items.end() && it->degree == d ? it->c : nullptr;
}

bool isexponential(const t_variable* v) { return v && v->gettype() == t_variable::ekind_angular; }

// Scope guard for one angle variable: it finds or pushes the node of the angle and remembers its
// multiplier. As list is a reference, the caller's pointer includes a pushed node from here on.
t_affcos_angle::t_affcos_angle(t_cctx* c, const t_vardepang* dep, list_double_sortie*& list)
    : ctx(c), head(list) {
  m = modenum_convertcopy(ctx, dep->argument);
  phi = modenum_convertcopy(ctx, dep->phase);
  node = s_find_ptr_in_listvarang(dep->angle, list);
  pushed = node == nullptr;
  if (pushed) {
    list = s_list_double_sortie_add(dep->angle, coef_zero(), list);
    node = list;
  }
  // A plain copy of the handle, not of the value. The walk may then overwrite and free the node's
  // multiplier at each degree while the incoming one survives here. If an outer x^3 left 3 on the
  // node, an inner y^2 with m = 2 steps from it to 3 + 2*2 = 7.
  saved = node->coefficient;
}

t_affcos_angle::~t_affcos_angle() {
  // The saved multiplier goes back first: a pushed node then frees it once through the delete
  // below, and a node found in the list returns to its outer level unchanged.
  node->coefficient = saved;
  if (pushed) head = s_list_double_sortie_delete(head, 0);
  annulcoef(&m);
  annulcoef(&phi);
}

}  // namespace affcos_detail

using namespace affcos_detail;

// --------------------------------------------------------------- the walk

namespace {

// A polynomial in an ordinary variable: its power joins the pending list
// (innermost first; the first node pushed is the tail).
void walk_ordinary(t_cctx* ctx, FILE* f, const t_affcos_terms& T, list_sortie* pending, list_sortie* tail,
                   list_double_sortie* angle, const coef& phase, int* first) {
  // One node serves all terms, its exponent being rewritten before each descent, so callees must
  // not keep a pointer to it. It becomes the tail when nothing was pending.
  list_sortie* node = s_list_sortie_add(T.var, 0, pending);
  list_sortie* ntail = pending ? tail : node;
  for (const auto& t : T.items) {
    if (zlk_errorflag()) break;
    if (t.degree != 0) {
      node->exponent = t.degree;
      printcoef_bycos(ctx, f, t.c, node, ntail, angle, phase, first);
    } else {
      // Degree 0 adds no factor, so the walk goes on with the list as it was before the node was
      // pushed.
      printcoef_bycos(ctx, f, t.c, node->next, node->next ? tail : nullptr, angle, phase, first);
    }
  }
  // Frees the node pushed here and nothing else, as the remaining list belongs to the caller. The
  // error case leaves the loop by break so that it also gets here.
  s_list_sortie_delete(node, 0);
}

// A polynomial in an exponential variable: the powers -k and k go to the
// paired walk, the others alone; the dense and the sparse forms keep their own
// order of terms.
void walk_exponential(t_cctx* ctx, FILE* f, const t_affcos_terms& T, const t_vardepang* dep, list_sortie* pending,
                      list_sortie* tail, list_double_sortie* angle, const coef& phase, int* first) {
  // Declared before the lambdas because it may push a node into angle, and they must see the
  // extended list.
  t_affcos_angle A(ctx, dep, angle);
  list_double_sortie* copy = nullptr;
  list_double_sortie* cnode = nullptr;
  // Writes the term c*x^d by itself: the multiplier becomes saved + d*m and the phase becomes
  // phase + d*phi. Both are temporary and freed after the descent.
  auto single = [&](int d, coef* c) {
    if (!c || zlk_errorflag()) return;
    A.node->coefficient = affcos_step(ctx, A.saved, d, A.m);
    coef p = affcos_step(ctx, phase, d, A.phi);
    printcoef_bycos(ctx, f, c, pending, tail, angle, p, first);
    annulcoef(&A.node->coefficient);
    annulcoef(&p);
  };
  // Takes x^-k and x^k with k > 0 in one descent: neg goes with the copied list and p2, pos with
  // angle and p1.
  auto pair = [&](int k, coef* neg, coef* pos) {
    if (zlk_errorflag()) return;
    if (!copy) {
      // The second list is built at the first pair and reused for the later ones; between pairs
      // only the multiplier of cnode changes. The value copied into cnode is released at once
      // because the steps below overwrite it.
      copy = s_list_double_sortie_copy(angle, A.node, &cnode);
      annulcoef(&cnode->coefficient);
    }
    A.node->coefficient = affcos_step(ctx, A.saved, k, A.m);
    cnode->coefficient = affcos_step(ctx, A.saved, -k, A.m);
    coef p1 = affcos_step(ctx, phase, k, A.phi), p2 = affcos_step(ctx, phase, -k, A.phi);
    printcoef_bycosdual(ctx, f, neg, pos, pending, tail, angle, copy, p1, p2, first);
    annulcoef(&A.node->coefficient);
    annulcoef(&cnode->coefficient);
    annulcoef(&p1);
    annulcoef(&p2);
  };
  auto zero = [&](coef* c) {
    // x^0 leaves angle and phase as they came in. The node merely borrows A.saved here, so it must
    // not be freed; the next step simply overwrites it.
    A.node->coefficient = A.saved;
    if (c && !zlk_errorflag()) printcoef_bycos(ctx, f, c, pending, tail, angle, phase, first);
  };
  // Needs at least one item, which printcoef_bycos checks before it calls.
  const int L = T.items.front().degree, D = T.items.back().degree;
  if (T.dense) {
    // Negative degrees without a positive partner come first. For degrees -3 to 2 this writes -3
    // alone, then follow the pairs 2 and 1 and the constant; for -1 to 3 it writes nothing, and 2
    // and 3 come last.
    for (int d = L; d <= D && d < -D; ++d) single(d, T.find(d));
    if (D > 0)
      for (int i = std::max(L, -D); i <= -1; ++i) pair(-i, T.find(i), T.find(-i));
    if (L <= 0 && 0 <= D) zero(T.find(0));
    for (int d = L > 0 ? L : 1 - L; d <= D; ++d) single(d, T.find(d));
  } else if (L >= 0) {
    zero(T.find(0));
    for (const auto& t : T.items)
      if (t.degree > 0) single(t.degree, t.c);
  } else if (D < 0) {
    for (const auto& t : T.items) single(t.degree, t.c);
  } else {
    size_t i0 = 0;
    // Cannot run past the end: the last item has degree D >= 0, which is not below -D - 1.
    for (; i0 < T.items.size() && T.items[i0].degree < -D - 1; ++i0) single(T.items[i0].degree, T.items[i0].c);
    // First degree of the pass over i. For degrees -1, 1, 3 it is -1: the pair 1 is written, then
    // 3, which lies above the pass. For -5 and 2 the -5 has been written already, from is 2, the
    // pass is empty and the last loop writes 2.
    const int from = T.items[i0].degree;
    for (int i = from; i <= -1; ++i) {
      coef *neg = T.find(i), *pos = T.find(-i);
      if (neg && pos) pair(-i, neg, pos);
      else if (neg) single(i, neg);
      else if (pos) single(-i, pos);
      if (i == from)
        for (const auto& t : T.items)
          if (t.degree > -i) single(t.degree, t.c);
    }
    zero(T.find(0));
    // every negative term below the pass: the positive ones still wait
    if (from >= 0)
      for (const auto& t : T.items)
        if (t.degree > 0) single(t.degree, t.c);
  }
  if (copy) s_list_double_sortie_delete(copy, 1);
  A.node->coefficient = A.saved;
}

// The parts of a fraction go straight to the stream; the denominator without
// pending powers and without angle.
void walk_fraction(t_cctx* ctx, FILE* f, coef* c, list_sortie* pending, list_sortie* tail,
                   list_double_sortie* angle, const coef& phase, int* first) {
  const bool lines = affdist_istabular(ctx->getAffdist());
  const divisor& q = coef2div(*c);
  // The sign of the numerator stays inside its parentheses, so a fraction that follows another
  // term is joined by a plain plus.
  if (*first == 0) fputs(" + ", f);
  fputs("( ", f);
  if (lines) fputc('\n', f);
  *first = 1;
  // Pending powers, angle and phase are applied to the numerator alone; giving them to the
  // denominator as well would cancel them.
  printcoef_bycos(ctx, f, &cdiv_num(q), pending, tail, angle, phase, first);
  fputs(") / (", f);
  if (lines) fputc('\n', f);
  *first = 1;
  printcoef_bycos(ctx, f, &cdiv_den(q), nullptr, nullptr, nullptr, coef_zero(), first);
  fputs(") ", f);
  if (lines) fputc('\n', f);
  *first = 0;
}

}  // namespace

void printcoef_bycos(t_cctx* ctx, FILE* f, coef* c, list_sortie* pending, list_sortie* tail,
                     list_double_sortie* angle, coef phase, int* first) {
  // Tested at each level, so a raised error ends the whole recursion without further output, while
  // the callers still unwind and free their nodes.
  if (zlk_errorflag()) return;
  switch (c->flag) {
    case BH_ZERO: return;
    case BH_POLY:
    case BH_POLP: {
      const t_affcos_terms T(c);
      if (T.items.empty()) return;
      const t_vardepang* dep = T.var ? T.var->getdepang() : nullptr;
      // A dependent variable whose phase fails iscoefadbl is treated like an ordinary one and
      // appears as a power.
      if (dep && iscoefadbl(dep->phase)) walk_exponential(ctx, f, T, dep, pending, tail, angle, phase, first);
      else walk_ordinary(ctx, f, T, pending, tail, angle, phase, first);
      return;
    }
    case BH_HOMOG:
    case BH_HDAL:
      sortie_dist(ctx, f, *c, pending, tail, *first);
      *first = 0;
      return;
    case BH_DIVISOR: walk_fraction(ctx, f, c, pending, tail, angle, phase, first); return;
    default: break;
  }
  // Real and complex numbers go straight to the numeric leaf; the remaining kinds are reached
  // through the print_bycos cell of their record.
  if (coef_rec(*c).isrealorcplx(c)) printcoef_bycos_coefnum(ctx, f, c, pending, tail, angle, phase, first);
  else coef_rec(*c).print_bycos(ctx, f, c, pending, tail, angle, phase, first);
}

void printcoef_bycos_coefnum(t_cctx* ctx, FILE* f, coef* c, list_sortie* pending, list_sortie* tail,
                             list_double_sortie* angle, coef phase, int* first) {
  // Leaving out the phase loses nothing here: walk_exponential has an angle node in the list
  // before it steps the phase.
  if (!angle) {
    sortie_dist(ctx, f, *c, pending, tail, *first);
    *first = 0;
    return;
  }
  s_print_prepare_simple(ctx, f, affcos_rotate(ctx, *c, phase), pending, angle, first);
}

// The result belongs to the caller in both cases. A zero phase gives a plain copy, so an exact
// number is not drawn into a floating exponential. With c = 2 and phase pi/2 the result is 2i.
coef affcos_rotate(t_cctx* ctx, const coef& c, const coef& phase) {
  if (zlk_iszero(phase)) return copycoef(c);
  const t_mulhow how{.truncate = false, .par = 0};
  coef e = exponentiel(zlk_mulcoef(ctx, *ctx->getI(), 1, phase, 1, how));
  return zlk_mulcoef(ctx, c, 1, e, 0, how);
}

// ---------------------------------------------------------------- the entry

namespace {

// Exponential variables of one angle with integer multipliers and no phase
// become powers of one fresh exponential of that angle, so that their terms
// meet (x and its registered conjugate become N and N^-1).
class t_affcos_merge {
 public:
  t_affcos_merge(t_cctx* ctx, const list_variable* vars) : m_ctx(ctx) { collect(vars); }
  ~t_affcos_merge();
  bool empty() const { return m_fresh.empty(); }
  // c with every collected x^d written N^(k*d); null when nothing was merged.
  coef apply(const coef& c);

 private:
  // v equals N to the power k, where N is the fresh variable of the group.
  struct t_member {
    t_variable* v;
    int64_t k;
  };
  // The fresh variable is owned and deleted by the destructor; the members belong to the series.
  struct t_group {
    t_variable* fresh;
    std::vector<t_member> members;
  };
  bool qualifies(const t_variable* v) const;
  void collect(const list_variable* vars);

  t_cctx* m_ctx;
  std::vector<t_group> m_fresh;
};

// A phase may be zero by its kind or as the double 0.0, and both are accepted. The multiplier has
// to be an integer because it becomes an exponent: exp(2*i*t) can be written N^2, exp(i*t/2)
// cannot.
bool t_affcos_merge::qualifies(const t_variable* v) const {
  const t_vardepang* d = v->getdepang();
  if (!d) return false;
  const bool nophase = zlk_iszero(d->phase) || (d->phase.flag == BH_DBL && coef2type<double>(d->phase) == 0.0);
  return nophase && coef_idflag(d->argument) == IDF_CONSTANTE && iscoefentier(m_ctx, &d->argument);
}

// Each qualifying variable not yet taken looks for later ones of the same angle. The taken list
// keeps a variable from entering two groups or being entered twice.
void t_affcos_merge::collect(const list_variable* vars) {
  std::vector<t_variable*> taken;
  auto istaken = [&](t_variable* v) { return std::find(taken.begin(), taken.end(), v) != taken.end(); };
  for (const list_variable* l = vars; l; l = l->next) {
    t_variable* v = l->variable;
    if (!qualifies(v) || istaken(v)) continue;
    t_group g{nullptr, {}};
    for (const list_variable* w = l->next; w; w = w->next)
      if (w->variable != v && qualifies(w->variable) && !istaken(w->variable) &&
          w->variable->getdepang()->angle == v->getdepang()->angle) {
        g.members.push_back({w->variable, coef2entier(&w->variable->getdepang()->argument)});
        taken.push_back(w->variable);
      }
    // An angle with a single exponential needs no common variable, so it forms no group.
    if (g.members.empty()) continue;
    g.members.push_back({v, coef2entier(&v->getdepang()->argument)});
    taken.push_back(v);
    // known to the local context only, and never linked into the angle's
    // list of dependants: no other value can meet it
    g.fresh = cree_var(nullptr);
    // Multiplier 1 and phase 0 make N = exp(i*angle), so a member with multiplier k is exactly
    // N^k.
    g.fresh->setdepang(v->getdepang()->angle, copycoef(*m_ctx->get1()), coef_zero());
    m_fresh.push_back(std::move(g));
  }
}

// Works on a copy and substitutes one member after another: with x = N and y = N^-1, a*x^2 + b*y
// becomes a*N^2 + b*N^-1, which the walk can pair by degree. The caller owns the result.
coef t_affcos_merge::apply(const coef& c) {
  t_serie s(nullptr);
  s.set(m_ctx, copycoef(c));
  const int kind = mode_getcoefflag(m_ctx);
  for (auto g = m_fresh.rbegin(); g != m_fresh.rend(); ++g)
    for (const t_member& mb : g->members) {
      if (zlk_errorflag()) break;
      // The exponent is passed as an int. A member beyond that range keeps its own variable, which
      // still carries the same angle.
      if (mb.k < -2147483647 || mb.k > 2147483647) continue;
      t_serie mono(nullptr);
      mono.set(m_ctx, coef_kindrec(kind).crecoef((char)kind, g->fresh, (int)mb.k));
      substser_var(m_ctx, &s, &s, mb.v, &mono);
    }
  return s.movecoef(1);
}

// A merged coefficient refers to these variables, so it must be freed before the merge object goes
// out of scope, as printcos does.
t_affcos_merge::~t_affcos_merge() {
  for (auto g = m_fresh.rbegin(); g != m_fresh.rend(); ++g) delete_var(g->fresh);
}

}  // namespace

void printcos(t_cctx* cctx, FILE* f, const coef* c) {
  cctx = cctx ? cctx : t_cctx::getLocalCctx();
  // Shares the data of c, hence it is not freed at the end; the merged series is a separate value
  // and is.
  coef work = *c;
  t_descript desc;
  desc.update(cctx, work);
  t_cctx local;
  // Mode and style changes made during the display stay in this pushed copy. There is no early
  // return from here on, so that the pop at the end is reached.
  local.pushandcopyLocalCctx(cctx);
  local.setModenum(desc.getmodenum());
  // Without the reset a display would inherit the width of the previous one on this thread.
  s_cos_iOffset = 0;
  // First estimate of the width, from the ordinary variables only: the names X and ecc give (1 +
  // 5) + (3 + 5) = 14.
  for (const list_variable* l = desc.getlistvar_const(); l; l = l->next)
    if (local.getAffdist() == eaffdist_cosinecolumns && !isexponential(l->variable))
      s_cos_iOffset += (int)strlen(l->variable->getName() ? l->variable->getName() : "") + 5;
  // block series are written by the distributed display; Fourier blocks,
  // whose variables the descriptor lists as well, have a walk of their own
  bool homogeneous = false;
  for (const list_variable* l = desc.getlistvarhomog(); l; l = l->next)
    homogeneous = homogeneous || local.isHomogeneousVariable(l->variable);
  if (homogeneous) {
    sortie_dist(&local, f, work, nullptr, nullptr, 1);
  } else {
    int first = 1;
    t_affcos_merge merge(&local, desc.getlistvar_const());
    if (merge.empty()) {
      printcoef_bycos(&local, f, &work, nullptr, nullptr, nullptr, coef_zero(), &first);
    } else {
      coef merged = merge.apply(work);
      if (!zlk_errorflag()) printcoef_bycos(&local, f, &merged, nullptr, nullptr, nullptr, coef_zero(), &first);
      annulcoef(&merged);
    }
  }
  local.popLocalCctx();
}

// --------------------------------------------------------------- registration

namespace {
void number_entry(int a, t_coefnum_nature) { coef_kindrec(a).print_bycos = printcoef_bycos_coefnum; }
// Suits only kinds that the switch in printcoef_bycos handles itself; any other kind would come
// back through its cell without end.
void own_entry(t_coef_vtable& r) { r.print_bycos = printcoef_bycos; }
}  // namespace

// Has to run before a display reaches a kind through its print_bycos cell.
void affcos_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = number_entry});
  coef_vtable_register_kindcells({.kind = BH_POLY, .own = own_entry});
  coef_vtable_register_kindcells({.kind = BH_POLP, .own = own_entry});
  coef_vtable_register_kindcells({.kind = BH_DIVISOR, .own = own_entry});
}
