// The client side of the library.
#include "scscp/protocol/scscp_client.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_read.h"

namespace {

// Becomes true at the first connect attempt, before SCSCP_initsocket runs, so the initialisation
// is attempted once per process even when it fails.
bool s_socketready = false;

// A line buffer of the library's line limit, on the heap: lines are long.
struct t_line {
  // Null when the allocation fails, so each user tests it before reading a line. The destructor
  // releases the buffer on every return path.
  char* text = static_cast<char*>(SCSCP_malloc(SCSCP_LINE_LIMIT, nullptr));
  ~t_line() { free(text); }
  t_line() = default;
  // A copy would hold the same pointer and free the block twice.
  t_line(const t_line&) = delete;
  t_line& operator=(const t_line&) = delete;
};

}  // namespace

// Picks the first version in the server's order that the stream also lists: an offer of "1.3 1.2"
// against a list of "1.2", "1.3" gives "1.3". The result points into the stream's list or at a
// literal, never into the line buffer, which is freed on return.
int SCSCP_sc_readCIM(SCSCP_stFileclient* stream, const char** version, SCSCP_status* status) {
  t_line line;
  if (!line.text) {
    SCSCP_status_seterror(status, SCSCP_STATUS_NOMEM);
    return 0;
  }
  if (!SCSCP_sc_readline(stream, line.text, SCSCP_LINE_LIMIT, status)) return 0;
  char* offered = SCSCP_findPIstring(line.text, "scscp_versions");
  if (!offered) {
    SCSCP_status_seterror(status, SCSCP_STATUS_VERSIONNEGOTIATIONFAILED);
    return 0;
  }
  *version = stream->versioncount ? stream->versions[0] : "";
  char* save = nullptr;
  for (char* v = SCSCP_strtok_r(offered, " ", &save); v; v = SCSCP_strtok_r(nullptr, " ", &save))
    for (uint64_t k = 0; k < stream->versioncount; ++k)
      if (strcmp(v, stream->versions[k]) == 0) {
        *version = stream->versions[k];
        return 1;
      }
  // Having no version in common is not a failure here. The stream's first version, or "" for an
  // empty list, goes out as the choice, and the server's reply decides.
  return 1;
}

// Takes no status, so a failed write is reported by the return value alone and
// SCSCP_sc_connectsocket fills in the status. The flush is needed because the next step waits for
// the server's reply to this line.
int SCSCP_sc_writeCIMVersion(SCSCP_stFileclient* stream, const char* version) {
  SCSCP_stFileclient* s = stream;
  return SCSCP_io_writef(&s, nullptr, "<?scscp version=\"", version, "\" ?>\n", nullptr) &&
         SCSCP_fileio_flush(&stream->write);
}

// Last step of the negotiation: a reply in which no version is found counts as a refusal.
int SCSCP_sc_readCIMVersion(SCSCP_stFileclient* stream, SCSCP_status* status) {
  t_line line;
  if (!line.text) {
    SCSCP_status_seterror(status, SCSCP_STATUS_NOMEM);
    return 0;
  }
  if (!SCSCP_sc_readline(stream, line.text, SCSCP_LINE_LIMIT, status)) return 0;
  if (SCSCP_findPIstring(line.text, "version")) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_VERSIONNEGOTIATIONFAILED);
  return 0;
}

namespace {

// connect() within the bound: started without blocking, waited for by poll.
bool connectbounded(int fd, const sockaddr* address, socklen_t length, int64_t deadline_ms) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  if (connect(fd, address, length) != 0) {
    // An interrupted connect goes on in the background just like one in progress, so both are
    // waited for instead of calling connect again.
    if (errno != EINPROGRESS && errno != EINTR) return false;
    pollfd p{fd, POLLOUT, 0};
    for (;;) {
      // The remaining time is worked out anew on each round, so neither a signal nor an early
      // wake-up extends the bound. When poll itself runs out of time it returns 0, and the next
      // round ends here with ETIMEDOUT.
      const int wait = SCSCP_readwait_ms(0, deadline_ms);
      if (wait < 0) {
        errno = ETIMEDOUT;
        return false;
      }
      const int r = poll(&p, 1, wait);
      if (r > 0) break;
      if (r < 0 && errno != EINTR) return false;
    }
    // poll also reports the socket as writable when the connection was refused, so the outcome has
    // to be fetched from SO_ERROR. It arrives in a variable and is copied to errno, where the
    // caller looks for it.
    int error = 0;
    socklen_t n = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n) != 0) return false;
    if (error != 0) {
      errno = error;
      return false;
    }
  }
  // Later reads and writes expect the mode the socket had before, so failing to restore it fails
  // the connection.
  return fcntl(fd, F_SETFL, flags) == 0;
}

