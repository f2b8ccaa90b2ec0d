// Thread services of the kernel: the master thread, the compute-once lock
// table and the data-race detector of script arrays.
#pragma once
#include <atomic>
#include <cstdint>

// Records the calling thread as the master thread (the one that started the kernel).
void zlk_threadinit();
// Non-zero on the master thread.
int zlk_threadismaster();
// Ends the process with that status through exit, so the exit handlers run.
[[noreturn]] void zlk_threadexit(int status);
// True when less than 1/part of the calling thread's native stack (at least
// 128 KB) is left: deep recursions driven by a script stop with a run-time
// error there instead of overflowing the stack. Procedure calls stop at an
// eighth, nested expressions at a sixteenth, so a runaway procedure reports
// itself first. Inline: every interpreted node asks, most often for the part
// asked for last, whose limit the calling thread keeps (the initial-exec
// model: read without a call, the library being loaded with the program).
struct t_zlk_lowstack {
  int part;
  const char* limit;
};
extern constinit thread_local t_zlk_lowstack tl_zlk_lowstack __attribute__((tls_model("initial-exec")));
// The same for a part other than the last one asked for, whose limit it keeps.
bool zlk_threadstacklow_part(int part);
inline bool zlk_threadstacklow(int part) {
  const t_zlk_lowstack& low = tl_zlk_lowstack;
  if (part != low.part) return zlk_threadstacklow_part(part);
  return low.limit && static_cast<const char*>(__builtin_frame_address(0)) < low.limit;
}

// The scheduler's view of the workers: the calling worker's index and the
// number of workers. The scheduler registers both when the kernel library is
// loaded; without a scheduler every call runs on one thread, index -1 (not a
// worker) and one worker.
typedef int (*t_zlk_threadworker_fn)();
void zlk_thread_setworkers(t_zlk_threadworker_fn indexcpu, t_zlk_threadworker_fn maxcpu);

// Compute-once lock table: threads asking for the same object (two keys) get
// one builder; the others wait until it is built. One slot per scheduler
// thread; when every slot holds a build in progress, a new request waits
// until one frees.
struct st_zlk_threadal;
struct st_zlk_threadal_slot;

st_zlk_threadal* zlk_threadarrayinitlock();
// A slot when the caller must build the object (then call zlk_threadarrayunlock),
// or null once another thread has built it.
st_zlk_threadal_slot* zlk_threadarraylock(st_zlk_threadal* table, int32_t k1, int32_t k2);
void zlk_threadarrayunlock(st_zlk_threadal* table, st_zlk_threadal_slot* slot);
void zlk_threadarraydeletelock(st_zlk_threadal* table);

// Records which worker last wrote an element of a script array inside a
// parallel region, so the array code can check that a loop body writes only
// its own elements.
class t_dataracedetector {
 public:
  enum e_typeaccess : int32_t { e_none = 0, e_write = 3 };

  t_dataracedetector() : m_index(0), m_access(e_none) {}
  t_dataracedetector(const t_dataracedetector& o)
      : m_index(o.m_index.load(std::memory_order_relaxed)), m_access(o.m_access.load()) {}
  t_dataracedetector& operator=(const t_dataracedetector& o) {
    m_access.store(o.m_access.load());
    m_index.store(o.m_index.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
  }

  void readaccess() const {}
  void writeaccess();
  void clearaccess();
  // 1 outside parallel regions; inside, 1 only for the worker that wrote last.
  int iswriteowner() const;

  static void addOpenMPregion() { m_inparallelregion.fetch_add(1); }
  static void removeOpenMPregion() { m_inparallelregion.fetch_sub(1); }

  // Number of parallel regions currently running.
  static std::atomic<int32_t> m_inparallelregion;

 private:
  // Two workers may record a write on the same element at once (the fault
  // this detects), so the index is atomic too; relaxed is enough.
  std::atomic<int32_t> m_index;
  std::atomic<e_typeaccess> m_access;
};
