// The script's SCSCP client: connections with their binary probe, the calls of
// remote procedures and the stores, fetches and deletions of remote objects,
// and the two script values. Answers are read by the value reader: a server's
// answer is data, never a statement of the session.
#include "scscp/scscp_remote.h"
#include <poll.h>
#include <sys/socket.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "language/interp/macroarg.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "scscp/om_values.h"
#include "scscp/scscp_startup.h"
#include "scscp/protocol/scscp_client.h"
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_omnode.h"

namespace {
namespace remoteimpl {

// The status record of one library call, released whatever happens.
struct t_status {
  // Initialised at once, so that the destructor has a valid record to clear even if no library
  // call has used it.
  SCSCP_status s = SCSCP_status_getinitializer();
  t_status() = default;
  // Two copies would both clear the same record, hence no copying.
  t_status(const t_status&) = delete;
  t_status& operator=(const t_status&) = delete;
  ~t_status() { SCSCP_status_clear(&s); }
  const char* text() const { return SCSCP_status_strerror(&s); }
};

// The bounds of every client's waits, in milliseconds.
int32_t s_greetingbound_ms = SCSCP_SC_GREETING_BOUND_MS;
// Both bounds are handed to a stream while it is being opened, so zlk_scscp_setclientwaits should
// be called before connecting.
int32_t s_answerbound_ms = SCSCP_SC_ANSWER_BOUND_MS;

// A wait on the server at host and port that ran out: error 501 with the bound.
void timedout(const char* host, int port, int32_t bound_ms) { zlk_runerror(501, port, host, bound_ms / 1000.0); }

// A stream connected to host and port with the given versions, or null after
// error 498, or 501 when the server did not greet or agree in time (the
// half-made stream released).
SCSCP_stFileclient* open_stream(const char* host, int port, const char* const* versions, size_t count) {
  t_status st;
  SCSCP_stFileclient* stream = nullptr;
  // The order matters: the bounds must be in place before connecting, because the wait for the
  // greeting happens in there. The chain stops at the first failure, which leaves its cause in st
  // for the messages below.
  if (SCSCP_sc_initv(&stream, &st.s, versions, count) &&
      SCSCP_sc_set_waitbounds(&stream, s_greetingbound_ms, s_answerbound_ms, &st.s) &&
      SCSCP_sc_connect(&stream, host, port, &st.s))
    return stream;
  if (SCSCP_status_istimeout(&st.s))
    timedout(host, port, s_greetingbound_ms);
  else
    zlk_runerror(498, port, host, st.text());
  // The stream is still null when the initialisation itself failed. The error has been reported by
  // now, so the release needs no status.
  if (stream) SCSCP_sc_clear(&stream, nullptr);
  return nullptr;
}

// The arguments of a call written in order, each by its own OpenMath writer.
struct t_writerdata {
  t_cctx* cctx;
  const t_idcommon* value;                // a single value, or
  const t_vectorptr<t_macroarg*>* args;  // the procedure's arguments
};

// Callback that the library runs while it sends a call; data is the t_writerdata of Put or
// Execute, and 0 makes the call fail. Put sets value, Execute sets args. With both null nothing is
// written and the result is success, which is a procedure call without arguments.
int write_arguments(SCSCP_stFileclient** stream, void* data, SCSCP_status* status) {
  const t_writerdata* d = static_cast<const t_writerdata*>(data);
  if (d->value) return d->value->Vexport_openmath(d->cctx, stream);
  if (!d->args) return 1;
  for (uint64_t k = 0; k < d->args->getsize(); ++k) {
    t_idcommon* v = macroarg_getidc((*d->args)[k]);
    if (!v || !v->Vexport_openmath(d->cctx, stream)) {
      // A code that is already set says more about the cause and is kept. Otherwise one is set
      // here, so that CallFailed has a reason to report.
      if (SCSCP_status_isclear(status)) SCSCP_status_seterror(status, SCSCP_STATUS_OPENMATHNOTVALID);
      return 0;
    }
  }
  return 1;
}

}  // namespace remoteimpl
}  // namespace

