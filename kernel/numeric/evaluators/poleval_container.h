// The fast evaluator as the rest of the system uses it: one compiled
// evaluator per series of a set, compiled from one call and evaluated at
// points, at several points laid side by side, or over grids. Containers are
// made by the factory, which an outside library may replace.
#pragma once
#include <cstdint>
#include "polynomials/poleval.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_idcommon;
class t_vecnum;
class HomogFastEval;
struct list_variable;

// An evaluator that also runs several points one after another into a lane
// copy of its stack: element i of laneresult is the value at point i.
class t_poleval_multiplepoint : public t_polevalsingle {
 public:
  explicit t_poleval_multiplepoint(int lanes) : m_lanes(lanes) {}
  ~t_poleval_multiplepoint() override;
  void set_sizesimd(int lanes) { m_lanes = lanes; }
  short getstackflag() const;
  bool Vinit(t_cctx* ctx, t_idcommon* s, short kind, const list_variable* list, int count) override;
  // count points interleaved by coordinate: element k*count + i is the
  // coordinate of level k of point i. A count above the lane copy's size is
  // internal error 1113.
  virtual void Vevalsimd(t_cctx* ctx, HomogFastEval* hfe, const t_vecnum* points, int count);
  virtual coef Vgetevalsimd(t_cctx* ctx, int i);

 private:
  int32_t m_lanes;
  t_vecnum* m_laneresult = nullptr;
  t_vecnum* m_lanepowers = nullptr;
  t_vecnum* m_lanepoint = nullptr;
};

// An evaluator run over grids by the grid kernels of its vector kind.
class t_poleval_gridpoint : public t_poleval_multiplepoint {
 public:
  t_poleval_gridpoint() : t_poleval_multiplepoint(1) {}
  ~t_poleval_gridpoint() override {}
  void set_sizegrid(int n) { set_sizesimd(n); }
  // Block leaves are not served over grids: a block evaluator is internal
  // error 1000.
  virtual void Vevalgriddense(t_cctx* ctx, HomogFastEval* hfe, const t_vectorptr<t_vecnum*>& grid,
                              t_vecnum* result);
  virtual void Vevalgridsparse(t_cctx* ctx, HomogFastEval* hfe, const t_vectorptr<t_vecnum*>& grid,
                               const t_basicvector<bool>& mask, t_vecnum* result);
};

class t_poleval {
 public:
  typedef t_poleval* (*t_allocate)(t_cctx* ctx);
  t_poleval() {}
  virtual ~t_poleval();
  t_poleval(const t_poleval&) = delete;
  t_poleval& operator=(const t_poleval&) = delete;

  // A new container, the registered factory's when there is one.
  static t_poleval* allocatebestpoleval(t_cctx* ctx);
  static void register_func_allocatebestpoleval(t_allocate f) { m_func_allocate = f; }
  static t_allocate m_func_allocate;

  // The n series (an array made with new[], taken over with every series in
  // it), each compiled over its own variables. False when one cannot be
  // compiled (an error has been reported).
  virtual bool Vinit(t_cctx* ctx, int n, HomogFastEval* hfe, t_idcommon** series, short kind);
  // Series i at points[i], for every i.
  virtual void Veval(t_cctx* ctx, const t_vecnum* const* points);
  virtual void Veval(t_cctx* ctx, int i, const t_vecnum* point);
  virtual coef Vgeteval(t_cctx* ctx, int i);
  virtual bool Vissupported_multiplepoint() const { return false; }
  // Here: Vinit with the first series; the lane width is left as it is.
  virtual bool Vinit_multiplepoint(t_cctx* ctx, HomogFastEval* hfe, t_idcommon** series, short kind, int& lanes);
  virtual void Veval_multiplepoint(t_cctx* ctx, const t_vecnum* points, int count);
  virtual coef Vgeteval_multiplepoint(t_cctx* ctx, int j);
  // The n series compiled in parallel over one list, for grids.
  virtual bool Vinit_grid(t_cctx* ctx, int n, t_idcommon** series, short kind, const list_variable* list,
                          int count);
  // Every series in turn into the same result: it ends with the last one's values.
  virtual void Veval_griddense(t_cctx* ctx, const t_vectorptr<t_vecnum*>& grid, t_vecnum* result);
  virtual void Veval_griddense(t_cctx* ctx, int i, const t_vectorptr<t_vecnum*>& grid, t_vecnum* result);
  virtual void Veval_gridsparse(t_cctx* ctx, int i, const t_vectorptr<t_vecnum*>& grid,
                                const t_basicvector<bool>& mask, t_vecnum* result);

  int getnbpol() const { return m_nbpol; }
  HomogFastEval* getphfe() const { return m_hfe; }
  t_polevalsingle** getppol(int i) { return m_pols.get((uint64_t)i); }
  template <class P>
  P* getpol(int i) {
    return static_cast<P*>(m_pols[(uint64_t)i]);
  }

 private:
  int32_t m_nbpol = 0;
  unsigned char m_kind = 0;
  t_vectorptr<t_polevalsingle*> m_pols;
  HomogFastEval* m_hfe = nullptr;
  t_idcommon** m_series = nullptr;

  void releaseseries();
  // n evaluators of class P, the old ones deleted.
  template <class P>
  void makeevaluators(int n);
  t_poleval_multiplepoint& lanes0(const char* name);
};