// An answer that did not come in time may still come: the stream is closed
// so that it is never read as the answer to a later call.
void closeontimeout(SCSCP_stFileclient* stream, const SCSCP_status* status) {
  // Without a status the only evidence is errno, so nothing that may change errno should come
  // between the failed read and this call.
  if (status ? SCSCP_status_istimeout(status) : errno == ETIMEDOUT) SCSCP_sc_closesocket(stream);
}

}  // namespace

// Both bounds are in milliseconds and at least 1; if either is out of range, neither is changed.
// SCSCP_sc_connectsocket takes them up: the greeting bound covers connecting and negotiating, and
// the answer bound is copied to the read side once that has succeeded.
int SCSCP_sc_set_waitbounds(SCSCP_stFileclient** stream, int32_t greeting_ms, int32_t answer_ms,
                            SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  if (greeting_ms < 1 || answer_ms < 1) {
    errno = EINVAL;
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    return 0;
  }
  (*stream)->greetingbound_ms = greeting_ms;
  (*stream)->answerbound_ms = answer_ms;
  return 1;
}

// Resolves the host, connects, then negotiates in a fixed order: read the server's versions, send
// the choice, read the confirmation. Returns 1 with the stream ready for calls; if the negotiation
// fails, the socket is closed again.
int SCSCP_sc_connectsocket(SCSCP_stFileclient* stream, const char* host, int port, SCSCP_status* status) {
  // A quit or unread bytes left from an earlier connection must not be taken for input of the new
  // one.
  stream->quitreceived = 0;
  stream->readaheadlength = 0;
  stream->readahead[0] = 0;
  if (!s_socketready) {
    s_socketready = true;
    if (!SCSCP_initsocket()) SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  }
  char service[16];
  // getaddrinfo wants the port as text. Any 32-bit int fits: at most 11 characters and the
  // terminating zero.
  snprintf(service, sizeof service, "%d", port);
  addrinfo hints;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // The lookup runs before the deadline is taken, so its duration does not count against the
  // greeting bound.
  const int resolved = getaddrinfo(host, service, &hints, &found);
  if (resolved != 0 || !found) {
    // the resolver says why in its own words; errno only for a system failure
    if (resolved == EAI_SYSTEM)
      SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    else
      SCSCP_status_setreason(status, gai_strerror(resolved != 0 ? resolved : EAI_NONAME));
    if (found) freeaddrinfo(found);
    return 0;
  }
  // the connection and the negotiation share one deadline
  const int64_t deadline = SCSCP_monotonic_ms() + stream->greetingbound_ms;
  int ok = 0;
  // Only the first address found is tried, and the hints restrict it to IPv4.
  const int fd = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
  if (fd < 0) {
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  } else if (!connectbounded(fd, found->ai_addr, found->ai_addrlen, deadline)) {
    // The status is set before close, which may overwrite errno. The descriptor is closed directly
    // because the stream does not hold it yet.
    SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
    close(fd);
  } else {
    SCSCP_sc_setsocket(stream, fd);
    // An absolute time, not a fresh allowance per read: with a bound of 5000 ms and 1200 ms spent
    // connecting, 3800 ms remain for the whole negotiation.
    stream->read.readdeadline_ms = deadline;
    const char* version = nullptr;
    ok = SCSCP_sc_readCIM(stream, &version, status) && SCSCP_sc_writeCIMVersion(stream, version) &&
         SCSCP_sc_readCIMVersion(stream, status);
    if (!ok) {
      // Reached with a clear status when sending the version failed, since that step reports none.
      // It must come before closing the socket, which may change errno.
      if (SCSCP_status_isclear(status)) SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
      SCSCP_sc_closesocket(stream);
    } else {
      // The greeting deadline would otherwise cut off later answers once it had passed; from here
      // on the answer bound applies.
      stream->read.readdeadline_ms = 0;
      stream->read.readtimeout_ms = stream->answerbound_ms;
    }
  }
  freeaddrinfo(found);
  return ok;
}

