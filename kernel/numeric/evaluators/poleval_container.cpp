// The fast evaluator's container and its multiple-point and grid evaluators.
#include "numeric/evaluators/poleval_container.h"
#include <vector>
#include "numeric/vectors/vecnum_vtable.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

// Compiles a set of series into one evaluator each and runs them at single points, at several
// points one after another, or over grids. An init call must come first: it takes over the series
// array, keeps evaluator i paired with series i, and records the block evaluator that later calls
// hand on. Point results are read back with a separate get call, while grid results go straight
// into the caller's vector. The grid calls pick their kernel from the vector-kind table by the
// flag of the evaluator's stack.
t_poleval::t_allocate t_poleval::m_func_allocate = nullptr;

t_poleval* t_poleval::allocatebestpoleval(t_cctx* ctx) {
  return m_func_allocate ? m_func_allocate(ctx) : new t_poleval();
}

t_poleval::~t_poleval() { releaseseries(); }

// Relies on m_nbpol still being the count that belongs to m_series, so the init methods call it
// before they store a new count. Clearing m_series makes a second call do nothing.
void t_poleval::releaseseries() {
  if (!m_series) return;
  const uint64_t have = m_pols.getsize();
  for (int i = 0; i < m_nbpol; ++i) {
    if (m_series[i]) m_series[i]->Vdelete();
    m_series[i] = nullptr;
    // The evaluators are held apart from the series and may be fewer, hence the bound test.
    if ((uint64_t)i < have && m_pols[(uint64_t)i]) m_pols[(uint64_t)i]->Vexit();
  }
  delete[] m_series;
  m_series = nullptr;
}

// Only the count decides whether the old evaluators are kept; their class is not looked at here.
template <class P>
void t_poleval::makeevaluators(int n) {
  // the evaluators of an earlier set are deleted, not dropped
  if (m_pols.getsize() == (uint64_t)n) return;
  m_pols.clear();
  m_pols.resize((uint64_t)n);
  for (int i = 0; i < n; ++i) m_pols[(uint64_t)i] = new P();
}

// The array passed in must not be the one already held, since that one is released first.
bool t_poleval::Vinit(t_cctx* ctx, int n, HomogFastEval* hfe, t_idcommon** series, short kind) {
  releaseseries();
  m_nbpol = n;
  m_kind = (unsigned char)kind;
  makeevaluators<t_polevalsingle>(n);
  m_hfe = hfe;
  // Stored before anything is compiled, so after a failure the array is still freed by the
  // destructor or the next init.
  m_series = series;
  for (int i = 0; i < n; ++i)
    if (!m_pols[(uint64_t)i]->Vinit(ctx, series[i], kind, nullptr, -1)) return false;
  return true;
}

void t_poleval::Veval(t_cctx* ctx, const t_vecnum* const* points) {
  for (int i = 0; i < m_nbpol; ++i) Veval(ctx, i, points[i]);
}
void t_poleval::Veval(t_cctx* ctx, int i, const t_vecnum* point) { m_pols[(uint64_t)i]->Veval(ctx, m_hfe, point); }
coef t_poleval::Vgeteval(t_cctx* ctx, int i) { return m_pols[(uint64_t)i]->Vgeteval(ctx); }

bool t_poleval::Vinit_multiplepoint(t_cctx* ctx, HomogFastEval* hfe, t_idcommon** series, short kind, int&) {
  return Vinit(ctx, 1, hfe, series, kind);
}

t_poleval_multiplepoint& t_poleval::lanes0(const char* name) {
  // only a container answering Vissupported_multiplepoint makes these
  auto* p = m_pols.getsize() ? dynamic_cast<t_poleval_multiplepoint*>(m_pols[0]) : nullptr;
  if (!p) zlk_iceerror(1000, name, "no multiple-point evaluator");
  return *p;
}
void t_poleval::Veval_multiplepoint(t_cctx* ctx, const t_vecnum* points, int count) {
  lanes0("t_poleval::Veval_multiplepoint").Vevalsimd(ctx, m_hfe, points, count);
}
coef t_poleval::Vgeteval_multiplepoint(t_cctx* ctx, int j) {
  return lanes0("t_poleval::Vgeteval_multiplepoint").Vgetevalsimd(ctx, j);
}

bool t_poleval::Vinit_grid(t_cctx* ctx, int n, t_idcommon** series, short kind, const list_variable* list,
                           int count) {
  releaseseries();
  m_nbpol = n;
  m_kind = (unsigned char)kind;
  if (m_pols.getsize() == (uint64_t)n) {
    for (int i = 0; i < n; ++i)
      if (!dynamic_cast<t_poleval_gridpoint*>(m_pols[(uint64_t)i])) m_pols.clear();
  }
  makeevaluators<t_poleval_gridpoint>(n);
  // The grid evaluators raise internal error 1000 when given a block evaluator, so none may be
  // left from an earlier Vinit.
  m_hfe = nullptr;
  m_series = series;
  // One char per series, not vector<bool>: packed bits would make parallel iterations write to the
  // same byte.
  std::vector<char> ok((size_t)n, 0);
  auto body = [&](int i, t_cctx* c) {
    ok[(size_t)i] = m_pols[(uint64_t)i]->Vinit(c, series[i], kind, list, count);
    return true;
  };
  // The upper bound is inclusive. The body returns true even for a series that fails, so failures
  // are found only by scanning ok afterwards.
  parallel_loop_for_fast3(*ctx, 0, n - 1, body);
  for (char b : ok)
    if (!b) return false;
  return true;
}

