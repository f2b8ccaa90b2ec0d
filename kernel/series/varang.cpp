// Angular variables and the exponentials the calculus creates for an angle.
#include "series/varang.h"
#include <cstdlib>
#include <mutex>
#include <string>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "numbers/modenum_convert.h"
#include "runtime/cctx.h"
#include "runtime/coefhooks.h"
#include "runtime/couple.h"
#include "runtime/idtables.h"
#include "runtime/list_variable.h"
#include "runtime/listvar.h"
#include "runtime/seriehooks.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_os.h"
#include "series/series_startup.h"

namespace {
// Held across the walk of a dependants list and the creation that follows
// when nothing fits: two tasks linearising one angle find the same exponential.
std::mutex s_varang_lock;

const char* nameof(const t_variable* v) { return v->getDisplayName(); }

void push_dependant(t_variable* base, t_variable* v) {
  auto* cell = static_cast<list_variable*>(zlk_malloc(sizeof(list_variable), "SYSCHECKMALLOC"));
  cell->variable = v;
  cell->next = base->getdeplist();
  base->setdeplist(cell);
}

void unlink_dependant(t_variable* base, t_variable* v) {
  list_variable* head = base->getdeplist();
  if (!head) zlk_iceerror(1027, "double_dep", nameof(base));
  for (list_variable **p = &head; *p; p = &(*p)->next) {
    if ((*p)->variable != v) continue;
    list_variable* cell = *p;
    *p = cell->next;
    free(cell);
    break;
  }
  base->setdeplist(head);
}

void double_dep_unlocked(t_variable* v, t_variable* base, coef argument, coef phase) {
  auto refuse = [&](int n, const char* a, const char* b = nullptr) {
    if (b) zlk_runerror(n, a, b);
    else zlk_runerror(n, a);
    annulcoef(&argument);
    annulcoef(&phase);
  };
  if (v == base) return refuse(168, nameof(v), nameof(v));
  if (base->gettype() == t_variable::ekind_angular) return refuse(279, nameof(base));
  switch (v->gettype()) {
    case t_variable::ekind_plain:
      if (v->getdeplist()) return refuse(278, nameof(v));
      v->setdepang(base, argument, phase);
      push_dependant(base, v);
      return;
    case t_variable::ekind_angular: {
      t_variable* old = v->getpolvar();
      v->setdepang(base, argument, phase);
      if (old == base) return;
      unlink_dependant(old, v);
      push_dependant(base, v);
      return;
    }
    case t_variable::ekind_linked: return refuse(169, nameof(v));
    default: annulcoef(&argument); annulcoef(&phase); return;
  }
}

// The newest dependant of base with phase zero and argument a (null a: 1);
// or1: argument 1 fits as well.
t_variable* find_unlocked(t_variable* base, const coef* a, bool or1 = false) {
  if (base->gettype() == t_variable::ekind_angular) return nullptr;
  for (const list_variable* l = base->getdeplist(); l; l = l->next) {
    const t_vardepang* d = l->variable->getdepang();
    if (!d || d->angle != base || !zlk_iszero(d->phase)) continue;
    if ((!a || or1) && egal_t_coef_1(d->argument)) return l->variable;
    if (a && egal_t_coef(d->argument, *a)) return l->variable;
  }
  return nullptr;
}

t_variable* create_in(t_cctx* ctx, t_variable* base, coef argument, coef phase) {
  const t_zlk_idtables& tables = zlk_idtables();
  const std::string stem = std::string("_EX") + nameof(base);
  for (int n = 1; n < 2147483647; ++n) {
    const std::string name = stem + std::to_string(n);
    if (tables.lookup(ctx, name.c_str()).getNode()) continue;
    auto* node = tables.insertsymbol(ctx, name.c_str(), 2, nullptr);
    if (!node) break;
    auto* v = static_cast<t_variable*>(node->getData());
    double_dep_unlocked(v, base, argument, phase);
    return zlk_errorflag() ? nullptr : v;
  }
  if (!zlk_errorflag()) zlk_runerror(ctx, 115, nameof(base));
  annulcoef(&argument);
  annulcoef(&phase);
  return nullptr;
}

void print_factor(t_cctx* ctx, const coef& c) {
  if (zlk_iszero(c)) zlk_coef_print_or_zero(ctx, stdout, &c);
  else zlk_coef_print_factor(ctx, stdout, c);
}

t_variable* create_unlocked(t_cctx* ctx, t_variable* base, coef argument, coef phase) {
  // The variable is registered in the context the copies come from: a task's
  // private copy would keep it in tables of its own, lost with the copy.
  t_cctx* root = ctx->getOrigin();
  auto create = [&] {
    t_cctx* const current = t_cctx::getLocalCctx();
    t_cctx::setLocalCctx(root);
    t_variable* v = create_in(root, base, argument, phase);
    t_cctx::setLocalCctx(current);
    return v;
  };
  if (root == ctx) return create();
  // From a task: other copies read the root's tables meanwhile, so the root
  // gets new ones instead of growing those in place.
  return t_cctx::withSharedVariables([&] {
    root->retireVariables();
    t_variable* v = create();
    ctx->borrowVariables(root);
    return v;
  });
}

// A task's copy taken before another task created w learns of it.
t_variable* known_in(t_cctx* ctx, t_variable* w) {
  if (w && ctx != ctx->getOrigin() && w->getcctxindex() >= ctx->getVariableCount())
    t_cctx::withSharedVariables([&] { ctx->borrowVariables(ctx->getOrigin()); });
  return w;
}

// b, the registered conjugate of the angular variable a, stands for the
// conjugate exponential: the same angle with both coefficients negated.
void conjugate_definition(t_cctx* ctx, t_variable* a, t_variable* b) {
  if (b->gettype() == t_variable::ekind_linked) {
    t_serie* s = b->getlinkserie();
    zlk_runinfoid(0, 107, nameof(b), zlk_serie_name(s));
    link_killserie(s);
  }
  const t_vardepang* d = a->getdepang();
  t_variable* base = d->angle;
  auto negated = [&](const coef& c) {
    return zlk_mulcoef(ctx, modenum_convertcopy(ctx, c), 0, *ctx->getneg1(), 1);
  };
  double_dep(b, base, negated(d->argument), negated(d->phase));
  if (zlk_errorflag()) return;
  const t_vardepang* e = b->getdepang();
  printf("%s = expi(%s,", nameof(b), nameof(base));
  print_factor(ctx, e->argument);
  printf(",");
  print_factor(ctx, e->phase);
  printf(")\n");
}
}  // namespace