int SCSCP_sc_connect(SCSCP_stFileclient** stream, const char* host, int port, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  const int ok = SCSCP_sc_connectsocket(*stream, host, port, status);
  if (!ok && SCSCP_status_isclear(status)) SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  return ok;
}

int SCSCP_sc_close(SCSCP_stFileclient** stream, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  SCSCP_sc_closesocket(*stream);
  return 1;
}

// ---------------------------------------------------------------- calls

int SCSCP_sc_callsendhook(SCSCP_stFileclient** stream, SCSCP_calloptions** options, SCSCP_writecallback writer,
                          void* data, SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  // A null options handle is allowed and passes a null options object on.
  return SCSCP_procedurecall_write(stream, options ? *options : nullptr, writer, data, status);
}

// Gives SCSCP_io_write the shape of a writer callback; the data pointer is the text itself.
int SCSCP_sc_callsendstr_callback(SCSCP_stFileclient** stream, void* text, SCSCP_status* status) {
  return SCSCP_io_write(stream, static_cast<const char*>(text), status);
}

int SCSCP_sc_callsendstr(SCSCP_stFileclient** stream, SCSCP_calloptions** options, const char* text,
                         SCSCP_status* status) {
  // The cast only fits the callback's void pointer; the callback turns it back to const char* and
  // does not write through it.
  return SCSCP_sc_callsendhook(stream, options, SCSCP_sc_callsendstr_callback, const_cast<char*>(text), status);
}

// Reads the leading instruction first. If its kind is ProcedureCall, an answer follows:
// SCSCP_ro_read reads it, leaves its content in currentnode and replaces *msgtype with the
// answer's kind. A failure at either stage closes the stream if it was a timeout.
int SCSCP_sc_callrecvheader(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, SCSCP_msgtype* msgtype,
                            SCSCP_status* status) {
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  t_line line;
  if (!line.text) {
    SCSCP_status_seterror(status, SCSCP_STATUS_NOMEM);
    return 0;
  }
  SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
  if (!SCSCP_io_ReadPI(stream, &kind, line.text, status)) {
    // The peer's quit makes this call fail and is also recorded on the stream.
    if (status && status->code == SCSCP_STATUS_RECVQUIT) SCSCP_sc_setrecvquit(*stream);
    closeontimeout(*stream, status);
    return 0;
  }
  *msgtype = kind;
  // Any other kind is complete in the instruction itself, so there is no answer to read and
  // currentnode is not touched here.
  if (kind != SCSCP_msgtype_ProcedureCall) return 1;
  const int ok = SCSCP_ro_read(stream, options ? *options : nullptr, &(*stream)->currentnode, msgtype, status);
  if (!ok) closeontimeout(*stream, status);
  return ok;
}

int SCSCP_sc_callrecvstr(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, SCSCP_msgtype* msgtype,
                         char** text, SCSCP_status* status) {
  *text = nullptr;
  if (!SCSCP_sc_callrecvheader(stream, options, msgtype, status)) return 0;
  *text = SCSCP_omnode_getrawstring((*stream)->currentnode, status);
  return *text != nullptr;
}

int SCSCP_sc_callrecvcompleted(SCSCP_stFileclient** stream, char** text, SCSCP_status* status) {
  *text = nullptr;
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  // A completed answer may carry no content, as after a call that returns nothing: success with a
  // null text.
  if (!(*stream)->currentnode) return 1;
  *text = SCSCP_omnode_getrawstring((*stream)->currentnode, status);
  return *text != nullptr;
}

