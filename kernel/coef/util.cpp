#include <cmath>
#include <cstdlib>
#include <cstring>
#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/coefhooks.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_termslab.h"

// Node of a sparse polynomial's term list: 48 bytes.
struct t_termenode {
  t_termenode* next;
  coef c;
  int32_t deg;
};
static_assert(sizeof(t_termenode) == ZLK_TERMNODE_SIZE);
// The list head of a sparse polynomial sits in bytes 8..15.
static t_termenode*& termehead(coef& c) { return *reinterpret_cast<t_termenode**>(c.data + 8); }

static t_termenode* copyterme(const t_termenode* t) {
  t_termenode* head = nullptr;
  t_termenode** tail = &head;
  for (; t; t = t->next) {
    auto* n = static_cast<t_termenode*>(zlk_termnode_alloc());
    *n = *t;
    n->c = copycoef(t->c);
    *tail = n;
    tail = &n->next;
  }
  return head;
}

coef copycoef(coef c) {
  coef r = c;
  switch (c.flag) {
    case BH_POLY: termehead(r) = copyterme(termehead(c)); break;
    default:
      r = coef_rec(c).copycoef(c);
      memcpy(r.data + 24, c.data + 24, 4);
      break;
  }
  return r;
}

coef* annulcoef(coef* c) {
  switch (c->flag) {
    // plain heap cells holding nothing of their own
    case BH_ZQUAD:
    case BH_INTDBL:
    case BH_ZINTDBL:
    case BH_INTQUAD:
    case BH_ZINTQUAD: free(coef_ptr<void*>(*c)); break;
    default: coef_rec(*c).deletecoef(c); break;
  }
  c->flag = BH_ZERO;
  return c;
}

coef doublcoef(double x) {
  coef c = coef_zero();
  if (x == 0.0) return c;
  memcpy(c.data, &x, sizeof x);
  c.flag = BH_DBL;
  return c;
}

coef complcoef(complexe z) {
  if (z.im != 0.0) {  // a NaN imaginary part counts as non-zero
    coef c = coef_zero();
    memcpy(c.data, &z, sizeof z);
    c.flag = BH_ZDBL;
    return c;
  }
  return doublcoef(z.re);
}

coef doublcomplcoef(double re, double im) { return complcoef(complexe{re, im}); }

// An interval is an integer when it is thin and its midpoint lies within eps of
// an integer, on either side of it.
static int isentier_mid(double m, double r, double eps) {
  if (!(r <= eps)) return 0;
  return std::fabs(m - std::nearbyint(m)) <= eps ? 1 : 0;
}
int iscoefentier(t_cctx* ctx, const coef* c) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  double m, r;
  switch (c->flag) {
    case BH_INTDBL:
      coef_intervalops().midrad(&m, &r, coef_ptr<t_dbiasinterval*>(*c));
      return isentier_mid(m, r, coef_cctx_getCleaneps(ctx));
    case BH_INTQUAD:
      coef_intervalops().ldmidrad(&m, &r, coef_ptr<t_ldbiasinterval*>(*c));
      return isentier_mid(m, r, coef_cctx_getCleaneps_quad(ctx));
    default: return coef_rec(*c).isentierlong(c) ? 1 : 0;
  }
}

// The nearest integer when the midpoint is within eps of one, else truncation.
static int64_t entier_mid(double m, double eps) {
  double n = std::nearbyint(m);
  if (std::fabs(m - n) <= eps) return (int64_t)n;
  return (int64_t)m;
}
int64_t coef2entier(const coef* c) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  double m, r;
  switch (c->flag) {
    case BH_INTDBL:
      coef_intervalops().midrad(&m, &r, coef_ptr<t_dbiasinterval*>(*c));
      return entier_mid(m, coef_cctx_getCleaneps(ctx));
    case BH_INTQUAD:
      coef_intervalops().ldmidrad(&m, &r, coef_ptr<t_ldbiasinterval*>(*c));
      return entier_mid(m, coef_cctx_getCleaneps_quad(ctx));
    default: return coef_rec(*c).coef2ll(c);
  }
}

namespace {
t_coef_intervalops s_intervalops{};
}  // namespace
void coef_register_intervalops(const t_coef_intervalops& ops) { s_intervalops = ops; }
const t_coef_intervalops& coef_intervalops() { return s_intervalops; }

namespace {
[[maybe_unused]] const bool s_registered = [] {
  zlk_register_coef_copy(copycoef);
  zlk_register_coef_free([](coef* c) { annulcoef(c); });
  return true;
}();
}  // namespace
