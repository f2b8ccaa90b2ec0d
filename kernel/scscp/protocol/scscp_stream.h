// One SCSCP connection as a stream: a socket (or a plain descriptor) behind a
// buffered write channel and a read channel, a read-ahead buffer, the protocol
// versions it accepts, its OpenMath write encoding and the last message read.
// Every object is reached through the address of the caller's handle variable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include "scscp/protocol/scscp_status.h"

struct SCSCP_omdoc;
struct SCSCP_pool;
struct SCSCP_omnode_t;

enum { SCSCP_FILEIO_BUFFERSIZE = 16000, SCSCP_READAHEAD_SIZE = 16000 };

// One buffered channel.
struct SCSCP_fileio {
  int32_t descriptor;  // -1 when none
  int32_t is_socket;   // 1: send/recv; 0: write/read
  char output[SCSCP_FILEIO_BUFFERSIZE];
  uint64_t count;  // bytes held in output
  // Longest wait of one read, in milliseconds; 0 waits as long as it takes.
  int32_t readtimeout_ms;
  // Time (SCSCP_monotonic_ms) after which no read waits any more; 0: none.
  int64_t readdeadline_ms;
};

enum SCSCP_encodingtype : int32_t { SCSCP_encodingtype_XML = 0, SCSCP_encodingtype_Binary = 1 };

// A client's bounds unless set otherwise: ten seconds for a server to accept
// the connection and agree on a version, an hour of silence from it while an
// answer is awaited.
inline constexpr int32_t SCSCP_SC_GREETING_BOUND_MS = 10000;
inline constexpr int32_t SCSCP_SC_ANSWER_BOUND_MS = 3600000;

struct SCSCP_stFileclient {
  SCSCP_fileio write;
  SCSCP_fileio read;
  char* readahead;  // SCSCP_READAHEAD_SIZE + 1 bytes, the held bytes followed by NUL
  int32_t readaheadlength;
  char** versions;
  uint64_t versioncount;
  int32_t quitreceived;
  int32_t writeencoding;  // SCSCP_encodingtype
  int32_t lastencoding;   // 1 when the last message read was binary
  SCSCP_omdoc* lastdocument;
  SCSCP_omnode_t* currentnode;
  // Bounds of an accepted connection, in milliseconds (0: none): the longest
  // wait for the next message, and the longest pause inside one.
  int32_t idlebound_ms;
  int32_t pausebound_ms;
  // Largest incoming message in bytes, the object read and its nodes (0: none).
  uint64_t messagebound;
  // The pool the messages read also draw on (null: none), and what the last
  // one holds of it until it is freed.
  SCSCP_pool* messagepool;
  uint64_t messagepooltaken;
  // Bounds of a client's waits, in milliseconds: the connection and the
  // negotiation as a whole, and the silence of a server while an answer is
  // awaited.
  int32_t greetingbound_ms;
  int32_t answerbound_ms;
};

// Channel.
void SCSCP_fileio_setfile(SCSCP_fileio* channel, int descriptor, int is_socket);
int SCSCP_fileio_getfile(const SCSCP_fileio* channel);
int SCSCP_fileio_write(SCSCP_fileio* channel, const void* data, size_t length);
// Sends every byte (repeating short sends and interrupted calls); a socket whose
// peer has gone fails instead of raising a signal.
int SCSCP_fileio_write_internal(SCSCP_fileio* channel, const void* data, size_t length);
int SCSCP_fileio_flush(SCSCP_fileio* channel);
// One read: the byte count, 0 at the end of the stream, negative on error (errno
// ETIMEDOUT when the channel's read bound ran out). Interrupted calls repeat.
ssize_t SCSCP_fileio_read(SCSCP_fileio* channel, void* buffer, size_t size);
// The send every channel makes on a socket; tests replace it to see short and
// interrupted sends. Null restores the system's.
typedef ssize_t (*SCSCP_sendfunction)(int descriptor, const void* data, size_t length, int flags);
void SCSCP_fileio_setsendfunction(SCSCP_sendfunction send);
// Waits until the descriptor is readable for at most timeout_ms (0: no bound);
// false with errno ETIMEDOUT when the time ran out, or the poll's own error.
bool SCSCP_waitreadable(int descriptor, int timeout_ms);
// Milliseconds of a clock that never goes back.
int64_t SCSCP_monotonic_ms();
// The wait a read may make now: the smaller of the per-read bound and what is
// left before the deadline (1 at least while any is left; -1 when none is).
int SCSCP_readwait_ms(int timeout_ms, int64_t deadline_ms);

// Stream.
int SCSCP_sc_init(SCSCP_stFileclient** stream, SCSCP_status* status, ...);
// The same with the versions as an array (count entries).
int SCSCP_sc_initv(SCSCP_stFileclient** stream, SCSCP_status* status, const char* const* versions, size_t count);
int SCSCP_sc_clearallowedversions(SCSCP_stFileclient* stream, SCSCP_status* status);
void SCSCP_sc_setsocket(SCSCP_stFileclient* stream, int socket);
int SCSCP_sc_getsocket(const SCSCP_stFileclient* stream);
void SCSCP_sc_closesocket(SCSCP_stFileclient* stream);
void SCSCP_sc_setrecvquit(SCSCP_stFileclient* stream);
void SCSCP_sc_freexmldoc(SCSCP_stFileclient* stream);
int SCSCP_sc_clear(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_sc_checkNULL(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_sc_set_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype encoding, SCSCP_status* status);
// The largest message read from now on, in bytes (0: none).
int SCSCP_sc_set_messagebound(SCSCP_stFileclient** stream, uint64_t bytes, SCSCP_status* status);
// The pool that the messages read from now on also draw on (null: none); a
// message holds its part until the stream frees it (SCSCP_sc_freexmldoc).
void SCSCP_sc_set_messagepool(SCSCP_stFileclient* stream, SCSCP_pool* pool);
int SCSCP_sc_get_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype* encoding, SCSCP_status* status);

// Utilities.
void* SCSCP_malloc(size_t size, SCSCP_status* status);
char* SCSCP_strdup(const char* text, SCSCP_status* status);
char* SCSCP_strtok_r(char* text, const char* delimiters, char** save);
// The value of the attribute key of a "<?scscp" line; its closing quote is
// overwritten with NUL. Null when the line or the attribute does not hold one.
char* SCSCP_findPIstring(char* line, const char* key);
// Binary-safe search of pattern in the first length bytes of buffer.
const char* SCSCP_findstr(const char* buffer, const char* pattern, size_t length);
int hostissameorderasnetwork();
double SCSCP_htond(double value);
double SCSCP_ntohd(double value);
int SCSCP_initsocket();
