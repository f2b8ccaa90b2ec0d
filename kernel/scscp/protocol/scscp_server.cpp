// The server side of the library.
#include "scscp/protocol/scscp_server.h"
#include <arpa/inet.h>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>
#include "scscp/protocol/scscp_client.h"
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_read.h"

namespace {

// Set on the first call to SCSCP_ss_listen_an, so SCSCP_initsocket runs at most once in the
// process, however many servers listen.
bool s_socketready = false;

// The whole text on the raw socket.
int sendall(int socket, const char* text) {
  // A temporary channel wraps the descriptor because the negotiation happens before any client
  // stream exists. The text must not be null, since strlen measures it.
  SCSCP_fileio channel;
  SCSCP_fileio_setfile(&channel, socket, 1);
  return SCSCP_fileio_write_internal(&channel, text, strlen(text));
}

}  // namespace

// Rejects both a null handle and a handle that holds null, so callers may dereference *server once
// this returns 1.
int SCSCP_ss_checkNULL(SCSCP_stFileserver** server, SCSCP_status* status) {
  if (server && *server) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_SERVEROBJECTNULL);
  return 0;
}

int SCSCP_ss_initcmn(SCSCP_stFileserver* s) {
  memset(s, 0, sizeof *s);
  // After the memset a zero here would name a real descriptor. -1 marks "not listening", and
  // SCSCP_ss_close tests for it before closing.
  s->listensocket = -1;
  s->port = -1;
  s->negotiationbound_ms = SCSCP_SS_NEGOTIATION_BOUND_MS;
  s->pausebound_ms = SCSCP_SS_PAUSE_BOUND_MS;
  s->idlebound_ms = SCSCP_SS_IDLE_BOUND_MS;
  s->messagebound = SCSCP_SS_MESSAGE_BOUND;
  return 1;
}

// Null texts become empty strings, because SCSCP_ss_writeCIM later passes all three to strlen. The
// fields are overwritten without being freed, so they must be empty on entry, as SCSCP_ss_initcmn
// leaves them. The first failed copy stops the chain and the remaining fields stay null.
int SCSCP_ss_setservice(SCSCP_stFileserver* s, const char* name, const char* version, const char* identifier,
                        SCSCP_status* status) {
  return (s->servicename = SCSCP_strdup(name ? name : "", status)) &&
         (s->serviceversion = SCSCP_strdup(version ? version : "", status)) &&
         (s->serviceid = SCSCP_strdup(identifier ? identifier : "", status));
}

void SCSCP_ss_clearallowedversions(SCSCP_stFileserver* s) {
  for (uint64_t k = 0; k < s->versioncount; ++k) free(s->versions[k]);
  free(s->versions);
  s->versions = nullptr;
  s->versioncount = 0;
}

// Leaves the pointers null, so a second call does no harm. The listening socket is not touched
// here.
void SCSCP_ss_clearcmn(SCSCP_stFileserver* s) {
  SCSCP_ss_clearallowedversions(s);
  free(s->servicename);
  free(s->serviceversion);
  free(s->serviceid);
  s->servicename = s->serviceversion = s->serviceid = nullptr;
}

// The variable arguments are the accepted protocol versions as C strings, and a null char pointer
// must end the list. After a failure past the first allocation, *server still holds the partly
// filled object, which SCSCP_ss_clear can release.
int SCSCP_ss_init(SCSCP_stFileserver** server, SCSCP_status* status, const char* servicename,
                  const char* serviceversion, const char* serviceid, ...) {
  if (!server) {
    SCSCP_status_seterror(status, SCSCP_STATUS_SERVEROBJECTNULL);
    return 0;
  }
  // The versions are gathered first because the array below needs their count before it can be
  // allocated.
  std::vector<const char*> v;
  va_list ap;
  va_start(ap, serviceid);
  while (const char* t = va_arg(ap, const char*)) v.push_back(t);
  va_end(ap);
  SCSCP_stFileserver* s = static_cast<SCSCP_stFileserver*>(SCSCP_malloc(sizeof(SCSCP_stFileserver), status));
  *server = s;
  if (!s) return 0;
  SCSCP_ss_initcmn(s);
  // At least one slot is requested, since an allocation of zero bytes may return null and would
  // then pass for a lack of memory.
  s->versions = static_cast<char**>(SCSCP_malloc(sizeof(char*) * (v.empty() ? 1 : v.size()), status));
  int ok = s->versions != nullptr;
  for (size_t k = 0; ok && k < v.size(); ++k) {
    s->versions[k] = SCSCP_strdup(v[k], status);
    // The count grows only after a copy succeeds, so SCSCP_ss_clearallowedversions never frees a
    // slot that was not filled.
    if (s->versions[k]) s->versioncount = k + 1;
    else ok = 0;
  }
  return ok && SCSCP_ss_setservice(s, servicename, serviceversion, serviceid, status);
}