void zlk_scscp_setclientwaits(int32_t greeting_ms, int32_t answer_ms) {
  // Zero and negative values both select the library's bound, separately for each wait: 200 and 0
  // give a greeting bound of 200 ms and the default answer bound.
  remoteimpl::s_greetingbound_ms = greeting_ms > 0 ? greeting_ms : SCSCP_SC_GREETING_BOUND_MS;
  remoteimpl::s_answerbound_ms = answer_ms > 0 ? answer_ms : SCSCP_SC_ANSWER_BOUND_MS;
}

// The library's failure as error 505; an answer that did not come in time is
// error 501, and the connection, which the library closed, is dropped.
void t_scscp_client::CallFailed(const SCSCP_status& st) {
  if (SCSCP_status_istimeout(&st)) {
    // The message gives the bound in seconds, so 2500 ms is reported as 2.5.
    remoteimpl::timedout(getServername(), m_port, remoteimpl::s_answerbound_ms);
    if (m_stream) SCSCP_sc_clear(&m_stream, nullptr);
    // From here on isconnected is false for every value sharing this record. Remote objects that
    // came from it then go through a temporary connection in on_server.
    m_stream = nullptr;
    return;
  }
  const char* why = SCSCP_status_strerror(&st);
  // The temporary string lives until the end of the full expression, so the pointer stays valid
  // during the call.
  zlk_runerror(505, (std::string(": ") + (why ? why : "")).c_str());
}


// ---------------------------------------------------------------- the connection

t_scscp_client::t_scscp_client(SCSCP_stFileclient* stream, const char* host, int port)
    : m_stream(stream), m_host(zlk_strdup(host)), m_port(port) {}

t_scscp_client::~t_scscp_client() { Close(); }

namespace {
// Whether the server has closed the session: its end of the socket reads as
// ended within a short wait (a server that refused the probe and goes on
// stays silent, and its session is kept).
bool session_ended(SCSCP_stFileclient* stream) {
  const int fd = SCSCP_sc_getsocket(stream);
  // Without a socket there is no session left to keep, so the caller opens a new one.
  if (fd < 0) return true;
  pollfd p{fd, POLLIN, 0};
  // Neither a quiet socket after 500 ms nor a failed poll counts as an ended session.
  if (poll(&p, 1, 500) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR)) return true;
  char c;
  // Zero from recv means that the peer closed its end in an orderly way. MSG_PEEK leaves a pending
  // byte in place for the library's own reader, which would otherwise lose the start of a message.
  return recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}
}  // namespace

t_scscp_client* t_scscp_client::Connect(const char* host, int port, bool skipprobe) {
  static const char* const versions[] = {"1.2", "1.3"};
  SCSCP_stFileclient* stream = remoteimpl::open_stream(host, port, versions, 2);
  if (!stream) return nullptr;
  if (!skipprobe) {
    // a server that cannot answer the probe leaves the stream in XML
    remoteimpl::t_status st;
    char* text = nullptr;
    const bool answered = SCSCP_sc_executehookstr(&stream, SCSCP_option_return_object, "scscp_transient_1",
                                                  "serversupportbinary", nullptr, nullptr, &text, &st.s);
    // The answer is compared as exact text, once as the integer 1 and once as the float 1. Any
    // other answer leaves the encoding as it is.
    if (answered && text &&
        (strcmp(text, "<OMI>1</OMI>") == 0 || strcmp(text, "<OMF dec=\"+1.0000000000000000E+00\"/>") == 0))
      SCSCP_sc_set_encodingtype(&stream, SCSCP_encodingtype_Binary, nullptr);
    free(text);
    // The check can take half a second, so it is made only when the probe went unanswered.
    if (!answered && session_ended(stream)) {
      // A server without the probe may end the session on it (GAP's does):
      // the calls go on in a new session, in XML.
      SCSCP_sc_clear(&stream, nullptr);
      // The new session is not probed again, since the probe may be what ended the first one.
      stream = remoteimpl::open_stream(host, port, versions, 2);
      if (!stream) return nullptr;
    }
  }
  // The record starts with a count of zero. The caller has to attach to it, as the t_idscscpclient
  // constructor does, or no detach will release it.
  return new t_scscp_client(stream, host, port);
}

