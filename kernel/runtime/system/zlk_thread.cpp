// Master thread, compute-once lock table and data-race detector.
#include "runtime/system/zlk_os.h"
#include "runtime/hooks/zlk_hook.h"
#include "runtime/system/zlk_thread.h"
#include <pthread.h>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include "runtime/errors/zlk_error.h"

namespace {
std::atomic<std::thread::id> s_parthreadidmaster{};
}

void zlk_threadinit() { s_parthreadidmaster.store(std::this_thread::get_id()); }

int zlk_threadismaster() {
  return s_parthreadidmaster.load() == std::this_thread::get_id() ? 1 : 0;
}

void zlk_threadexit(int status) { exit(status); }

struct st_zlk_threadal_slot {
  int32_t inuse = 0;
  int32_t nbwait = 0;
  int32_t k1 = 0;
  int32_t k2 = 0;
  // Bumped by each unlock: a waiter is released by the end of the build it
  // joined, even if the slot is taken again before it wakes.
  uint64_t generation = 0;
  std::mutex mutex;
  std::condition_variable cond;
};

struct st_zlk_threadal {
  int32_t nslots = 0;
  std::mutex mutex;
  // Signalled whenever a slot frees, for requests that found every slot busy.
  std::condition_variable slotfreed;
  st_zlk_threadal_slot* slots = nullptr;
};

namespace {
t_zlk_threadworker_fn s_indexcpu = nullptr;
ZLK_HOOKSLOT("zlk_thread_setworkers (indexcpu)", s_indexcpu);
t_zlk_threadworker_fn s_maxcpu = nullptr;
ZLK_HOOKSLOT("zlk_thread_setworkers (maxcpu)", s_maxcpu);

int workerindex() { return s_indexcpu ? s_indexcpu() : -1; }
}  // namespace

void zlk_thread_setworkers(t_zlk_threadworker_fn indexcpu, t_zlk_threadworker_fn maxcpu) {
  s_indexcpu = indexcpu;
  s_maxcpu = maxcpu;
}

st_zlk_threadal* zlk_threadarrayinitlock() {
  int32_t n = s_maxcpu ? s_maxcpu() : 1;
  if (n < 0) zlk_fatalerror(375, -1LL);
  // A table without slots could never serve a request.
  if (n == 0) n = 1;
  st_zlk_threadal* t = zlk_new<st_zlk_threadal>();
  t->slots = zlk_new_array<st_zlk_threadal_slot>((size_t)n);
  t->nslots = n;
  return t;
}

st_zlk_threadal_slot* zlk_threadarraylock(st_zlk_threadal* t, int32_t k1, int32_t k2) {
  std::unique_lock<std::mutex> lt(t->mutex);
  for (;;) {
    st_zlk_threadal_slot* freeslot = nullptr;
    for (int32_t i = 0; i < t->nslots; ++i) {
      st_zlk_threadal_slot* s = &t->slots[i];
      if (!s->inuse) {
        freeslot = s;
      } else if (s->k1 == k1 && s->k2 == k2) {
        std::unique_lock<std::mutex> ls(s->mutex);
        s->nbwait++;
        const uint64_t gen = s->generation;
        lt.unlock();
        s->cond.wait(ls, [&] { return s->generation != gen; });
        return nullptr;
      }
    }
    if (freeslot != nullptr) {
      std::lock_guard<std::mutex> ls(freeslot->mutex);
      freeslot->nbwait = 0;
      freeslot->inuse = 1;
      freeslot->k1 = k1;
      freeslot->k2 = k2;
      return freeslot;
    }
    // Every slot holds a build in progress: wait for one to end, then look
    // again, since the object asked for may be under construction by then.
    t->slotfreed.wait(lt);
  }
}

void zlk_threadarrayunlock(st_zlk_threadal* t, st_zlk_threadal_slot* s) {
  std::lock_guard<std::mutex> lt(t->mutex);
  {
    std::lock_guard<std::mutex> ls(s->mutex);
    s->nbwait = 0;
    s->generation++;
    s->cond.notify_all();
    s->inuse = 0;
  }
  t->slotfreed.notify_all();
}

void zlk_threadarraydeletelock(st_zlk_threadal* t) {
  if (t == nullptr) return;
  delete[] t->slots;
  delete t;
}

std::atomic<int32_t> t_dataracedetector::m_inparallelregion{0};

void t_dataracedetector::writeaccess() {
  if (m_inparallelregion.load() == 0) return;
  m_access.store(e_write);
  m_index.store(workerindex(), std::memory_order_relaxed);
}

void t_dataracedetector::clearaccess() {
  m_index.store(0, std::memory_order_relaxed);
  m_access.store(e_none);
}

int t_dataracedetector::iswriteowner() const {
  if (m_inparallelregion.load() == 0) return 1;
  return m_access.load() == e_write && m_index.load(std::memory_order_relaxed) == workerindex() ? 1 : 0;
}

namespace {
thread_local const char* s_stackbase = nullptr;
thread_local size_t s_stacksize = 0;
thread_local bool s_stackknown = false;

const char* stack_limit(int part) {
  if (!s_stackknown) {
    s_stackknown = true;
    pthread_attr_t attr;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstack(&attr, &base, &size);
      pthread_attr_destroy(&attr);
    }
    s_stackbase = static_cast<const char*>(base);
    s_stacksize = size;
  }
  if (!s_stackbase) return nullptr;
  const size_t reserve = s_stacksize / part < (128u << 10) ? (128u << 10) : s_stacksize / part;
  if (s_stacksize <= reserve) return nullptr;
  return s_stackbase + reserve;
}
}  // namespace

// The lowest frame address of the last part asked for, so that the check of
// every interpreted node is one comparison (no division), in one record: each
// thread-local a shared library reads is a call of its own.
constinit thread_local t_zlk_lowstack tl_zlk_lowstack __attribute__((tls_model("initial-exec"))) = {0, nullptr};

bool zlk_threadstacklow_part(int part) {
  t_zlk_lowstack& low = tl_zlk_lowstack;
  low.limit = stack_limit(part);
  low.part = part;
  return low.limit && static_cast<const char*>(__builtin_frame_address(0)) < low.limit;
}
