// Angular variables and the exponentials the calculus creates for an angle.
#include "series/angles/varang.h"
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefkind.h"
#include "coef/coefvtable.h"
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/angles/angles.h"

namespace {
// Held across the walk of a dependants list and the creation that follows
// when nothing fits: two tasks linearising one angle find the same exponential.
std::mutex s_varang_lock;

const char* nameof(const t_variable* v) { return v->getDisplayName(); }

// The two records a dependency takes, had before anything changes: when
// memory is refused, no variable is touched and the argument and phase go.
struct t_deprecords {
  t_vardepang* dep = nullptr;
  list_variable* cell = nullptr;
};

t_deprecords new_records(coef& argument, coef& phase) {
  t_deprecords r;
  try {
    r.cell = static_cast<list_variable*>(zlk_malloc(sizeof(list_variable), "SYSCHECKMALLOC"));
    r.dep = static_cast<t_vardepang*>(zlk_malloc(sizeof(t_vardepang), "SYSCHECKMALLOC"));
  } catch (...) {
    free(r.cell);
    annulcoef(&argument);
    annulcoef(&phase);
    throw;
  }
  return r;
}

// A variable the base's list does not hold leaves the list as it is: the
// list only says which variables follow the base, and v follows it no more.
void unlink_dependant(t_variable* base, t_variable* v) {
  list_variable* head = base->getdeplist();
  for (list_variable **p = &head; *p; p = &(*p)->next) {
    if ((*p)->variable != v) continue;
    list_variable* cell = *p;
    *p = cell->next;
    free(cell);
    break;
  }
  base->setdeplist(head);
}

// v, plain or angular, becomes exp(i*(argument*base + phase)) in the records r,
// which it takes.
void attach(t_variable* v, t_variable* base, coef argument, coef phase, t_deprecords r) {
  t_variable* old = v->gettype() == t_variable::ekind_angular ? v->getpolvar() : nullptr;
  v->setdepang(r.dep, base, argument, phase);
  if (old == base) {
    free(r.cell);
    return;
  }
  if (old) unlink_dependant(old, v);
  r.cell->variable = v;
  r.cell->next = base->getdeplist();
  base->setdeplist(r.cell);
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
      break;
    case t_variable::ekind_angular: break;
    case t_variable::ekind_linked: return refuse(169, nameof(v));
    default: annulcoef(&argument); annulcoef(&phase); return;
  }
  attach(v, base, argument, phase, new_records(argument, phase));
}

// The newest dependant of base with phase zero and argument a (null a: 1).
t_variable* find_unlocked(t_variable* base, const coef* a) {
  if (base->gettype() == t_variable::ekind_angular) return nullptr;
  for (const list_variable* l = base->getdeplist(); l; l = l->next) {
    const t_vardepang* d = l->variable->getdepang();
    if (!d || d->angle != base || !zlk_iszero(d->phase)) continue;
    if (!a && egal_t_coef_1(d->argument)) return l->variable;
    if (a && egal_t_coef(d->argument, *a)) return l->variable;
  }
  return nullptr;
}

// The records first and the name last: a refused allocation leaves no
// variable behind, so the next exponential of base takes the same name.
t_variable* create_in(t_cctx* ctx, t_variable* base, coef argument, coef phase) {
  if (base->gettype() == t_variable::ekind_angular) {
    zlk_runerror(ctx, 279, nameof(base));
    annulcoef(&argument);
    annulcoef(&phase);
    return nullptr;
  }
  const t_deprecords r = new_records(argument, phase);
  try {
    const t_zlk_idtables& tables = zlk_idtables();
    const std::string stem = std::string("_EX") + nameof(base);
    for (int n = 1; n < 2147483647; ++n) {
      const std::string name = stem + std::to_string(n);
      if (tables.lookup(ctx, name.c_str()).getNode()) continue;
      auto* node = tables.insertsymbol(ctx, name.c_str(), 2, nullptr);
      if (!node) break;
      auto* v = static_cast<t_variable*>(node->getData());
      attach(v, base, argument, phase, r);
      return v;
    }
  } catch (...) {
    free(r.dep);
    free(r.cell);
    annulcoef(&argument);
    annulcoef(&phase);
    throw;
  }
  free(r.dep);
  free(r.cell);
  if (!zlk_errorflag()) zlk_runerror(ctx, 115, nameof(base));
  annulcoef(&argument);
  annulcoef(&phase);
  return nullptr;
}

// A real number of the table: not complex, not an interval.
bool realnumber(const coef& c) {
  return coefkind_isnumber(c.flag) && !coefkind_iscomplexnumber(c.flag) && !coefkind_isinterval(c.flag);
}