// Acts on the shared record, so all values that refer to it become disconnected together. The host
// name goes as well and getServername then gives an empty string; remote objects keep their own
// copy of the name for reconnecting. A second call finds no stream and returns false.
bool t_scscp_client::Close() {
  if (!m_stream) return false;
  SCSCP_sc_clear(&m_stream, nullptr);
  m_stream = nullptr;
  free(m_host);
  m_host = nullptr;
  return true;
}

const char* t_scscp_client::getStatusname() const { return zlk_getmsginfo(m_stream ? 118 : 117); }

t_idcommon* t_scscp_client::ReadAnswer(t_cctx*, SCSCP_omnode_t* answer, bool iscookie) {
  if (iscookie) {
    const char* href = nullptr;
    SCSCP_omnode_t* cursor = answer;
    // A cookie answer must start with an OMR element, whose href is the name of the object on the
    // server.
    if (!cursor || !SCSCP_xmlnode_readOMR(&cursor, &href) || !href) {
      t_scscperror e;
      e.SetError(538, "OMR", "OM");
      char* msg = e.GetErrorMsg();
      zlk_runerror(525, msg);
      free(msg);
      return nullptr;
    }
    // The constructor copies href and attaches to this record, so the new value depends neither on
    // the answer's nodes nor on the client value that made the call.
    return new t_remoteobject(nullptr, href, this);
  }
  // every object of the answer read as a value; exactly one is the answer
  t_scscperror error;
  SCSCP_omnode_t* cursor = answer;
  t_idcommon* first = nullptr;
  int count = 0;
  bool end = false;
  // Reads until the reader reports the end or an error. The whole answer is walked even after a
  // first value, because a second one changes the result.
  while (!error.HaveError()) {
    t_idcommon* v = zlk_om_readvalue(&m_stream, cursor, end, error);
    if (end) break;
    // The first value is kept and later ones are deleted at once but still counted. With two
    // objects count ends at 2, so the first is deleted below as well and the result is null.
    if (v && ++count == 1) first = v;
    else if (v) v->Vdelete();
  }
  if (error.HaveError()) {
    // An error can come after a good first value, which nobody else owns.
    if (first) first->Vdelete();
    char* msg = error.GetErrorMsg();
    zlk_runerror(525, msg ? msg : "");
    free(msg);
    return nullptr;
  }
  if (count == 1) return first;
  if (first) first->Vdelete();
  return nullptr;
}

t_remoteobject* t_scscp_client::Put(t_cctx* cctx, const t_idcommon* value, const char* mode) {
  remoteimpl::t_status st;
  remoteimpl::t_writerdata data{cctx, value, nullptr};
  char* reference = nullptr;
  // Any mode other than session, null included, stores persistently; zlk_scscp_put has already
  // refused unknown names.
  const bool session = mode && strcmp(mode, "session") == 0;
  const int ok = session ? SCSCP_sc_remoteobjectstoresessionhook(&m_stream, remoteimpl::write_arguments, &data, &reference, &st.s)
                         : SCSCP_sc_remoteobjectstorepersistenthook(&m_stream, remoteimpl::write_arguments, &data, &reference,
                                                                    &st.s);
  if (!ok || !reference) {
    // an answer that is no reference fails without a code of its own
    if (SCSCP_status_isclear(&st.s)) SCSCP_status_seterror(&st.s, SCSCP_STATUS_OPENMATHNOTVALID);
    CallFailed(st.s);
    free(reference);
    return nullptr;
  }
  // The constructor duplicates the reference, so the library's string is freed right after. The
  // null name makes the value anonymous.
  auto* r = new t_remoteobject(nullptr, reference, this);
  free(reference);
  return r;
}

t_idcommon* t_scscp_client::Get(t_cctx* cctx, const char* remotename) {
  remoteimpl::t_status st;
  SCSCP_omnode_t* node = nullptr;
  if (!SCSCP_sc_remoteobjectretrievexmlnode(&m_stream, remotename, &node, &st.s)) {
    CallFailed(st.s);
    return nullptr;
  }
  // The stored object itself is wanted, so the answer goes to the value reader and not to the
  // cookie branch.
  return ReadAnswer(cctx, node, false);
}

