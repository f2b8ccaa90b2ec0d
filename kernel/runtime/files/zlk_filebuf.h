// One pass over the rest of a regular file through a large block: readers of
// many small records take their bytes from memory, with no library call per
// record, and ask for the bytes left without a system call.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstring>
#include "runtime/system/zlk_os.h"

class t_zlk_filebuf {
 public:
  // Reads f from its position on; left is the bytes the file holds from there
  // (zlk_file_remaining). f stays the caller's to close, after this reader.
  t_zlk_filebuf(FILE* f, long long left);
  ~t_zlk_filebuf();
  t_zlk_filebuf(const t_zlk_filebuf&) = delete;
  t_zlk_filebuf& operator=(const t_zlk_filebuf&) = delete;

  // The bytes the file still holds after the position.
  long long remaining() const { return (long long)(m_end - m_pos) + m_fileleft; }
  // n bytes into p; false, the position at the file's end, when fewer are left.
  bool read(void* p, size_t n) {
    if ((size_t)(m_end - m_pos) < n) return readlong(p, n);
    memcpy(p, m_pos, n);
    m_pos += n;
    return true;
  }
  // n bytes in a row (n at most the block's size), valid until the next call;
  // null when fewer are left or n is larger.
  const unsigned char* take(size_t n) {
    if ((size_t)(m_end - m_pos) < n && !fill(n)) return nullptr;
    const unsigned char* p = m_pos;
    m_pos += n;
    return p;
  }
  // The next n bytes where they lie in the block, not taken; null when fewer
  // are in it (the file may hold more).
  const unsigned char* ahead(size_t n) const { return (size_t)(m_end - m_pos) >= n ? m_pos : nullptr; }
  bool atend() const { return remaining() == 0; }
  // A stream reading on from the position, for a record read by a reader of
  // streams: it reads no byte ahead of what is asked of it, and the file's
  // size is noted for it (zlk_file_remaining). Null when none can be made.
  FILE* stream();

  // A block of n bytes of the heap is about to be taken for what was read:
  // the heap grows ahead of the read's numbers (t_zlk_heapahead).
  void heapahead(size_t n) { m_ahead.need(n, remaining()); }

  static constexpr size_t kBlock = 1 << 20;

 private:
  bool fill(size_t n);
  bool readlong(void* p, size_t n);
  static long cookie_read(void* self, char* out, size_t n);

  FILE* m_file;
  long long m_fileleft;
  unsigned char* m_block = nullptr;
  unsigned char* m_pos = nullptr;
  unsigned char* m_end = nullptr;
  FILE* m_stream = nullptr;
  class t_zlk_filesizenote* m_note = nullptr;
  t_zlk_heapahead m_ahead;
};