// r = p/q with 0 < q <= 1000 to a relative 1e-12, by its continued fraction:
// frequencies commensurable in the numbers of the mode.
bool rational_of(double r, long long& p, long long& q) {
  if (!std::isfinite(r) || r == 0.0) return false;
  long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double x = r;
  for (int k = 0; k < 40; ++k) {
    const double a = std::floor(x);
    if (std::fabs(a) > 1e12) return false;
    const long long n = (long long)a;
    const long long p2 = n * p1 + p0, q2 = n * q1 + q0;
    if (q2 > 1000) return false;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    if (std::fabs(r - (double)p1 / (double)q1) <= 1e-12 * std::fabs(r)) {
      p = p1, q = q1;
      return true;
    }
    const double f = x - a;
    if (f <= 0.0) return false;
    x = 1.0 / f;
  }
  return false;
}

std::string text_of(const coef& c) {
  if (zlk_iszero(c)) return "0";
  char* t = coef_rec(c).coef2str(&c);
  std::string r = t ? t : "";
  free(t);
  const size_t b = r.find_first_not_of(' ');
  return b == std::string::npos ? r : r.substr(b);
}

// The dependants of base whose real argument is commensurable with the real
// non-zero x: d(w) gives the one record; f(w, p, q) sees x/b = p/q and stops
// the walk when it answers true.
template <class F>
void commensurable(const t_variable* base, double x, F f) {
  for (const list_variable* l = base->getdeplist(); l; l = l->next) {
    const t_vardepang* d = l->variable->getdepang();
    if (!d || d->angle != base || !realnumber(d->argument) || zlk_iszero(d->argument)) continue;
    long long p = 0, q = 0;
    if (rational_of(x / coef2dbl(d->argument), p, q) && f(l->variable, p, q)) return;
  }
}