bool t_scscp_client::Unbind(const char* remotename) {
  remoteimpl::t_status st;
  // Deletes the object on the server only; the script value keeps its reference name and is not
  // told.
  if (SCSCP_sc_remoteobjectunbind(&m_stream, remotename, &st.s)) return true;
  CallFailed(st.s);
  return false;
}

t_idcommon* t_scscp_client::Execute(t_cctx* cctx, const char* returntype, const char* cd, const char* symbol,
                                    const t_vectorptr<t_macroarg*>* args) {
  // Any unknown word would count as nothing here, which is why zlk_scscp_execute checks the three
  // names first.
  const SCSCP_option_return type = strcmp(returntype, "cookie") == 0   ? SCSCP_option_return_cookie
                                   : strcmp(returntype, "object") == 0 ? SCSCP_option_return_object
                                                                       : SCSCP_option_return_nothing;
  remoteimpl::t_status st;
  remoteimpl::t_writerdata data{cctx, nullptr, args};
  SCSCP_omnode_t* node = nullptr;
  if (!SCSCP_sc_executehookxmlnode(&m_stream, type, cd, symbol, remoteimpl::write_arguments, &data, &node, &st.s)) {
    CallFailed(st.s);
    return nullptr;
  }
  // Null is the normal result here. It looks the same as a failure, which differs by the error
  // that has been raised.
  if (type == SCSCP_option_return_nothing) return nullptr;
  return ReadAnswer(cctx, node, type == SCSCP_option_return_cookie);
}

// ---------------------------------------------------------------- the client value

t_idscscpclient::~t_idscscpclient() {
  // If this was the last reference, the connection closes with it. Copies and remote objects that
  // still hold one keep it open.
  if (m_client) m_client->detach();
}

t_idscscpclient* t_idscscpclient::Connect(const char* host, int port) {
  t_scscp_client* c = t_scscp_client::Connect(host, port, false);
  return c ? new t_idscscpclient(c) : nullptr;
}

t_idscscpclient* t_idscscpclient::checktype(t_idcommon* value) {
  return zlk_id_checktype<t_idscscpclient>(value, 520, 0);
}

bool t_idscscpclient::isconnectederror(t_cctx* cctx) const {
  if (isconnected()) return true;
  zlk_runerror(cctx, 521);
  return false;
}

t_remoteobject* t_idscscpclient::Put(t_cctx* cctx, const t_idcommon* value, const char* mode) {
  // The check comes first because m_client may be null or its stream already closed; a failed
  // check has raised error 521.
  return isconnectederror(cctx) ? m_client->Put(cctx, value, mode) : nullptr;
}

t_idcommon* t_idscscpclient::Execute(t_cctx* cctx, const char* returntype, const char* cd, const char* symbol,
                                     const t_vectorptr<t_macroarg*>* args) {
  return isconnectederror(cctx) ? m_client->Execute(cctx, returntype, cd, symbol, args) : nullptr;
}

bool t_idscscpclient::Close() {
  if (!isconnected()) return false;
  // Closing comes before detaching, because the detach may delete the record. Other holders keep a
  // valid record that reports itself as not connected.
  m_client->Close();
  m_client->detach();
  m_client = nullptr;
  return true;
}

const char* t_idscscpclient::getStatusname() const {
  return isconnected() ? m_client->getStatusname() : zlk_getmsgerror(522);
}

const char* t_idscscpclient::getServername() const { return isconnected() ? m_client->getServername() : ""; }

SCSCP_encodingtype t_idscscpclient::getEncoding() const {
  // The stream pointer may be followed only while connected, as it is null after a close.
  return isconnected() ? SCSCP_encodingtype(m_client->getStream()->writeencoding) : SCSCP_encodingtype_XML;
}
SCSCP_encodingtype t_idscscpclient::getLastEncoding() const {
  return isconnected() ? SCSCP_encodingtype(m_client->getStream()->lastencoding) : SCSCP_encodingtype_XML;
}

t_idcommon* t_idscscpclient::Vcopy() const {
  // The cast selects the constructor that takes a name; a bare nullptr would fit the one taking a
  // connection equally well and be ambiguous.
  auto* c = new t_idscscpclient(static_cast<char*>(nullptr));
  // The copy shares the connection instead of opening another, so closing either value ends the
  // session for both.
  if (m_client) c->m_client = m_client->attach();
  return c;
}

