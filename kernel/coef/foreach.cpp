// Term-by-term export of coefficients.
#include "coef/foreach.h"
#include "coef/coef_reptypes.h"
#include <vector>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

// The exporter fills the list from the series' own descriptor, which names
// every variable the walk can meet, so no input reaches a missing variable
// below (coefficient tables walk with a list of their own).
int t_vectorindexvar::findvar_getval(t_variable const* v) const {
  for (uint64_t i = 0; i < getsize(); ++i)
    if ((*this)[i].var == v) return (*this)[i].value;
  zlk_iceerror(1000, "t_output_info::findvar_getval", v && v->getName() ? v->getName() : "");
}

void t_vectorindexvar::replace(t_variable const* v, int value) {
  for (uint64_t i = 0; i < getsize(); ++i)
    if ((*this)[i].var == v) {
      (*this)[i].value = value;
      return;
    }
  zlk_iceerror(1000, "t_output_info::replace", v && v->getName() ? v->getName() : "");
}

t_output_info::t_output_info(int n, t_variable const* const* vars)
    : coefterm(coef_zero()), countvar(n), expo(2 * (uint64_t)n), listvar(n), indexvar(n) {
  for (int i = 0; i < n; ++i) {
    indexvar.set(i, vars[i], i);
    listvar[i] = vars[i];
    expo[i] = expo[n + i] = 0;
  }
}

void export_coefini0(t_output_info* info, int from, int to) {
  for (int i = from; i < to; ++i) info->expo[i] = info->expo[info->countvar + i] = 0;
}

int export_coefnum(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int first) {
  export_coefini0(info, first, info->countvar);
  info->coefterm = *c;
  emit(ctx, user, info);
  return 1;
}

namespace {
// A fraction is a leaf whose numerator may hold variables that come before
// the levels above it: the numerator is walked from cleared exponents, and
// each of its terms gets the exponents of those levels added.
struct t_numerator {
  t_export_emit emit;
  void* user;
  std::vector<int> outer;
};
int emit_numerator_term(t_cctx* ctx, void* data, t_output_info* info) {
  const t_numerator& w = *static_cast<const t_numerator*>(data);
  for (size_t i = 0; i < w.outer.size(); ++i) info->expo[i] += w.outer[i];
  const int r = w.emit(ctx, w.user, info);
  for (size_t i = 0; i < w.outer.size(); ++i) info->expo[i] -= w.outer[i];
  return r;
}
}  // namespace

int export_coef(t_cctx* ctx, coef c, void* user, t_output_info* info, t_export_emit emit, int first) {
  if (c.flag == BH_DIVISOR) {
    const divisor& d = coef2type<divisor>(c);
    const int saved = info->fracpart;
    info->fracpart = 1;
    // the levels above own the variables before first
    const int n = info->countvar;
    t_numerator w{emit, user, std::vector<int>(2 * (size_t)n, 0)};
    for (int i = 0; i < first && i < n; ++i) {
      w.outer[i] = info->expo[i];
      w.outer[n + i] = info->expo[n + i];
    }
    export_coefini0(info, 0, n);
    int r = export_coef(ctx, d.numden[0], &w, info, emit_numerator_term, 0);
    for (size_t i = 0; i < w.outer.size(); ++i) info->expo[i] = w.outer[i];
    info->fracpart = saved;
    if (r) {
      // the denominator's terms carry exponents of their own, from a cleared copy
      t_output_info den(*info);
      export_coefini0(&den, 0, den.countvar);
      den.fracpart = 0;
      r = export_coef(ctx, d.numden[1], user, &den, emit, 0);
    }
    info->fracpart = -1;
    return r;
  }
  // blocks, Fourier blocks, polynomials and numbers through their kind's cell
  return coef_rec(c).export_coef(ctx, &c, user, info, emit, first);
}

// ---- per-monomial walks ----

int foreach_cmtab_pure_root(t_cctx* ctx, coef* c, t_foreach_callback cb, void* user) {
  cb(ctx, *c, 0, *ctx->get1(), 0, user);
  return zlk_errorflag() ? 0 : 1;
}

int foreach_cmtab_pure(t_cctx* ctx, coef* c, t_foreach_callback cb, void* user, coef const* F, coef const* M) {
  coef a = zlk_mulcoef(ctx, *F, 1, *c, 1, {.truncate = false});
  cb(ctx, a, 1, *M, 0, user);
  return zlk_errorflag() ? 0 : 1;
}

int foreach_cmtaban_root_coefnum(t_cctx* ctx, coef* c, couple const*, t_foreach_callback cb, void* user,
                                 t_variable const*) {
  return foreach_cmtab_pure_root(ctx, c, cb, user);
}

int foreach_cmtaban_coefnum(t_cctx* ctx, coef* c, couple const*, t_foreach_callback cb, void* user, coef const* F,
                            coef const* M, t_variable const*) {
  return foreach_cmtab_pure(ctx, c, cb, user, F, M);
}

// Blocks, fractions and Fourier blocks answer through their kind's entries as
// well, once they register them; a kind without entries is the table's default.
int foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                         t_variable const* blockvar) {
  if (c->flag == BH_ZERO) return 1;
  return coef_rec(*c).foreach_cmtaban_root(ctx, c, list, cb, user, blockvar);
}

int foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                    coef const* M, t_variable const* blockvar) {
  if (c->flag == BH_ZERO) return 1;
  return coef_rec(*c).foreach_cmtaban(ctx, c, list, cb, user, F, M, blockvar);
}

namespace {
// The groups of one grouping walk, oldest first: {coefficient sum, monomial}.
struct t_groups {
  std::vector<std::pair<coef, coef>> pairs;
};

int deliver(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
            coef const* M, t_variable const* blockvar) {
  t_groups g;
  const int r = foreach_cmtaban_root(ctx, c, list, foreach_cman2_list, &g, blockvar);
  for (auto it = g.pairs.rbegin(); it != g.pairs.rend(); ++it) {
    if (!r) {
      annulcoef(&it->first);
      annulcoef(&it->second);
      continue;
    }
    coef a = F ? zlk_mulcoef(ctx, *F, 1, it->first, 0, {.truncate = false}) : it->first;
    coef b = M ? zlk_mulcoef(ctx, *M, 1, it->second, 0, {.truncate = false}) : it->second;
    cb(ctx, a, 1, b, 1, user);
  }
  return r;
}
}  // namespace

void foreach_cman2_list(t_cctx*, coef a, int owna, coef b, int ownb, void* user) {
  auto* g = static_cast<t_groups*>(user);
  for (auto& p : g->pairs)
    if (egal_t_coef(p.second, b)) {
      p.first = addcoef(p.first, owna ? a : copycoef(a));
      if (ownb) annulcoef(&b);
      return;
    }
  g->pairs.emplace_back(owna ? a : copycoef(a), ownb ? b : copycoef(b));
}

int foreach_cmtaban_root2(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                          t_variable const* blockvar) {
  return deliver(ctx, c, list, cb, user, nullptr, nullptr, blockvar);
}

int foreach_cmtaban2(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                     coef const* M, t_variable const* blockvar) {
  return deliver(ctx, c, list, cb, user, F, M, blockvar);
}

int foreach_cmtabHanprep(int count, t_variable* const* vars, couple const* list, t_variable* const** out) {
  int listed = 0;
  for (int i = 0; i < count; ++i)
    if (var_in_liste(vars[i], list)) ++listed;
  *out = listed > 0 && listed == count ? vars : nullptr;
  if (listed == 0 || listed == count) return 1;
  zlk_runerror(402);
  return 0;
}
