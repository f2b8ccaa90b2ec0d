// Determinants by evaluation and interpolation. The entries are read in the
// dense recursive form, walked once for their degrees, denominators and
// sizes, scaled by the least common multiple of the denominators, compiled
// into grid evaluators and evaluated at every needed point of the grid (the
// first variable varying fastest); each point's numeric determinant comes
// from fraction-free elimination, and the polynomial is rebuilt by divided
// differences, exact in integers: the first variable alone, or the first
// two together over the points with c0 + c1 <= D, and the others by Newton's
// rebuild over value facades. Two instances: GMP integers and rationals, and
// their Gaussian and complex forms.
#include "algebra/det/detinterpol.h"
#include "algebra/det/det.h"
#include "algebra/det/detinterpol_grid.h"

using namespace detinterpol_detail;

namespace {
constexpr uint64_t kMaxPoints = 1073741823ULL;  // 2^30 - 1
}  // namespace

bool detinterpol_gridsize(const int* counts, int m, uint64_t& points) {
  uint64_t p = 1;
  for (int v = 0; v < m; ++v) {
    if (counts[v] < 1 || imulovf(p, p, (uint64_t)counts[v])) return false;
  }
  points = p;
  return p <= kMaxPoints;
}

namespace detinterpol_detail {

bool detinterpol_takes(const t_tableau* m, int n) {
  int64_t e = 0;
  for (list_elt_tab* p = m->getelts(); p && e < (int64_t)n * n; p = p->next, ++e) {
    const short f = p->data->getFlag();
    if (f != IDF_SERIE && f != IDF_VARIABLE && f != IDF_CONSTANTE) return false;
    // blocks of homogeneous or d'Alembert variables are not evaluated over grids
    if (f == IDF_SERIE && static_cast<const t_serie*>(p->data)->haveBH()) return false;
  }
  return n >= 1 && e == (int64_t)n * n;
}

bool detinterpol_setup(t_cctx* priv, const t_tableau* m, int n, t_detinterpol_setup& s) {
  // the entries: series, variables (read as their values) and numbers
  std::vector<t_entry>& entries = s.entries;
  entries.resize((size_t)n * (size_t)n);
  int64_t e = 0;
  for (list_elt_tab* p = m->getelts(); e < (int64_t)n * n; p = p->next, ++e)
    entries[(size_t)e].c = valeur_id_tabcopy(priv, p);
  if (!getring(entries, s.ring)) return false;
  for (t_entry& en : entries) {
    int keep = 0;
    mode_convert(priv, &en.c, 0, 0, &keep);
    en.series = !coef_rec(en.c).isrealorcplx(&en.c) && en.c.flag != BH_ZERO;
    if (!walk(en.c, 0, en, s.den)) return false;
  }
  // the variables in the context's order and the degree bounds
  std::vector<t_variable*>& vars = s.vars;
  for (const t_entry& en : entries)
    for (const auto& h : en.high)
      if (std::find(vars.begin(), vars.end(), h.first) == vars.end()) vars.push_back(const_cast<t_variable*>(h.first));
  std::sort(vars.begin(), vars.end(),
            [&](const t_variable* a, const t_variable* b) { return priv->compareOrder(a, b) < 0; });
  if (vars.empty()) return false;
  // a bound of 2^31 - 1 keeps its count at the top of the range: the grid
  // is then refused by its size
  for (const t_variable* v : vars) {
    const int bound = rowcolbound(n, [&](int i, int j) { return highest(entries[(size_t)(i * n + j)], v); });
    s.counts.push_back(bound == INT32_MAX ? INT32_MAX : bound + 1);
  }
  s.D = rowcolbound(n, [&](int i, int j) { return entries[(size_t)(i * n + j)].total; });
  return true;
}

}  // namespace detinterpol_detail

bool matrix_detevalinterpol(t_cctx* ctx, const t_tableau* m, int n, coef* det, t_detinterpol_stats* stats) {
  using namespace detinterpol_detail;
  return detinterpol_run(ctx, m, n, det, stats, [&](t_cctx* priv, t_detinterpol_setup& s, t_detinterpol_stats& st) {
    st.variables = (int)s.vars.size();
    st.totaldegree = s.D;
    return s.ring == BH_INTMP || s.ring == BH_RATMP
               ? evalinterpol<t_ringZ>(priv, s.entries, n, s.vars, s.counts, s.D, s.den, det, st)
               : evalinterpol<t_ringZI>(priv, s.entries, n, s.vars, s.counts, s.D, s.den, det, st);
  });
}
namespace {
bool interpol_recipe(t_cctx* ctx, const t_tableau* m, int n, coef* det) {
  return matrix_detevalinterpol(ctx, m, n, det);
}
}  // namespace

void detinterpol_register() { matrix_detrecipes().interpol = interpol_recipe; }