// On success the three strings are copies that the caller releases with free; on failure all three
// are null. Unlike a completed answer, a terminated one must have content.
int SCSCP_sc_callrecvterminated(SCSCP_stFileclient** stream, char** cd, char** symbol, char** message,
                                SCSCP_status* status) {
  *cd = *symbol = *message = nullptr;
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  SCSCP_omnode_t* c = (*stream)->currentnode;
  if (!c) {
    SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
    return 0;
  }
  // The reader is given the address of the local pointer c, so the stream's currentnode keeps its
  // value.
  SCSCP_procedureterminated r;
  if (!SCSCP_procedureterminated_read(stream, &c, &r, status)) return 0;
  *cd = SCSCP_strdup(r.cd ? r.cd : "", status);
  *symbol = SCSCP_strdup(r.symbol ? r.symbol : "", status);
  *message = SCSCP_strdup(r.ownedmessage ? r.ownedmessage : "", status);
  // The copies are made before this clear, because r's strings may not outlive it. Absent parts
  // were copied as "", so a null among the three means that a copy failed.
  SCSCP_procedureterminated_clear(&r, nullptr);
  if (*cd && *symbol && *message) return 1;
  free(*cd), free(*symbol), free(*message);
  *cd = *symbol = *message = nullptr;
  return 0;
}

// Writes one application: the symbol cd.name first, then whatever the writer adds as arguments.
// For "scscp2" and "retrieve" with SCSCP_sc_remoteobjecthookwrite that is the symbol followed by
// one reference. A null writer gives a call without arguments.
int SCSCP_sc_executehookwrite(SCSCP_stFileclient** stream, void* callrecord, SCSCP_status* status) {
  const SCSCP_sc_callrecord* r = static_cast<const SCSCP_sc_callrecord*>(callrecord);
  return SCSCP_io_writebeginOMA(stream, nullptr, status) && SCSCP_io_writeOMS(stream, r->cd, r->name, nullptr, status) &&
         (!r->writer || r->writer(stream, r->data, status)) && SCSCP_io_writeendOMA(stream, status);
}

namespace {

// One remote call; the result (a completed answer) is the stream's current node.
// 1 with *completed set when the answer completed.
int execute(SCSCP_stFileclient** stream, SCSCP_option_return returntype, const char* cd, const char* name,
            SCSCP_writecallback writer, void* data, bool* completed, SCSCP_status* status) {
  *completed = false;
  if (!SCSCP_sc_checkNULL(stream, status)) return 0;
  SCSCP_calloptions* options = nullptr;
  // the options go also when the writer or the reader unwinds (error 436)
  struct t_options {
    // A reference to the caller's variable, because the guard is set up while that is still null
    // and must see the object SCSCP_co_init stores later.
    SCSCP_calloptions*& o;
    ~t_options() {
      if (o) SCSCP_co_clear(&o, nullptr);
    }
  } held{options};
  int ok = SCSCP_co_init(&options, status) && SCSCP_co_set_returntype(&options, returntype, status);
  SCSCP_sc_callrecord record{cd, name, writer, data};
  ok = ok && SCSCP_sc_callsendhook(stream, &options, SCSCP_sc_executehookwrite, &record, status);
  SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
  ok = ok && SCSCP_sc_callrecvheader(stream, nullptr, &kind, status);
  if (ok && kind == SCSCP_msgtype_ProcedureCompleted) {
    *completed = true;
  } else if (ok && kind == SCSCP_msgtype_ProcedureTerminated) {
    char *ecd = nullptr, *esymbol = nullptr, *emessage = nullptr;
    // A terminated call was transported correctly but counts as failed: its error goes into the
    // status and the result becomes 0. If the error cannot be read and no reason was recorded, the
    // answer is reported as invalid.
    if (SCSCP_sc_callrecvterminated(stream, &ecd, &esymbol, &emessage, status))
      SCSCP_status_setexecfailed(status, ecd, esymbol, emessage);
    else if (SCSCP_status_isclear(status))
      SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
    free(ecd), free(esymbol), free(emessage);
    ok = 0;
  }
  // An answer of any other kind leaves ok at 1 and *completed false, so callers must test both
  // before using the current node.
  return ok;
}

}  // namespace

int SCSCP_sc_executehookxmlnode(SCSCP_stFileclient** stream, SCSCP_option_return returntype, const char* cd,
                                const char* name, SCSCP_writecallback writer, void* data, SCSCP_omnode_t** node,
                                SCSCP_status* status) {
  *node = nullptr;
  bool completed = false;
  const int ok = execute(stream, returntype, cd, name, writer, data, &completed, status);
  // This is the stream's own current node, not a copy.
  if (ok && completed) *node = (*stream)->currentnode;
  return ok;
}

