#include "runtime/files/zlk_filebuf.h"
#include <cstdlib>
#include <cstring>
#include "runtime/system/zlk_os.h"

t_zlk_filebuf::t_zlk_filebuf(FILE* f, long long left) : m_file(f), m_fileleft(left < 0 ? 0 : left) {
  // a file smaller than the block takes only its own size
  const size_t size = m_fileleft < (long long)kBlock ? (size_t)m_fileleft + 1 : kBlock;
  m_block = static_cast<unsigned char*>(zlk_malloc(size, "SYSCHECKMALLOCSIZE"));
  m_pos = m_end = m_block;
}

t_zlk_filebuf::~t_zlk_filebuf() {
  if (m_stream) fclose(m_stream);
  delete m_note;
  free(m_block);
}

// At least n bytes between the position and the end of the block, when the
// file holds them: what is left moves to the front, the rest of the block is
// read in one call.
bool t_zlk_filebuf::fill(size_t n) {
  const size_t have = (size_t)(m_end - m_pos);
  if (have >= n) return true;
  const size_t cap = m_fileleft + (long long)have < (long long)kBlock ? (size_t)(m_fileleft + (long long)have) : kBlock;
  if (n > cap || !m_block) return false;
  memmove(m_block, m_pos, have);
  m_pos = m_block;
  m_end = m_block + have;
  const size_t want = cap - have;
  const size_t got = zlk_fread(m_end, want, m_file);
  m_end += got;
  // a file that shrank since its size was taken ends where the reads end
  m_fileleft = got == want ? m_fileleft - (long long)got : 0;
  return (size_t)(m_end - m_pos) >= n;
}

// A record that runs past the block: what the block holds, then the rest
// straight from the file.
bool t_zlk_filebuf::readlong(void* p, size_t n) {
  unsigned char* out = static_cast<unsigned char*>(p);
  const size_t have = (size_t)(m_end - m_pos);
  if ((long long)n > remaining()) {
    m_pos = m_end;
    m_fileleft = 0;
    return false;
  }
  memcpy(out, m_pos, have);
  m_pos = m_end;
  const size_t rest = n - have;
  const size_t got = zlk_fread(out + have, rest, m_file);
  m_fileleft = got == rest ? m_fileleft - (long long)got : 0;
  return got == rest;
}

long t_zlk_filebuf::cookie_read(void* self, char* out, size_t n) {
  t_zlk_filebuf& b = *static_cast<t_zlk_filebuf*>(self);
  const long long left = b.remaining();
  const size_t k = (long long)n < left ? n : (size_t)left;
  return b.read(out, k) ? (long)k : -1;
}

FILE* t_zlk_filebuf::stream() {
#ifdef __GLIBC__
  if (m_stream || !m_block) return m_stream;
  cookie_io_functions_t io = {};
  io.read = [](void* self, char* out, size_t n) -> ssize_t { return cookie_read(self, out, n); };
  m_stream = fopencookie(this, "rb", io);
  if (!m_stream) return nullptr;
  // unbuffered: the stream takes exactly the bytes a record asks for, and
  // the reader goes on after them
  setvbuf(m_stream, nullptr, _IONBF, 0);
  m_note = new t_zlk_filesizenote(
      m_stream, [](const void* self) { return static_cast<const t_zlk_filebuf*>(self)->remaining(); }, this);
  return m_stream;
#else
  return nullptr;
#endif
}
