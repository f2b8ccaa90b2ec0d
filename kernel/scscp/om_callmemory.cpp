// The memory of the SCSCP calls evaluated at once.
#include "scscp/om_callmemory.h"
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Decides which call must stop when memory runs past the bound. Each report replaces the call's
// earlier figure; then the calls not yet chosen are summed and, past the bound, the largest is
// marked. With a bound of 100 and calls at 60 and then 50, the second report marks the first call:
// the 50 gets false, and the 60 gets true at its next report. forget clears both records, so that
// a pid used again starts afresh.
bool t_callmemory::over(pid_t pid, int64_t bytes) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_stopping.count(pid)) return true;
  m_held[pid] = bytes;
  if (bytes > m_bound) {
    m_stopping.insert(pid);
    return true;
  }
  int64_t sum = 0;
  pid_t largest = -1;
  for (const auto& [p, b] : m_held) {
    if (m_stopping.count(p)) continue;
    sum += b;
    if (largest < 0 || b > m_held[largest]) largest = p;
  }
  if (sum > m_bound) m_stopping.insert(largest);
  return m_stopping.count(pid) != 0;
}

void t_callmemory::forget(pid_t pid) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_held.erase(pid);
  m_stopping.erase(pid);
}

namespace {

// The sum of the kB figures of the fields named, in a /proc text.
int64_t sum_fields(const char* text, const char* const* fields, int count) {
  int64_t kb = 0;
  // A name counts only at the start of a line, so it is not matched inside a longer field name.
  for (int k = 0; k < count; ++k)
    for (const char* at = strstr(text, fields[k]); at; at = strstr(at + 1, fields[k]))
      if (at == text || at[-1] == '\n') kb += strtoll(at + strlen(fields[k]), nullptr, 10);
  return kb * 1024;
}

bool read_text(const char* path, char* buf, size_t size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t n = 0;
  // One byte is kept for the ending zero; a longer text is cut.
  for (ssize_t r; n + 1 < size && (r = read(fd, buf + n, size - 1 - n)) > 0;) n += size_t(r);
  close(fd);
  buf[n] = '\0';
  return n > 0;
}

}  // namespace

int64_t zlk_private_memory(pid_t pid) {
  char path[64];
  char buf[4096];
  snprintf(path, sizeof path, "/proc/%d/smaps_rollup", int(pid));
  static const char* const kPrivate[] = {"Private_Clean:", "Private_Dirty:"};
  if (read_text(path, buf, sizeof buf)) return sum_fields(buf, kPrivate, 2);
  // a system without the summary: the anonymous pages, shared ones included
  snprintf(path, sizeof path, "/proc/%d/status", int(pid));
  static const char* const kAnonymous[] = {"RssAnon:"};
  char status[8192];
  return read_text(path, status, sizeof status) ? sum_fields(status, kAnonymous, 1) : 0;
}