int SCSCP_sc_executehookstr(SCSCP_stFileclient** stream, SCSCP_option_return returntype, const char* cd,
                            const char* name, SCSCP_writecallback writer, void* data, char** text,
                            SCSCP_status* status) {
  *text = nullptr;
  bool completed = false;
  int ok = execute(stream, returntype, cd, name, writer, data, &completed, status);
  // The text may still be null on success, when the answer has no content.
  if (ok && completed) ok = SCSCP_sc_callrecvcompleted(stream, text, status);
  return ok;
}

int SCSCP_sc_infomessagesend(SCSCP_stFileclient** stream, const char* text, SCSCP_status* status) {
  return SCSCP_io_writef(stream, status, "<?scscp info=\"", text, "\" ?>\n", nullptr) && SCSCP_io_flush(stream, status);
}

// Sends the request and flushes it; nothing is read here, so whatever the server answers is left
// for a later receive.
int SCSCP_sc_callsendinterrupt(SCSCP_stFileclient** stream, const char* callid, SCSCP_status* status) {
  return SCSCP_io_writef(stream, status, "<?scscp terminate call_id=\"", callid, "\" ?>\n", nullptr) &&
         SCSCP_io_flush(stream, status);
}

// ---------------------------------------------------------------- remote objects

int SCSCP_sc_remoteobjecthookwrite(SCSCP_stFileclient** stream, void* href, SCSCP_status* status) {
  return SCSCP_io_writeOMR(stream, static_cast<const char*>(href), status);
}

namespace {

// Asks for a cookie, so the server should answer with a reference to the stored object instead of
// its value. The result is a copy of that reference, because href comes from the stream's current
// node.
int store(SCSCP_stFileclient** stream, const char* procedure, SCSCP_writecallback writer, void* data,
          char** reference, int notreference, SCSCP_status* status) {
  *reference = nullptr;
  SCSCP_omnode_t* node = nullptr;
  if (!SCSCP_sc_executehookxmlnode(stream, SCSCP_option_return_cookie, "scscp2", procedure, writer, data, &node,
                                   status))
    return 0;
  const char* href = nullptr;
  if (!node || !SCSCP_xmlnode_readOMR(&node, &href)) {
    // With notreference 0 the status is left as it is, and only the return value tells that no
    // reference came.
    if (notreference) SCSCP_status_seterror(status, notreference);
    return 0;
  }
  *reference = SCSCP_strdup(href, status);
  return *reference != nullptr;
}

}  // namespace

int SCSCP_sc_remoteobjectstoresessionhook(SCSCP_stFileclient** stream, SCSCP_writecallback writer, void* data,
                                          char** reference, SCSCP_status* status) {
  return store(stream, "store_session", writer, data, reference, SCSCP_STATUS_OPENMATHNOTVALID, status);
}

int SCSCP_sc_remoteobjectstorepersistenthook(SCSCP_stFileclient** stream, SCSCP_writecallback writer, void* data,
                                             char** reference, SCSCP_status* status) {
  return store(stream, "store_persistent", writer, data, reference, 0, status);
}

int SCSCP_sc_remoteobjectretrievexmlnode(SCSCP_stFileclient** stream, const char* href, SCSCP_omnode_t** node,
                                         SCSCP_status* status) {
  // Asks for the object itself, the reverse of store: the reference goes out as the argument and
  // the value comes back as the node.
  return SCSCP_sc_executehookxmlnode(stream, SCSCP_option_return_object, "scscp2", "retrieve",
                                     SCSCP_sc_remoteobjecthookwrite, const_cast<char*>(href), node, status);
}

int SCSCP_sc_remoteobjectretrievestr(SCSCP_stFileclient** stream, const char* href, char** text,
                                     SCSCP_status* status) {
  return SCSCP_sc_executehookstr(stream, SCSCP_option_return_object, "scscp2", "retrieve",
                                 SCSCP_sc_remoteobjecthookwrite, const_cast<char*>(href), text, status);
}

int SCSCP_sc_remoteobjectunbind(SCSCP_stFileclient** stream, const char* href, SCSCP_status* status) {
  SCSCP_omnode_t* node = nullptr;
  // No result is requested, so the node is dropped and only the return value counts.
  return SCSCP_sc_executehookxmlnode(stream, SCSCP_option_return_nothing, "scscp2", "unbind",
                                     SCSCP_sc_remoteobjecthookwrite, const_cast<char*>(href), &node, status);
}
