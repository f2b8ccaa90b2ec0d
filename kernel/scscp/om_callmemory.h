// The memory of the SCSCP calls evaluated at once, each in a process of its
// own, against one bound: a call past it alone is stopped, and when the calls
// together pass it, the largest of them is, not every one.
#pragma once
#include <sys/types.h>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

class t_callmemory {
 public:
  explicit t_callmemory(int64_t bound) : m_bound(bound) {}
  // Records what the call of pid holds now (its own pages, in bytes); true
  // when it must stop. A call chosen to stop counts no more: its memory is on
  // its way back, so the others' reports do not stop them too.
  bool over(pid_t pid, int64_t bytes);
  void forget(pid_t pid);
  int64_t bound() const { return m_bound; }

 private:
  const int64_t m_bound;
  std::mutex m_lock;
  std::map<pid_t, int64_t> m_held;
  std::set<pid_t> m_stopping;
};

// The pages a process holds of its own, in bytes: private ones, not those it
// shares copy-on-write with the process it was forked from (0 when they
// cannot be read).
int64_t zlk_private_memory(pid_t pid);