// exp(i*a*base) and w are powers of exp(i*c*base), c = a/p = b/q for a/b =
// p/q: error 1578, saying how w is written in it.
void refuse_root(t_cctx* ctx, const t_variable* base, const coef& a, const t_variable* w, long long p, long long q) {
  const t_vardepang* d = w->getdepang();
  // c from the exact one of a and b, when one is
  const bool froma = coefkind_isexact(a.flag) || !coefkind_isexact(d->argument.flag);
  coef c = froma ? zlk_mulcoef(ctx, modenum_convertcopy(ctx, a), 0, coef_creenumden_init(1, (int)p), 0)
                 : zlk_mulcoef(ctx, modenum_convertcopy(ctx, d->argument), 0, coef_creenumden_init(1, (int)q), 0);
  const std::string bn = nameof(base), wn = nameof(w);
  const std::string hq = "H^" + std::to_string(q);
  const std::string value = zlk_iszero(d->phase) ? hq : "exp(i*(" + text_of(d->phase) + "))*" + hq;
  zlk_runerror(ctx, 1578, text_of(a).c_str(), bn.c_str(), wn.c_str(), bn.c_str(), text_of(d->argument).c_str(),
               text_of(d->phase).c_str(), bn.c_str(), bn.c_str(), text_of(c).c_str(), wn.c_str(), value.c_str());
  annulcoef(&c);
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

namespace {
t_variable* harmonic_unlocked(t_cctx* ctx, t_variable* base, const coef& a, int& power, coef& factor, bool* first,
                              bool refuse) {
  if (base->gettype() == t_variable::ekind_angular) return nullptr;
  if (t_variable* v = find_unlocked(base, &a)) return known_in(ctx, v);
  const bool real = realnumber(a) && !zlk_iszero(a);
  const double x = real ? coef2dbl(a) : 0.0;
  if (real) {
    // a whole multiple of a frequency, argument 1 first, then a positive
    // power, then one of a phase (its factor exp(-i*n*phase) kept); any other
    // commensurable frequency is refused
    t_variable* best = nullptr;
    long long n = 0;
    int rank = 6;
    const t_variable* root = nullptr;
    long long rootp = 0, rootq = 0;
    commensurable(base, x, [&](t_variable* w, long long p, long long q) {
      const t_vardepang* d = w->getdepang();
      // a multiple beyond an exponent has an exponential of its own
      if (p < INT32_MIN || p > INT32_MAX) return false;
      if (q != 1) {
        if (!root) root = w, rootp = p, rootq = q;
        return false;
      }
      const int r = (zlk_iszero(d->phase) ? 0 : 3) + (egal_t_coef_1(d->argument) ? 0 : p > 0 ? 1 : 2);
      if (r < rank) best = w, n = p, rank = r;
      return false;
    });
    if (best) {
      power = (int)n;
      const coef& q = best->getdepang()->phase;
      if (!zlk_iszero(q)) {
        coef f = zlk_mulcoef(ctx, modenum_convertcopy(ctx, q), 0, coef_creenum_init((int)-n), 0);
        coef iq = zlk_mulcoef(ctx, f, 0, *ctx->getI(), 1);
        annulcoef(&factor);
        factor = coef_rec(iq).exp(ctx, &iq, 0);
      }
      return known_in(ctx, best);
    }
    if (root && refuse) {
      refuse_root(ctx, base, a, root, rootp, rootq);
      return nullptr;
    }
  }
  const bool integer = real && iscoefentier(ctx, &a) && x >= INT32_MIN && x <= INT32_MAX;
  const bool none = base->getdeplist() == nullptr;
  t_variable* v = create_unlocked(ctx, base, copycoef(integer ? *ctx->get1() : a), coef_zero());
  if (v && integer) power = (int)x;
  if (first) *first = v && none;
  return v;
}
}  // namespace

t_variable* varang_harmonic(t_cctx* ctx, t_variable* base, const coef& a, int& power, coef& factor, bool* first,
                            bool refuse) {
  std::lock_guard<std::mutex> hold(s_varang_lock);
  power = 1;
  factor = coef_zero();
  if (first) *first = false;
  try {
    factor = copycoef(*ctx->get1());
    return harmonic_unlocked(ctx, base, a, power, factor, first, refuse);
  } catch (...) {
    annulcoef(&factor);  // memory refused (error 436): the caller gets no factor
    throw;
  }
}

namespace {
// The exponential of base other than v and its conjugate whose real frequency
// is commensurable with the real a, a/b = n/q, the one of phase zero and
// positive argument first; null when none.
t_variable* related_unlocked(const t_variable* v, const t_variable* base, const coef& a, long long& n, long long& q) {
  const t_variable* conj = v->getconj();
  t_variable* w = nullptr;
  int rank = 4;
  commensurable(base, coef2dbl(a), [&](t_variable* u, long long pu, long long qu) {
    if (u == v || u == conj || pu < INT32_MIN || pu > INT32_MAX) return false;
    const t_vardepang* d = u->getdepang();
    const int r = (zlk_iszero(d->phase) ? 0 : 2) + (coef2dbl(d->argument) > 0 ? 0 : 1);
    if (r < rank) w = u, n = pu, q = qu, rank = r;
    return false;
  });
  return w;
}

// exp(i*(p - n*q_w)), the factor of v = exp(i*(a*x + p)) over w^n.
coef phase_factor(t_cctx* ctx, const coef& p, const t_variable* w, long long n) {
  return zlk_addcoef(ctx, modenum_convertcopy(ctx, p), 0,
                     zlk_mulcoef(ctx, modenum_convertcopy(ctx, w->getdepang()->phase), 0, coef_creenum_init((int)-n), 0),
                     0);
}
}  // namespace

bool varang_refused(t_cctx* ctx, const t_variable* v, t_variable* base, const coef& a, const coef& p, bool quiet) {
  std::lock_guard<std::mutex> hold(s_varang_lock);
  // the declaration's own refusals come first
  if (v == base || base->gettype() == t_variable::ekind_angular || v->gettype() == t_variable::ekind_linked ||
      (v->gettype() == t_variable::ekind_plain && v->getdeplist()) || !realnumber(a) || zlk_iszero(a))
    return false;
  long long n = 0, q = 0;
  t_variable* w = related_unlocked(v, base, a, n, q);
  const bool refused = w != nullptr;
  if (!refused || quiet) return refused;
  if (q != 1) {
    refuse_root(ctx, base, a, w, n, q);
    return true;
  }
  // exp(i*(a*x + p)) = exp(i*(p - n*q_w)) * w^n
  const t_vardepang* d = w->getdepang();
  const std::string vn = nameof(v), bn = nameof(base), wn = nameof(w);
  const std::string pw = n == 1 ? wn : wn + "^" + std::to_string(n);
  coef f = phase_factor(ctx, p, w, n);
  const std::string value = zlk_iszero(f) ? pw : "exp(i*(" + text_of(f) + "))*" + pw;
  annulcoef(&f);
  zlk_runerror(ctx, 1577, vn.c_str(), bn.c_str(), text_of(a).c_str(), text_of(p).c_str(), bn.c_str(), wn.c_str(),
               bn.c_str(), text_of(d->argument).c_str(), text_of(d->phase).c_str(), std::to_string(n).c_str(),
               vn.c_str(), value.c_str(), wn.c_str());
  return refused;
}

std::string varang_frequency_text(t_cctx* ctx, const t_variable* v) {
  const t_vardepang* d = v->getdepang();
  if (!d) return "";
  if (varang_numeric_frequency(v)) return text_of(d->argument);
  char* buf = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buf, &size);
  if (!f) return "?";
  zlk_coef_print_factor(ctx, f, d->argument);
  const bool ok = fclose(f) == 0;
  std::string r = ok && buf ? buf : "?";
  free(buf);
  // the printer's column padding and line breaks
  std::string t;
  for (char c : r)
    if (c != '\n' && !(c == ' ' && (t.empty() || t.back() == ' '))) t += c;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

bool varang_numeric_frequency(const t_variable* v) {
  const t_vardepang* d = v->getdepang();
  return d && (zlk_iszero(d->argument) || coef_rec(d->argument).idflag == IDF_CONSTANTE);
}

bool varang_refuse_evaluation(t_cctx* ctx, const t_variable* v) {
  const t_vardepang* d = v->getdepang();
  if (!d || (varang_numeric_frequency(v) && (zlk_iszero(d->phase) || coef_rec(d->phase).idflag == IDF_CONSTANTE)))
    return false;
  const coef& a = d->argument;
  const t_variable* first = a.flag == BH_POLY ? coef2poly(a).getvar() : a.flag == BH_POLP ? coef2polp(a).var : nullptr;
  const std::string f = varang_frequency_text(ctx, v);
  zlk_runerror(ctx, 606, nameof(v), f.c_str(), first ? nameof(first) : "x");
  return true;
}

std::string varang_number_text(const coef& c) {
  if (zlk_iszero(c)) return "0";
  if (!realnumber(c)) return "?";
  const double x = coef2dbl(c);
  long long p = 0, q = 0;
  if (coefkind_isexact(c.flag) && rational_of(x, p, q) && p >= INT32_MIN && p <= INT32_MAX)
    return q == 1 ? std::to_string(p) : std::to_string(p) + "/" + std::to_string(q);
  char b[40];
  snprintf(b, sizeof b, "%.17g", x);
  return b;
}

namespace {
// The number of a file's text in the mode of ctx; false for "?" or a text
// that is no number.
bool number_of(t_cctx* ctx, const std::string& t, coef& out) {
  out = coef_zero();
  if (t.empty() || t == "?") return false;
  const size_t slash = t.find('/');
  char* end = nullptr;
  if (slash != std::string::npos) {
    errno = 0;
    const long long p = strtoll(t.c_str(), &end, 10);
    if (end != t.c_str() + slash || errno) return false;
    const long long q = strtoll(t.c_str() + slash + 1, &end, 10);
    if (*end || errno || q <= 0 || q > 1000 || p < INT32_MIN || p > INT32_MAX) return false;
    out = coef_creenumden_init((int)p, (int)q);
  } else {
    const double x = strtod(t.c_str(), &end);
    if (*end || !std::isfinite(x)) return false;
    out = x == 0.0 ? coef_zero() : doublcoef(x);
  }
  modenum_convert(ctx, &out);
  return true;
}
}  // namespace

bool varang_restore(t_cctx* ctx, t_variable* v, t_variable* base, const std::string& a, const std::string& p,
                    std::string& missed, coef& value) {
  value = coef_zero();
  coef ca = coef_zero(), cp = coef_zero();
  const bool numbers = number_of(ctx, a, ca) && number_of(ctx, p, cp);
  const t_vardepang* d = v->getdepang();
  bool related = false;
  if (numbers && d && d->angle == base && egal_t_coef(d->argument, ca) && egal_t_coef(d->phase, cp)) {
    annulcoef(&ca);
    annulcoef(&cp);
    return false;
  }
  if (numbers && v != base && v->gettype() == t_variable::ekind_plain && !v->getdeplist() &&
      base->gettype() != t_variable::ekind_angular) {
    long long n = 0, q = 0;
    t_variable* w = nullptr;
    {
      std::lock_guard<std::mutex> hold(s_varang_lock);
      w = realnumber(ca) && !zlk_iszero(ca) ? related_unlocked(v, base, ca, n, q) : nullptr;
    }
    if (!w) return double_dep(v, base, ca, cp), false;
    // a power of the session's exponential of the angle: v becomes it
    if (q == 1) {
      coef f = phase_factor(ctx, cp, w, n);
      value = monomial_of_mode(ctx, w, (int)n);
      if (!zlk_iszero(f)) {
        coef ip = zlk_mulcoef(ctx, f, 0, *ctx->getI(), 1);
        value = zlk_mulcoef(ctx, value, 0, coef_rec(ip).exp(ctx, &ip, 0), 0);
      } else {
        annulcoef(&f);
      }
      related = true;
    }
  }
  annulcoef(&ca);
  annulcoef(&cp);
  if (related) return true;
  if (!missed.empty()) missed += "$ ";
  missed += std::string(nameof(v)) + " = expi(" + nameof(base) + ", " + a + ", " + p + ")";
  return false;
}

void varang_register() { zlk_couple_setconjugate_definition(conjugate_definition); }
