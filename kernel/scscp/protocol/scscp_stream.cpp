// Streams and channels. Every send goes out whole: a short send is repeated and
// an interrupted call is made again, and a socket whose peer has gone fails the
// send instead of raising SIGPIPE.
#include "scscp/protocol/scscp_stream.h"
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "scscp/protocol/scscp_omnode.h"
#include "scscp/protocol/scscp_server.h"

namespace {

// Shared by every channel of the process, not kept per stream.
SCSCP_sendfunction s_send = nullptr;

ssize_t sendonce(int fd, const void* data, size_t length, int flags) {
  return s_send ? s_send(fd, data, length, flags) : send(fd, data, length, flags);
}

}  // namespace

void SCSCP_fileio_setsendfunction(SCSCP_sendfunction f) { s_send = f; }

// Forgets buffered output and both read bounds, so bounds have to be set after the descriptor. The
// previous descriptor is not closed.
void SCSCP_fileio_setfile(SCSCP_fileio* channel, int descriptor, int is_socket) {
  channel->descriptor = descriptor;
  channel->is_socket = is_socket;
  channel->count = 0;
  channel->readtimeout_ms = 0;
  channel->readdeadline_ms = 0;
}

int SCSCP_fileio_getfile(const SCSCP_fileio* channel) { return channel->descriptor; }

// Bypasses the channel's buffer, so bytes held there must be flushed first to keep their order. If
// 4 of 10 bytes go out, the next turn sends the remaining 6 from p + 4.
int SCSCP_fileio_write_internal(SCSCP_fileio* channel, const void* data, size_t length) {
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t n = channel->is_socket ? sendonce(channel->descriptor, p, length, MSG_NOSIGNAL)
                                   : ::write(channel->descriptor, p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A call that returns 0 sets no errno, and callers report errno as the reason.
      if (n == 0) errno = EIO;
      return 0;
    }
    p += n;
    length -= size_t(n);
  }
  return 1;
}

int SCSCP_fileio_flush(SCSCP_fileio* channel) {
  if (channel->count == 0) return 1;
  const int r = SCSCP_fileio_write_internal(channel, channel->output, channel->count);
  // The buffer is emptied even after a failure: part of it may have gone out, and a retry would
  // send that part twice.
  channel->count = 0;
  return r;
}

int SCSCP_fileio_write(SCSCP_fileio* channel, const void* data, size_t length) {
  // At most 15999 bytes are held. With 15990 held, 20 more would make 16010, so the 15990 are sent
  // first and the 20 start an empty buffer.
  if (channel->count + length > SCSCP_FILEIO_BUFFERSIZE - 1 && !SCSCP_fileio_flush(channel)) return 0;
  // A block this large has already forced the flush above, so sending it directly cannot overtake
  // earlier bytes.
  if (length > SCSCP_FILEIO_BUFFERSIZE - 1) return SCSCP_fileio_write_internal(channel, data, length);
  memcpy(channel->output + channel->count, data, length);
  channel->count += length;
  return 1;
}