// Frees the object but does not close its listening socket. Call SCSCP_ss_close first, while the
// descriptor can still be reached through the object.
int SCSCP_ss_clear(SCSCP_stFileserver** server, SCSCP_status* status) {
  if (!SCSCP_ss_checkNULL(server, status)) return 0;
  SCSCP_ss_clearcmn(*server);
  free(*server);
  *server = nullptr;
  return 1;
}

// A value of zero or less switches off the negotiation deadline, the send timeout or the idle
// deadline. Streams take their copy of the pause and idle bounds in SCSCP_ss_streamclient, so a
// change here reaches only connections set up afterwards.
int SCSCP_ss_set_bounds(SCSCP_stFileserver** server, int negotiation_ms, int pause_ms, int idle_ms,
                        SCSCP_status* status) {
  if (!SCSCP_ss_checkNULL(server, status)) return 0;
  (*server)->negotiationbound_ms = negotiation_ms;
  (*server)->pausebound_ms = pause_ms;
  (*server)->idlebound_ms = idle_ms;
  return 1;
}

int SCSCP_ss_set_messagebound(SCSCP_stFileserver** server, uint64_t bytes, SCSCP_status* status) {
  if (!SCSCP_ss_checkNULL(server, status)) return 0;
  (*server)->messagebound = bytes;
  return 1;
}

// ---------------------------------------------------------------- listening

int SCSCP_ss_listen_an(int* socket_, const char* address, int port, SCSCP_status* status) {
  *socket_ = -1;
  if (!s_socketready) {
    s_socketready = true;
    if (!SCSCP_initsocket()) {
      SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
      return 0;
    }
  }
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  // The range test must come before the address is used: the cast above would turn port 65536 into
  // 0. inet_pton takes numeric IPv4 only, so a host name is refused, and a null address means
  // loopback.
  if (port < 0 || port > 65535 || inet_pton(AF_INET, address ? address : "127.0.0.1", &a.sin_addr) != 1) {
    // inet_pton does not set errno for malformed text, so it is set by hand for the errno-based
    // status.
    errno = EINVAL;
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    return 0;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    return 0;
  }
  const int one = 1;
  // Lets a restarted server bind its port again while old connections on it are still in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, SCSCP_SS_BACKLOG) != 0) {
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    // close may change errno, so the cause of the bind or listen failure is saved and put back for
    // the caller.
    const int e = errno;
    close(fd);
    errno = e;
    return 0;
  }
  *socket_ = fd;
  return 1;
}

// With firstavailable equal to 1, a failed port is followed by the next one: if 5000 is taken,
// 5001 is tried, and so on up to 65535. Port 0 is never advanced, because there the system already
// picks a free port.
int SCSCP_ss_listen(SCSCP_stFileserver** server, const char* address, int port, int firstavailable,
                    SCSCP_status* status) {
  if (!SCSCP_ss_checkNULL(server, status)) return 0;
  SCSCP_stFileserver* s = *server;
  int fd = -1, p = port;
  while (!SCSCP_ss_listen_an(&fd, address, p, status)) {
    if (firstavailable != 1 || p <= 0 || p >= 65535) return 0;
    ++p;
  }
  // Failed attempts before the successful one have left their error in status, so it is reset.
  SCSCP_status_seterror(status, 0);
  s->listensocket = fd;
  s->port = p;
  // Port 0 let the system choose, so the real number is read back from the socket for
  // SCSCP_ss_getport.
  if (port == 0) {
    sockaddr_in a;
    socklen_t n = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
      // Passes no status, so the error just recorded stays the one the caller sees.
      SCSCP_ss_close(server, nullptr);
      return 0;
    }
    s->port = ntohs(a.sin_port);
  }
  return 1;
}

int SCSCP_ss_getport(SCSCP_stFileserver** server) { return server && *server ? (*server)->port : -1; }

int SCSCP_ss_close(SCSCP_stFileserver** server, SCSCP_status* status) {
  if (!SCSCP_ss_checkNULL(server, status)) return 0;
  if ((*server)->listensocket >= 0) close((*server)->listensocket);
  (*server)->listensocket = -1;
  (*server)->port = -1;
  return 1;
}

