// Jobs of the sparse-polynomial kernels on the scheduler: each runs on a
// private copy of the context of the thread that posted it; fork/join groups
// of them run their jobs at once on the calling thread when not parallel.
#pragma once
#include <atomic>
#include "parallel/velta.h"
#include "runtime/cctx.h"

// Base of a job class T, which provides runcctx(t_cctx*).
template <class T>
class t_polytask : public VELTA_task<T> {
 public:
  explicit t_polytask(t_cctx* parent) : m_parent(parent) {}
  void run() {
    if (this->VELTA_issequential()) {
      static_cast<T*>(this)->runcctx(m_parent);
      return;
    }
    t_cctx* old = t_cctx::getLocalCctx();
    t_cctx c;
    c.pushLocalCctx(m_parent);
    static_cast<T*>(this)->runcctx(&c);
    t_cctx::setLocalCctx(old);
  }

 protected:
  t_cctx* m_parent;
};

// Groups that gave jobs to the workers (diagnostics for tests: work below the
// cut-offs stays on the caller).
extern std::atomic<long> g_zlk_polygroup_parallel;

class t_polygroup {
 public:
  explicit t_polygroup(bool parallel)
      : m_parallel(parallel && VELTA_LocalThreadManager::getlocalmanager() != nullptr) {}
  template <class T>
  void add(T& job) {
    if (m_parallel) {
      if (!m_posted) g_zlk_polygroup_parallel.fetch_add(1, std::memory_order_relaxed), m_posted = true;
      m_group.add(job);
    } else {
      job.VELTA_setsequential();
      job.run();
    }
  }
  void finish() {
    if (m_parallel) m_group.finish();
  }

 private:
  bool m_parallel;
  bool m_posted = false;
  VELTADispatcherLocal_independant_task m_group;
};

// A range of indices of a body shared by all jobs of one group.
struct t_rangejob : public t_polytask<t_rangejob> {
  const void* body;
  void (*call)(const void*, t_cctx*, int, int);
  int k0, k1;
  explicit t_rangejob(t_cctx* parent) : t_polytask<t_rangejob>(parent) {}
  void runcctx(t_cctx* c) { call(body, c, k0, k1); }
};

// body.run(ctx, k0, k1) over [0, K), cut where the running weight (cum[k]: the
// weight of [0, k)) passes a multiple of the total over R, each piece a job.
template <class B>
void zlk_run_ranges(t_cctx* ctx, const B& body, int K, const uint64_t* cum, int R) {
  t_polygroup group(true);
  const uint64_t total = cum[K];
  int k0 = 0;
  for (int r = 1; r <= R && k0 < K; ++r) {
    const uint64_t target = r == R ? total : total / R * r;
    int k1 = k0 + 1;
    while (k1 < K && cum[k1] < target) ++k1;
    if (r == R) k1 = K;
    t_rangejob job(ctx);
    job.body = &body;
    job.call = [](const void* b, t_cctx* c, int a, int e) { static_cast<const B*>(b)->run(c, a, e); };
    job.k0 = k0, job.k1 = k1;
    group.add(job);
    k0 = k1;
  }
  group.finish();
}

// Jobs per worker: enough pieces that a slow one is caught up by the others.
inline constexpr int kPolyRangesPerWorker = 4;

// Starts the scheduler's workers once; sets how many of them take jobs.
void zlk_polytask_init();
void zlk_polytask_setworkers(int n);
// How many workers take jobs now (1 without the scheduler).
int zlk_polytask_workers();