int t_idscscpclient::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  if (!getName()) return Vinarray_display_resume(cctx, f);
  return zlk_cctx_format(cctx, f, zlk_getmsginfo(114), getName(), getStatusname(), getServername());
}

int t_idscscpclient::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  return zlk_cctx_format(cctx, f, zlk_getmsginfo(115), getStatusname(), getServername());
}

void t_idscscpclient::Vstat(t_cctx* cctx, FILE* f) const {
  zlk_cctx_format(cctx, f, zlk_getmsginfo(116), getName() ? getName() : "", getStatusname(), getServername());
}

const char* t_idscscpclient::Vgettypename() const { return zlk_getmsginfo(113); }

int t_idscscpclient::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  // Details is an allocated string in this branch too, so the caller can treat both results alike.
  if (!m_client) {
    *details = zlk_strdup("");
    return 1;
  }
  const char* a = getStatusname();
  const char* b = getServername();
  // The 2 is for the space and the terminating zero: a status of 4 characters and a server name of
  // 9 need 15 bytes.
  const size_t n = strlen(a) + strlen(b) + 2;
  *details = static_cast<char*>(zlk_malloc(n));
  snprintf(*details, n, "%s %s", a, b);
  return 1;
}

void t_idscscpclient::Vdebug(FILE* f) const {
  fprintf(f, " t_idscscpclient{%s, %p }", getName() ? getName() : "", static_cast<const void*>(m_client));
}

// ---------------------------------------------------------------- remote objects

t_remoteobject::t_remoteobject(char* name, const char* remotename, t_scscp_client* client)
    : t_idcommon_tmpl(name),
      m_remotename(nullptr, 0, remotename ? zlk_strdup(remotename) : nullptr),
      m_servername(nullptr, 0, client ? zlk_strdup(client->getServername()) : nullptr),
      m_port(client ? client->getPort() : 0),
      m_client(client ? client->attach() : nullptr) {}

// The copy is anonymous, has its own duplicates of both strings and takes a further reference on
// the same connection.
t_remoteobject::t_remoteobject(const t_remoteobject& other)
    : t_idcommon_tmpl(),
      m_remotename(nullptr, 0, other.m_remotename.duplicate()),
      m_servername(nullptr, 0, other.m_servername.duplicate()),
      m_port(other.m_port),
      m_client(other.m_client ? other.m_client->attach() : nullptr) {}

t_remoteobject::~t_remoteobject() {
  // A remote object can be the last holder of a connection, in which case its end closes it.
  if (m_client) m_client->detach();
}

t_remoteobject* t_remoteobject::checktype(t_idcommon* value) {
  return zlk_id_checktype<t_remoteobject>(value, 504, 0);
}
const t_remoteobject* t_remoteobject::checktype(const t_idcommon* value) {
  return zlk_id_checktype<t_remoteobject>(value, 504, 0);
}

const char* t_remoteobject::getRemoteName() const {
  // A value made by Create has no remote name yet; the empty string spares the printing methods a
  // null.
  return m_remotename.getBuffer() ? m_remotename.getBuffer() : "";
}
// May be null, unlike the remote name; on_server relies on that to recognise an object that came
// from no server.
const char* t_remoteobject::getServername() const { return m_servername.getBuffer(); }

t_idcommon* t_remoteobject::Vcopy() const { return new t_remoteobject(*this); }

int t_remoteobject::Vexport_openmath(t_cctx*, SCSCP_stFileclient** stream) const {
  // Writes only the reference, not the object's content, so a remote object passed as an argument
  // is looked up by the server.
  return SCSCP_io_writeOMR(stream, getRemoteName(), nullptr);
}

int t_remoteobject::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  if (!getName()) return Vinarray_display_resume(cctx, f);
  // The message text serves as the format, so message 92 has to take exactly two strings, the name
  // and then the remote name.
  return fprintf(f, zlk_getmsginfo(92), getName(), getRemoteName()) >= 0;
}

int t_remoteobject::Vinarray_display_resume(t_cctx*, FILE* f) const {
  return fprintf(f, zlk_getmsginfo(93), getRemoteName()) >= 0;
}

