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

// Starts the scheduler's workers once; sets how many of them take jobs.
void zlk_polytask_init();
void zlk_polytask_setworkers(int n);
// How many workers take jobs now (1 without the scheduler).
int zlk_polytask_workers();