void double_dep(t_variable* v, t_variable* base, coef argument, coef phase) {
  std::lock_guard<std::mutex> hold(s_varang_lock);
  double_dep_unlocked(v, base, argument, phase);
}

t_variable* varang_create(t_cctx* ctx, t_variable* base, coef argument, coef phase) {
  std::lock_guard<std::mutex> hold(s_varang_lock);
  return create_unlocked(ctx, base, argument, phase);
}

t_variable* varang_get1(t_variable* base) {
  std::lock_guard<std::mutex> hold(s_varang_lock);
  return find_unlocked(base, nullptr);
}

t_variable* varang_getc(t_variable* base, const coef& a) {
  std::lock_guard<std::mutex> hold(s_varang_lock);
  return find_unlocked(base, &a);
}

t_variable* varang_getorcreate(t_cctx* ctx, t_variable* base, const coef& a, bool integer, bool* first) {
  std::lock_guard<std::mutex> hold(s_varang_lock);
  if (first) *first = false;
  if (t_variable* v = find_unlocked(base, &a, integer)) return known_in(ctx, v);
  const bool none = base->getdeplist() == nullptr;
  t_variable* v = create_unlocked(ctx, base, copycoef(integer ? *ctx->get1() : a), coef_zero());
  if (first) *first = v && none;
  return v;
}

void varang_register() { zlk_couple_setconjugate_definition(conjugate_definition); }