void t_poleval::Veval_griddense(t_cctx* ctx, const t_vectorptr<t_vecnum*>& grid, t_vecnum* result) {
  for (int i = 0; i < m_nbpol; ++i) Veval_griddense(ctx, i, grid, result);
}
// The cast in getpol is unchecked, so the container must have been set up by Vinit_grid.
void t_poleval::Veval_griddense(t_cctx* ctx, int i, const t_vectorptr<t_vecnum*>& grid, t_vecnum* result) {
  getpol<t_poleval_gridpoint>(i)->Vevalgriddense(ctx, m_hfe, grid, result);
}
void t_poleval::Veval_gridsparse(t_cctx* ctx, int i, const t_vectorptr<t_vecnum*>& grid,
                                 const t_basicvector<bool>& mask, t_vecnum* result) {
  getpol<t_poleval_gridpoint>(i)->Vevalgridsparse(ctx, m_hfe, grid, mask, result);
}

// ---- several points ----

t_poleval_multiplepoint::~t_poleval_multiplepoint() {
  for (t_vecnum* v : {m_lanepowers, m_laneresult, m_lanepoint})
    if (v) v->Vdelete();
}

short t_poleval_multiplepoint::getstackflag() const {
  return m_laneresult ? m_laneresult->getFlag() : const_cast<t_poleval_multiplepoint*>(this)->getvstack().getFlag();
}

bool t_poleval_multiplepoint::Vinit(t_cctx* ctx, t_idcommon* s, short kind, const list_variable* list, int count) {
  if (!t_polevalsingle::Vinit(ctx, s, kind, list, count)) return false;
  // Made anew on each init because the new kind may call for another vector class.
  if (m_lanepowers) m_lanepowers->Vdelete();
  if (m_laneresult) m_laneresult->Vdelete();
  m_lanepowers = g_zlk_vecnum_vtable[kind].new_vecnum(nullptr, 0);
  m_laneresult = g_zlk_vecnum_vtable[kind].new_vecnum(nullptr, 0);
  const uint64_t lanes = m_lanes > 0 ? (uint64_t)m_lanes : 1;
  t_vecnum& pv = getvpuissval();
  t_vecnum& st = getvstack();
  if (!m_lanepowers->Vreset(lanes * pv.getSize(), 0, (int)lanes) ||
      !m_laneresult->Vreset(lanes * st.getSize(), 0, (int)lanes))
    return false;
  // Entry i of the source is repeated in elements i*lanes to i*lanes + lanes - 1: with 4 lanes,
  // entry 2 fills elements 8 to 11.
  for (uint64_t i = 0; i < pv.getSize(); ++i)
    for (uint64_t j = 0; j < lanes; ++j) m_lanepowers->VcopyFrom(i * lanes + j, &pv, i, i);
  for (uint64_t i = 0; i < st.getSize(); ++i)
    for (uint64_t j = 0; j < lanes; ++j) m_laneresult->VcopyFrom(i * lanes + j, &st, i, i);
  return true;
}

void t_poleval_multiplepoint::Vevalsimd(t_cctx* ctx, HomogFastEval* hfe, const t_vecnum* points, int count) {
  if (count < 0 || (uint64_t)count > m_laneresult->getSize())
    zlk_iceerror(1113, "t_poleval_multiplepoint::Vevalsimd", count, (int)m_laneresult->getSize());
  // Copying the points gives the scratch point their vector kind as well as enough room.
  if (!m_lanepoint) m_lanepoint = static_cast<t_vecnum*>(points->Vcopy());
  // a longer points vector than the first one gets a scratch point of its size
  if (m_lanepoint->getSize() < points->getSize()) m_lanepoint->Vreset(points->getSize(), 1, 0);
  t_vecnum& st = getvstack();
  for (uint64_t i = 0; i < (uint64_t)count; ++i) {
    // Gathers one point with stride count: for 3 points, point 1 takes elements 1, 4, 7 as its
    // coordinates 0, 1, 2. A count of 0 never gets here, so the stride is not zero.
    for (uint64_t k = 0, at = i; at < points->getSize(); ++k, at += (uint64_t)count)
      m_lanepoint->VcopyFrom(k, points, at, at);
    Veval(ctx, hfe, m_lanepoint);
    // The value is left in stack element 0 and must be saved before the next point's evaluation
    // reuses the stack.
    m_laneresult->VcopyFrom(i, &st, 0, 0);
  }
}

// Meaningful only for i below the count of the last Vevalsimd; elements past it hold earlier
// results or the stack copies made by Vinit.
coef t_poleval_multiplepoint::Vgetevalsimd(t_cctx*, int i) { return zlk_vecnum_data2coef(m_laneresult, (uint64_t)i); }

// ---- grids ----

void t_poleval_gridpoint::Vevalgriddense(t_cctx* ctx, HomogFastEval* hfe, const t_vectorptr<t_vecnum*>& grid,
                                         t_vecnum* result) {
  if (hfe) zlk_iceerror(1000, "t_poleval_gridpoint::Vevalgrid", "");
  g_zlk_vecnum_vtable[getstackflag()].poleval_evalgrid(ctx, this, grid, result);
}
void t_poleval_gridpoint::Vevalgridsparse(t_cctx* ctx, HomogFastEval* hfe, const t_vectorptr<t_vecnum*>& grid,
                                          const t_basicvector<bool>& mask, t_vecnum* result) {
  if (hfe) zlk_iceerror(1000, "t_poleval_gridpoint::Vevalgrid", "");
  g_zlk_vecnum_vtable[getstackflag()].poleval_evalgridsparse(ctx, this, grid, mask, result);
}
