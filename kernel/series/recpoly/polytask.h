// Jobs of the sparse-polynomial kernels on the scheduler: each runs on a
// private copy of the context of the thread that posted it; fork/join groups
// of them run their jobs at once on the calling thread when not parallel.
#pragma once
#include <algorithm>
#include <atomic>
#include <vector>
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

// Starts the scheduler's workers once (how many take jobs is _cpu's:
// zlk_set_gcpu of runtime/system/zlk_state.h).
void zlk_polytask_init();
// How many workers take jobs now (1 without the scheduler).
int zlk_polytask_workers();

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
    // the worker's context is its own again when the job ends, also when the
    // job's memory ran out
    struct t_restore {
      t_cctx* old;
      ~t_restore() {
        zlk_termslab_settle();
        t_cctx::setLocalCctx(old);
      }
    } restore{old};
    // the nodes that other jobs freed since this worker's last one are whole
    // again, and what this one frees is counted before the worker waits
    zlk_termslab_settle();
    static_cast<T*>(this)->runcctx(&c);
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
  // wake false: the workers are woken by wake() once the last job is in.
  template <class T>
  void add(T& job, bool wake = true) {
    if (m_parallel) {
      if (!m_posted) g_zlk_polygroup_parallel.fetch_add(1, std::memory_order_relaxed), m_posted = true;
      m_group.add(job, wake);
    } else {
      job.VELTA_setsequential();
      job.run();
    }
  }
  void wake() {
    if (m_parallel) m_group.wake();
  }
  void finish() {
    if (m_parallel) m_group.finish();
  }

 private:
  bool m_parallel;
  bool m_posted = false;
  VELTADispatcherLocal_independant_task m_group;
};

// The pieces of a body shared by the jobs of one group: each job takes the
// next piece not yet taken until none is left, so that a job whose worker
// waits for a processor holds up one piece, not its share.
struct t_rangejob : public t_polytask<t_rangejob> {
  const void* body;
  void (*call)(const void*, t_cctx*, int, int);
  const int* bound;  // piece r is [bound[r], bound[r + 1])
  int pieces;
  std::atomic<int>* next;
  explicit t_rangejob(t_cctx* parent) : t_polytask<t_rangejob>(parent) {}
  void runcctx(t_cctx* c) {
    for (int r; (r = next->fetch_add(1, std::memory_order_relaxed)) < pieces;) call(body, c, bound[r], bound[r + 1]);
  }
};

// body.run(ctx, k0, k1) over [0, K), weighed by before(k) (the weight of
// [0, k), not decreasing): the caller runs prefixes alone while the rest is too
// small for helpers (the grain, parallel/velta_grain.h), the first about
// 1/probe of the whole (0: 1/R), none when the whole is known to take at least
// leastns nanoseconds and that is worth every helper; then the rest is cut
// where its running weight passes a multiple of its total over R, and the
// pieces are taken by the caller and the helpers, one at a time.
template <class B, class W>
void zlk_run_ranges_by(t_cctx* ctx, const B& body, int K, W before, int R, int probe = 0, int64_t leastns = 0) {
  if (K <= 0) return;
  // inside a prefix an outer work runs alone (the many small sums and products
  // nested in it) the answer is known without asking the scheduler
  if (R <= 1 || VELTA_grain_plain()) {
    body.run(ctx, 0, K);
    return;
  }
  const int workers = std::min(K, zlk_polytask_workers());
  if (workers <= 1 || !VELTA_LocalThreadManager::getlocalmanager()) {
    body.run(ctx, 0, K);
    return;
  }
  int helpers = 0;
  const int k0 = VELTA_grain_prefix(
      K, probe > 0 ? probe : R, workers - 1, before, [&](int a, int e) { body.run(ctx, a, e); }, &helpers, leastns);
  if (k0 >= K) return;
  const uint64_t base = before(k0), total = before(K) - base;
  const int Rleft = std::max(2, std::min(K - k0, R));
  std::vector<int> bound(1, k0);
  for (int r = 1; r <= Rleft && bound.back() < K; ++r) {
    // the share of r ranges, rounded once: whole divisions first would leave
    // up to Rleft - 1 units of the rest to the last range
    const uint64_t target = r == Rleft ? total : (uint64_t)((unsigned __int128)total * (unsigned)r / (unsigned)Rleft);
    int k1 = bound.back() + 1;
    while (k1 < K && before(k1) - base < target) ++k1;
    if (r == Rleft) k1 = K;
    bound.push_back(k1);
  }
  const int pieces = (int)bound.size() - 1;
  helpers = std::min(helpers, pieces - 1);
  std::atomic<int> next{0};
  t_polygroup group(true);
  t_rangejob job(ctx);
  job.body = &body;
  job.call = [](const void* b, t_cctx* c, int a, int e) { static_cast<const B*>(b)->run(c, a, e); };
  job.bound = bound.data();
  job.pieces = pieces;
  job.next = &next;
  for (int j = 0; j < helpers; ++j) group.add(job, false);
  // one wake for all: woken workers take the first jobs at once, and a wake
  // per job (the queue emptied again in between) cost the poster a system
  // call each, preempted by the workers it woke
  group.wake();
  // the caller takes pieces beside the helpers, on a private context as they do
  job.VELTA_setparallel();
  job.run();
  group.finish();
}

// The same, weighed by cum (cum[k]: the weight of [0, k)).
template <class B>
void zlk_run_ranges(t_cctx* ctx, const B& body, int K, const uint64_t* cum, int R, int probe = 0,
                    int64_t leastns = 0) {
  zlk_run_ranges_by(ctx, body, K, [cum](int k) { return cum[k]; }, R, probe, leastns);
}

// Jobs per worker: enough pieces that a slow one is caught up by the others.
inline constexpr int kPolyRangesPerWorker = 4;
// The share of a piece the caller's first timed run weighs, as the probe of
// zlk_run_ranges, for work whose size is known to be worth the workers: the
// helpers wait while it runs.
inline constexpr int kPolyProbeShare = 16;