bool SCSCP_waitreadable(int descriptor, int timeout_ms) {
  // No bound means no poll; the read that follows does the blocking.
  if (timeout_ms <= 0) return true;
  pollfd p{descriptor, POLLIN, 0};
  for (;;) {
    const int r = poll(&p, 1, timeout_ms);
    // A hang-up or socket error also counts as ready, and the following read then reports it.
    if (r > 0) return true;
    if (r == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    if (errno != EINTR) return false;
  }
}

int64_t SCSCP_monotonic_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// With a bound of 30000 and 5000 left the wait is 5000; with 60000 left it is 30000. An expired
// deadline gives -1 rather than 0, because SCSCP_waitreadable takes 0 as no bound.
int SCSCP_readwait_ms(int timeout_ms, int64_t deadline_ms) {
  if (deadline_ms <= 0) return timeout_ms;
  const int64_t left = deadline_ms - SCSCP_monotonic_ms();
  if (left <= 0) return -1;
  const int l = left > INT32_MAX ? INT32_MAX : int(left);
  return timeout_ms > 0 && timeout_ms < l ? timeout_ms : l;
}

ssize_t SCSCP_fileio_read(SCSCP_fileio* channel, void* buffer, size_t size) {
  for (;;) {
    // Worked out anew on each turn, so repeated interruptions cannot push a read past the
    // deadline.
    const int wait = SCSCP_readwait_ms(channel->readtimeout_ms, channel->readdeadline_ms);
    if (wait < 0) {
      errno = ETIMEDOUT;
      return -1;
    }
    if (!SCSCP_waitreadable(channel->descriptor, wait)) return -1;
    ssize_t n = channel->is_socket ? recv(channel->descriptor, buffer, size, 0)
                                   : ::read(channel->descriptor, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// ---------------------------------------------------------------- streams

int SCSCP_sc_initv(SCSCP_stFileclient** stream, SCSCP_status* status, const char* const* versions, size_t count) {
  if (!stream) {
    SCSCP_status_seterror(status, SCSCP_STATUS_CLIENTOBJECTNULL);
    return 0;
  }
  SCSCP_stFileclient* s = static_cast<SCSCP_stFileclient*>(SCSCP_malloc(sizeof(SCSCP_stFileclient), status));
  *stream = s;
  if (!s) return 0;
  // Zeroing first leaves a partly built stream that SCSCP_sc_clear can release, which matters
  // because the caller's handle keeps it when a later allocation fails.
  memset(s, 0, sizeof *s);
  s->messagebound = SCSCP_SS_MESSAGE_BOUND;
  s->greetingbound_ms = SCSCP_SC_GREETING_BOUND_MS;
  s->answerbound_ms = SCSCP_SC_ANSWER_BOUND_MS;
  // Zero is a valid descriptor, so the absence of one has to be set as -1 explicitly.
  SCSCP_fileio_setfile(&s->write, -1, 1);
  SCSCP_fileio_setfile(&s->read, -1, 1);
  s->readahead = static_cast<char*>(SCSCP_malloc(SCSCP_READAHEAD_SIZE + 1, status));
  if (s->readahead) s->readahead[0] = 0;
  s->versions = static_cast<char**>(SCSCP_malloc(sizeof(char*) * (count ? count : 1), status));
  int ok = s->readahead && s->versions;
  // versioncount grows only after a copy succeeds, so clearing never frees an entry that was not
  // filled.
  for (size_t k = 0; ok && k < count; ++k) {
    s->versions[k] = SCSCP_strdup(versions[k], status);
    if (!s->versions[k]) ok = 0;
    else s->versioncount = k + 1;
  }
  return ok;
}

// The versions must end with a null pointer of type const char*, which stops the loop.
int SCSCP_sc_init(SCSCP_stFileclient** stream, SCSCP_status* status, ...) {
  std::vector<const char*> v;
  va_list ap;
  va_start(ap, status);
  while (const char* t = va_arg(ap, const char*)) v.push_back(t);
  va_end(ap);
  return SCSCP_sc_initv(stream, status, v.data(), v.size());
}

int SCSCP_sc_set_messagebound(SCSCP_stFileclient** stream, uint64_t bytes, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  (*stream)->messagebound = bytes;
  return 1;
}

int SCSCP_sc_clearallowedversions(SCSCP_stFileclient* stream, SCSCP_status* status) {
  if (!stream) {
    SCSCP_status_seterror(status, SCSCP_STATUS_CLIENTOBJECTNULL);
    return 0;
  }
  for (uint64_t k = 0; k < stream->versioncount; ++k) free(stream->versions[k]);
  free(stream->versions);
  // With the pointer and count reset, a second call does nothing harmful.
  stream->versions = nullptr;
  stream->versioncount = 0;
  return 1;
}

// Both channels share one descriptor, which is why SCSCP_sc_closesocket closes it once and resets
// both.
void SCSCP_sc_setsocket(SCSCP_stFileclient* stream, int socket) {
  SCSCP_fileio_setfile(&stream->write, socket, 1);
  SCSCP_fileio_setfile(&stream->read, socket, 1);
}

int SCSCP_sc_getsocket(const SCSCP_stFileclient* stream) { return stream->write.descriptor; }

// Says goodbye with a quit line unless the peer has already quit, then closes. The flush also
// carries out anything still buffered ahead of the quit line, and a failed send does not stop the
// close. A stream without a socket is left as it is.
void SCSCP_sc_closesocket(SCSCP_stFileclient* stream) {
  if (stream->write.descriptor == -1) return;
  if (!stream->quitreceived) {
    static const char quit[] = "<?scscp quit ?>\n";
    if (SCSCP_fileio_write(&stream->write, quit, sizeof quit - 1)) SCSCP_fileio_flush(&stream->write);
  }
  // When the peer has quit nothing is flushed, so output still held is dropped here.
  stream->write.count = 0;
  close(stream->write.descriptor);
  SCSCP_fileio_setfile(&stream->write, -1, 1);
  SCSCP_fileio_setfile(&stream->read, -1, 1);
}

void SCSCP_sc_setrecvquit(SCSCP_stFileclient* stream) { stream->quitreceived = 1; }

// Returns the message's share of the pool along with its document; zeroing the amount keeps a
// repeated call from giving it back twice.
void SCSCP_sc_freexmldoc(SCSCP_stFileclient* stream) {
  if (stream->lastdocument) SCSCP_omdoc_clear(stream->lastdocument);
  stream->lastdocument = nullptr;
  stream->currentnode = nullptr;
  SCSCP_pool_give(stream->messagepool, stream->messagepooltaken);
  stream->messagepooltaken = 0;
}

void SCSCP_sc_set_messagepool(SCSCP_stFileclient* stream, SCSCP_pool* pool) {
  // The last message must be freed while the old pool is still set, so its share returns to the
  // pool it came from.
  SCSCP_sc_freexmldoc(stream);
  stream->messagepool = pool;
}

int SCSCP_sc_clear(SCSCP_stFileclient** stream, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  SCSCP_stFileclient* s = *stream;
  SCSCP_sc_clearallowedversions(s, status);
  // Has to come before the free, since the quit line passes through the buffer inside the stream.
  SCSCP_sc_closesocket(s);
  SCSCP_sc_freexmldoc(s);
  free(s->readahead);
  free(s);
  return 1;
}

int SCSCP_sc_checkNULL(SCSCP_stFileclient** stream, SCSCP_status* status) {
  if (stream && *stream) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_CLIENTOBJECTNULL);
  return 0;
}

int SCSCP_sc_set_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype encoding, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  (*stream)->writeencoding = encoding;
  return 1;
}

int SCSCP_sc_get_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype* encoding, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  *encoding = SCSCP_encodingtype((*stream)->writeencoding);
  return 1;
}

// ---------------------------------------------------------------- utilities

void* SCSCP_malloc(size_t size, SCSCP_status* status) {
  // malloc(0) may return null, which would be mistaken for a lack of memory.
  void* p = malloc(size ? size : 1);
  if (!p) SCSCP_status_seterror(status, SCSCP_STATUS_NOMEM);
  return p;
}

char* SCSCP_strdup(const char* text, SCSCP_status* status) {
  // Null in gives null out without an error in the status.
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  char* d = static_cast<char*>(SCSCP_malloc(n, status));
  if (d) memcpy(d, text, n);
  return d;
}

// Unlike strtok_r, it does not merge adjacent delimiters: "a,,b" split at "," gives "a", "" and
// "b". The text is cut in place, and a null save marks the end.
char* SCSCP_strtok_r(char* text, const char* delimiters, char** save) {
  char* p = text ? text : *save;
  if (!p) return nullptr;
  char* end = strpbrk(p, delimiters);
  if (end) {
    *end = 0;
    *save = end + 1;
  } else {
    *save = nullptr;
  }
  return p;
}

namespace {
bool isblank_(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

// For call_id in <?scscp x="a" call_id="7" ?> the loop steps over x and its quoted value, stops at
// call_id, and 7 is returned. The result points into line and is not to be freed. Because the
// closing quote becomes NUL, attributes after it can no longer be found in the same line.
char* SCSCP_findPIstring(char* line, const char* key) {
  static const char pi[] = "<?scscp";
  if (!line || !key || strncmp(line, pi, sizeof pi - 1) != 0) return nullptr;
  const size_t keylen = strlen(key);
  char* p = line + sizeof pi - 1;
  while (isblank_(*p)) ++p;
  while (*p && strncmp(p, key, keylen) != 0) {
    while (*p && !isblank_(*p) && *p != '=') ++p;
    while (isblank_(*p)) ++p;
    // The whole quoted value is skipped, so a key that appears inside a value is not taken for an
    // attribute.
    if (*p == '=') {
      char* q = strchr(p, '"');
      if (!q) return nullptr;
      q = strchr(q + 1, '"');
      if (!q) return nullptr;
      p = q + 1;
      while (isblank_(*p)) ++p;
    }
  }
  if (!*p) return nullptr;
  char* open = strchr(p, '"');
  if (!open) return nullptr;
  char* close = strchr(open + 1, '"');
  if (!close) return nullptr;
  *close = 0;
  return open + 1;
}

const char* SCSCP_findstr(const char* buffer, const char* pattern, size_t length) {
  const size_t m = strlen(pattern);
  if (m == 0) return buffer;
  // Written as i + m <= length because length - m would wrap around when the pattern is longer
  // than the buffer.
  for (size_t i = 0; i + m <= length; ++i)
    if (buffer[i] == pattern[0] && memcmp(buffer + i, pattern, m) == 0) return buffer + i;
  return nullptr;
}

int hostissameorderasnetwork() {
  const uint16_t one = 1;
  unsigned char b;
  memcpy(&b, &one, 1);
  // The number 1 is stored as bytes 00 01 in network order, so a zero first byte means the orders
  // agree.
  return b == 0;
}

// Reverses the eight bytes on a little-endian machine: 1.0, held as 00 00 00 00 00 00 F0 3F,
// becomes 3F F0 followed by six zero bytes. The result is a byte pattern to transmit, not a number
// to calculate with.
double SCSCP_htond(double value) {
  if (hostissameorderasnetwork()) return value;
  unsigned char b[8], r[8];
  memcpy(b, &value, 8);
  for (int k = 0; k < 8; ++k) r[k] = b[7 - k];
  double out;
  memcpy(&out, r, 8);
  return out;
}

// Reversing twice restores the value, so one function serves both directions.
double SCSCP_ntohd(double value) { return SCSCP_htond(value); }

// POSIX sockets need no start-up.
int SCSCP_initsocket() { return 1; }