// ---------------------------------------------------------------- accepting

int SCSCP_ss_writeCIM(SCSCP_stFileserver* s, int socket) {
  if (!sendall(socket, "<?scscp service_name=\"") || !sendall(socket, s->servicename) ||
      !sendall(socket, "\" service_version=\"") || !sendall(socket, s->serviceversion) ||
      !sendall(socket, "\" service_id=\"") || !sendall(socket, s->serviceid) ||
      !sendall(socket, "\" scscp_versions=\""))
    return 0;
  // Each version is followed by a space, the last one too: versions 1.2 and 1.3 are sent as "1.2
  // 1.3 " inside the quotes.
  for (uint64_t k = 0; k < s->versioncount; ++k)
    if (!sendall(socket, s->versions[k]) || !sendall(socket, " ")) return 0;
  return sendall(socket, "\" ?>\n");
}

// Returns 1 once a whole line has arrived, even if it names no accepted version; *version is then
// null and SCSCP_ss_writeCIMVersion sends the refusal. A match points into the server's own
// version array, so it is valid only until that array is cleared.
int SCSCP_ss_readCIM(SCSCP_stFileserver* s, int socket, const char** version, SCSCP_status* status) {
  *version = nullptr;
  char line[SCSCP_SS_NEGOTIATION_LINE + 1];
  SCSCP_fileio channel;
  SCSCP_fileio_setfile(&channel, socket, 1);
  // the whole line within the bound, however slowly its bytes come
  if (s->negotiationbound_ms > 0) channel.readdeadline_ms = SCSCP_monotonic_ms() + s->negotiationbound_ms;
  size_t n = 0;
  for (;;) {
    // Tested before each read, so the longest accepted line is SCSCP_SS_NEGOTIATION_LINE - 1 bytes
    // plus its newline, and the terminating zero always fits.
    if (n >= SCSCP_SS_NEGOTIATION_LINE) {
      errno = EMSGSIZE;
      SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
      return 0;
    }
    char c;
    // One byte is requested at a time so as not to ask for anything past the newline: what follows
    // belongs to the stream created later, not to this local channel.
    const ssize_t r = SCSCP_fileio_read(&channel, &c, 1);
    if (r <= 0) {
      // An end of stream is not an error to read and leaves errno stale, so a peer that closes
      // early is reported as a reset connection.
      if (r == 0) errno = ECONNRESET;
      SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
      return 0;
    }
    if (c == '\n') break;
    line[n++] = c;
  }
  line[n] = 0;
  const char* asked = SCSCP_findPIstring(line, "version");
  for (uint64_t k = 0; asked && k < s->versioncount; ++k)
    if (strcmp(asked, s->versions[k]) == 0) {
      *version = s->versions[k];
      break;
    }
  return 1;
}

// A null version sends the refusal and returns 0 whether or not the send worked, which makes
// SCSCP_ss_negotiate fail.
int SCSCP_ss_writeCIMVersion(int socket, const char* version) {
  if (!version) {
    sendall(socket, "<?scscp quit reason=\"not supported version\" ?>\n");
    return 0;
  }
  return sendall(socket, "<?scscp version=\"") && sendall(socket, version) && sendall(socket, "\" ?>\n");
}

// The farewell is a courtesy whose result is ignored: the descriptor is closed in either case and
// must not be used again.
void SCSCP_ss_closesocketclient(int socket) {
  sendall(socket, "<?scscp quit ?>");
  close(socket);
}