void t_remoteobject::Vstat(t_cctx* cctx, FILE* f) const {
  zlk_cctx_format(cctx, f, zlk_getmsginfo(92), getName() ? getName() : "", getRemoteName());
}

const char* t_remoteobject::Vgettypename() const { return zlk_getmsginfo(91); }

int t_remoteobject::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  *details = zlk_strdup(getRemoteName());
  return 1;
}

void t_remoteobject::Vdebug(FILE* f) const {
  fprintf(f, " t_remoteobject{%s,  value={", getName() ? getName() : "");
  m_remotename.Vdebug(f);
  fputs("}}", f);
}

// ---------------------------------------------------------------- the workers

t_remoteobject* zlk_scscp_put(t_cctx* cctx, t_idcommon* client, const t_idcommon* value, const char* mode) {
  t_idscscpclient* c = t_idscscpclient::checktype(client);
  if (!c) return nullptr;
  // Null is allowed and means persistent. Other words must be stopped here, since the connection's
  // Put would silently store them as persistent.
  if (mode && strcmp(mode, "session") != 0 && strcmp(mode, "persistent") != 0) {
    zlk_runerror(cctx, 533, mode);
    return nullptr;
  }
  return c->Put(cctx, value, mode ? mode : "persistent");
}

t_idcommon* zlk_scscp_execute(t_cctx* cctx, t_idcommon* client, const char* returntype, const char* cd,
                              const char* symbol, const t_vectorptr<t_macroarg*>* args) {
  t_idscscpclient* c = t_idscscpclient::checktype(client);
  if (!c) return nullptr;
  if (strcmp(returntype, "cookie") != 0 && strcmp(returntype, "nothing") != 0 && strcmp(returntype, "object") != 0) {
    zlk_runerror(cctx, 524, returntype);
    return nullptr;
  }
  return c->Execute(cctx, returntype, cd, symbol, args);
}

bool zlk_scscp_close(t_idcommon* client) {
  t_idscscpclient* c = t_idscscpclient::checktype(client);
  // Closing a client that is not connected gives false without an error.
  return c && c->Close();
}

namespace {
namespace remoteimpl {

// Runs the operation on the object's own connection while it is open, else on a
// temporary connection to the server and port it came from.
template <class R, class F>
R on_server(t_idcommon* remote, R failed, F operation) {
  const t_remoteobject* r = t_remoteobject::checktype(remote);
  if (!r) return failed;
  // An open connection is preferred because it is already there and an object stored in session
  // mode belongs to its session.
  if (r->getClient() && r->getClient()->isconnected()) return operation(*r->getClient(), r->getRemoteName());
  if (!r->getServername()) {
    zlk_runerror(521);
    return failed;
  }
  static const char* const versions[] = {"1.3"};
  SCSCP_stFileclient* stream = remoteimpl::open_stream(r->getServername(), r->getPort(), versions, 1);
  if (!stream) return failed;
  // This record lives on the stack with a count of zero and closes its stream on return. An
  // operation must not keep a reference to it, because the matching detach would try to delete a
  // stack object. Get and Unbind keep none.
  t_scscp_client temporary(stream, r->getServername(), r->getPort());
  return operation(temporary, r->getRemoteName());
}

}  // namespace remoteimpl
}  // namespace

t_idcommon* zlk_scscp_get(t_cctx* cctx, t_idcommon* remote) {
  // The result type is spelled out because a bare nullptr would not let it be deduced as a
  // t_idcommon pointer.
  return remoteimpl::on_server<t_idcommon*>(remote, nullptr, [cctx](t_scscp_client& c, const char* name) {
    return c.Get(cctx, name);
  });
}

bool zlk_scscp_unbind(t_idcommon* remote) {
  return remoteimpl::on_server<bool>(remote, false, [](t_scscp_client& c, const char* name) { return c.Unbind(name); });
}

// ---------------------------------------------------------------- start-up

void remoteobject_vtable_init() { zlk_idcommontmpl_vtable_init<t_remoteobject>(154, 0); }
void idscscpclient_vtable_init() { zlk_idcommontmpl_vtable_init<t_idscscpclient>(155, 0); }