// A timeout of zero or less skips the wait and blocks in accept4. Interrupted calls and clients
// that vanished before being accepted are retried, not reported.
int SCSCP_ss_acceptsocket(SCSCP_stFileserver* s, int timeout_ms, int* socket_, SCSCP_status* status) {
  *socket_ = -1;
  int fd;
  do {
    if (timeout_ms > 0 && !SCSCP_waitreadable(s->listensocket, timeout_ms)) {
      SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
      return 0;
    }
    fd = accept4(s->listensocket, nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
  if (fd < 0) {
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    return 0;
  }
  // a client that stops reading fails the send that waits on it past the
  // pause bound, instead of holding the server
  if (s->pausebound_ms > 0) {
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 us.
    timeval t{s->pausebound_ms / 1000, (s->pausebound_ms % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
  }
  *socket_ = fd;
  return 1;
}

// Greeting, the client's choice and the answer must go in this order. *version is written only on
// success, and the socket stays open on failure, so the caller has to close it.
int SCSCP_ss_negotiate(SCSCP_stFileserver* s, int socket, const char** version, SCSCP_status* status) {
  SCSCP_status local = SCSCP_status_getinitializer();
  const char* v = nullptr;
  if (SCSCP_ss_writeCIM(s, socket) && SCSCP_ss_readCIM(s, socket, &v, &local) && SCSCP_ss_writeCIMVersion(socket, v)) {
    *version = v;
    return 1;
  }
  SCSCP_status_copy(status, &local);
  SCSCP_status_clear(&local);
  // A failed send or a refused version leaves no error in local, so the general negotiation error
  // stands in for it.
  if (SCSCP_status_isclear(status)) SCSCP_status_seterror(status, SCSCP_STATUS_VERSIONNEGOTIATIONFAILED);
  return 0;
}

// Keeps accepting until one client completes the negotiation. A client that fails is dropped and
// its error discarded; only a failure to accept ends the loop with 0. Clients are negotiated with
// one after another, so a slow one delays those behind it.
int SCSCP_ss_accept(SCSCP_stFileserver* s, int* socket_, const char** version, SCSCP_status* status) {
  for (;;) {
    int fd;
    if (!SCSCP_ss_acceptsocket(s, 0, &fd, status)) return 0;
    SCSCP_status local = SCSCP_status_getinitializer();
    const bool ok = SCSCP_ss_negotiate(s, fd, version, &local);
    SCSCP_status_clear(&local);
    if (ok) {
      *socket_ = fd;
      return 1;
    }
    SCSCP_ss_closesocketclient(fd);
  }
}

// The agreed version is given to the stream as a list of one. On failure the socket is not closed
// and still belongs to the caller, while *stream is reset to null.
int SCSCP_ss_streamclient(SCSCP_stFileserver** server, int socket, const char* version, SCSCP_stFileclient** stream,
                          SCSCP_status* status) {
  if (!SCSCP_ss_checkNULL(server, status)) return 0;
  if (!SCSCP_sc_initv(stream, status, &version, 1)) {
    if (stream && *stream) SCSCP_sc_clear(stream, nullptr);
    if (stream) *stream = nullptr;
    SCSCP_status_seterror(status, SCSCP_STATUS_NOMEM);
    return 0;
  }
  SCSCP_sc_setsocket(*stream, socket);
  (*stream)->pausebound_ms = (*server)->pausebound_ms;
  (*stream)->idlebound_ms = (*server)->idlebound_ms;
  (*stream)->messagebound = (*server)->messagebound;
  return 1;
}

int SCSCP_ss_acceptclient(SCSCP_stFileserver** server, SCSCP_stFileclient** stream, SCSCP_status* status) {
  if (!SCSCP_ss_checkNULL(server, status)) return 0;
  int fd = -1;
  const char* version = nullptr;
  if (!SCSCP_ss_accept(*server, &fd, &version, status)) return 0;
  if (SCSCP_ss_streamclient(server, fd, version, stream, status)) return 1;
  // No stream took over the descriptor, so it is closed here.
  close(fd);
  return 0;
}

// ---------------------------------------------------------------- an accepted connection

int SCSCP_ss_callrecvheader(SCSCP_stFileclient** stream, SCSCP_calloptions** options, SCSCP_msgtype* msgtype,
                            SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  SCSCP_stFileclient* s = *stream;
  char* line = static_cast<char*>(SCSCP_malloc(SCSCP_LINE_LIMIT, status));
  if (!line) return 0;
  int ok = 0;
  for (;;) {
    SCSCP_status local = SCSCP_status_getinitializer();
    // between messages the silence is bounded as a whole; inside one, each pause
    s->read.readtimeout_ms = 0;
    // The deadline is computed anew on each pass, so a cancelled message gives the next one a full
    // idle period.
    s->read.readdeadline_ms = s->idlebound_ms > 0 ? SCSCP_monotonic_ms() + s->idlebound_ms : 0;
    SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
    ok = SCSCP_io_ReadPI(stream, &kind, line, &local);
    // The idle deadline must end with the header, or it would cut off a long message body that is
    // still arriving steadily.
    s->read.readdeadline_ms = 0;
    if (ok && kind == SCSCP_msgtype_ProcedureCall) {
      s->read.readtimeout_ms = s->pausebound_ms;
      ok = SCSCP_procedurecall_read(stream, options ? *options : nullptr, &s->currentnode, &local);
      s->read.readtimeout_ms = 0;
    } else if (ok && kind == SCSCP_msgtype_Interrupt) {
      const char* id = SCSCP_findPIstring(line, "call_id");
      // A heap copy, so that the options do not depend on line, which is freed before returning.
      // It passes to the options if there are any and is freed here otherwise.
      char* copy = id ? SCSCP_strdup(id, &local) : nullptr;
      if (copy && options && *options) SCSCP_co_set_writablecallid(options, copy, &local);
      else free(copy);
      if (!id) {
        // An interrupt without a call_id names no call to stop. Marking it as cancelled makes the
        // loop skip it and read the next message.
        SCSCP_status_seterror(&local, SCSCP_STATUS_RECVCANCEL);
        ok = 0;
      }
    }
    if (!ok && local.code == SCSCP_STATUS_RECVQUIT) SCSCP_sc_setrecvquit(s);
    // Only a cancelled message is retried; success, a quit or any other error leaves the loop.
    // status is overwritten on each pass, so the caller sees the outcome of the last one.
    const bool again = !ok && local.code == SCSCP_STATUS_RECVCANCEL;
    SCSCP_status_copy(status, &local);
    SCSCP_status_clear(&local);
    if (ok) *msgtype = kind;
    if (!again) break;
  }
  free(line);
  return ok;
}

int SCSCP_ss_callrecvstr(SCSCP_stFileclient** stream, SCSCP_calloptions** options, SCSCP_msgtype* msgtype,
                         char** text, SCSCP_status* status) {
  *text = nullptr;
  if (!SCSCP_ss_callrecvheader(stream, options, msgtype, status)) return 0;
  *text = SCSCP_omnode_getrawstring((*stream)->currentnode, status);
  return *text != nullptr;
}

int SCSCP_ss_sendcompletedhook(SCSCP_stFileclient** stream, SCSCP_returnoptions** options,
                               SCSCP_writecallback writer, void* data, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status) || !SCSCP_ro_checkNULL(options, status)) return 0;
  return SCSCP_procedurecompleted_write(stream, *options, writer, data, status);
}

int SCSCP_ss_callsendstr_callback(SCSCP_stFileclient** stream, void* text, SCSCP_status* status) {
  return SCSCP_io_write(stream, static_cast<const char*>(text), status);
}

int SCSCP_ss_sendcompletedstr(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, const char* text,
                              SCSCP_status* status) {
  // The const is cast away only to fit the callback's void pointer; SCSCP_ss_callsendstr_callback
  // casts it back and does not write to the text.
  return SCSCP_ss_sendcompletedhook(stream, options, SCSCP_ss_callsendstr_callback, const_cast<char*>(text), status);
}

int SCSCP_ss_sendterminatedstr(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, const char* cd,
                               const char* symbol, const char* message, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status) || !SCSCP_ro_checkNULL(options, status)) return 0;
  SCSCP_procedureterminated r;
  SCSCP_procedureterminated_init2(&r, *options, cd, symbol, message);
  return SCSCP_procedureterminated_write(stream, &r, status);
}

int SCSCP_ss_infomessagesend(SCSCP_stFileclient** stream, const char* text, SCSCP_status* status) {
  // The final null ends the variable argument list.
  return SCSCP_io_writef(stream, status, "<?scscp info=\"", text, "\" ?>\n", nullptr);
}

// If closing fails, the stream is neither cleared nor set to null, so the caller still owns it.
int SCSCP_ss_closeincoming(SCSCP_stFileclient** stream, SCSCP_status* status) {
  if (!SCSCP_sc_close(stream, status)) return 0;
  SCSCP_sc_clear(stream, status);
  *stream = nullptr;
  return 1;
}

// An accepted connection has the same stream type as a client's own, so this and the functions
// below forward to the client side.
SCSCP_omnode_t* SCSCP_ss_getxmlnode(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return SCSCP_sc_getxmlnode(stream, status);
}
char* SCSCP_ss_getxmlnoderawstring(SCSCP_stFileclient** stream, const SCSCP_omnode_t* node, SCSCP_status* status) {
  return SCSCP_sc_getxmlnoderawstring(stream, node, status);
}
int SCSCP_ss_get_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype* encoding, SCSCP_status* status) {
  return SCSCP_sc_get_encodingtype(stream, encoding, status);
}
int SCSCP_ss_set_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype encoding, SCSCP_status* status) {
  return SCSCP_sc_set_encodingtype(stream, encoding, status);
}
