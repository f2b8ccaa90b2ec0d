// The script's SCSCP client: a counted connection to a server, the script value
// that wraps one, and the value that stands for an object stored on a server,
// with the plain functions the scscp_* commands call.
#pragma once
#include <atomic>
#include <cstdint>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "scscp/protocol/scscp_stream.h"

class t_cctx;
class t_macroarg;
class t_remoteobject;

// One open connection, shared by the values that refer to it. Closing releases
// the stream at once; the record lives until its last reference goes.
class t_scscp_client {
 public:
  // Null after error 498. Unless skipprobe, the server is asked whether it
  // reads binary OpenMath, and the stream writes binary when it says so.
  static t_scscp_client* Connect(const char* host, int port, bool skipprobe);
  // A record over a stream opened elsewhere, not counted (the temporary
  // connections of remote objects).
  t_scscp_client(SCSCP_stFileclient* stream, const char* host, int port);
  ~t_scscp_client();
  t_scscp_client(const t_scscp_client&) = delete;
  t_scscp_client& operator=(const t_scscp_client&) = delete;

  // Whether a stream was open.
  bool Close();
  bool isconnected() const { return m_stream != nullptr; }
  const char* getStatusname() const;
  const char* getServername() const { return m_host ? m_host : ""; }
  int getPort() const { return m_port; }
  const SCSCP_stFileclient* getStream() const { return m_stream; }
  t_scscp_client* attach() {
    m_count.fetch_add(1);
    return this;
  }
  // The last reference closes the connection and releases the record.
  void detach() {
    if (m_count.fetch_sub(1) == 1) delete this;
  }

  // The calls; each failure is error 505 with the library's text, and null.
  t_idcommon* ReadAnswer(t_cctx* cctx, SCSCP_omnode_t* answer, bool iscookie);
  t_remoteobject* Put(t_cctx* cctx, const t_idcommon* value, const char* mode);
  t_idcommon* Get(t_cctx* cctx, const char* remotename);
  bool Unbind(const char* remotename);
  t_idcommon* Execute(t_cctx* cctx, const char* returntype, const char* cd, const char* symbol,
                      const t_vectorptr<t_macroarg*>* args);

 private:
  // Error 505 with the library's text, or 501 for an answer that did not
  // come in time (the connection is then dropped).
  void CallFailed(const SCSCP_status& st);
  std::atomic<int32_t> m_count{0};
  SCSCP_stFileclient* m_stream;
  char* m_host;
  int32_t m_port;
};

// The script value of one connection.
class t_idscscpclient : public t_idcommon_tmpl<t_idscscpclient, t_idcommon> {
 public:
  explicit t_idscscpclient(char* name) : t_idcommon_tmpl(name), m_client(nullptr) {}
  // Takes one reference of the connection.
  explicit t_idscscpclient(t_scscp_client* client) : t_idcommon_tmpl(), m_client(client->attach()) {}
  ~t_idscscpclient() override;
  static t_idcommon* Create(char* name) { return new t_idscscpclient(name); }

  // A new anonymous client value, or null after error 498.
  static t_idscscpclient* Connect(const char* host, int port);
  // The value as a client, or error 520 and null.
  static t_idscscpclient* checktype(t_idcommon* value);

  bool isconnected() const { return m_client && m_client->isconnected(); }
  // The same, error 521 when not connected.
  bool isconnectederror(t_cctx* cctx) const;
  t_remoteobject* Put(t_cctx* cctx, const t_idcommon* value, const char* mode);
  t_idcommon* Execute(t_cctx* cctx, const char* returntype, const char* cd, const char* symbol,
                      const t_vectorptr<t_macroarg*>* args);
  // Whether a connection was closed; the value forgets it.
  bool Close();
  const char* getStatusname() const;
  const char* getServername() const;
  // What the connection writes, and what its last answer came in (XML when
  // not connected).
  SCSCP_encodingtype getEncoding() const;
  SCSCP_encodingtype getLastEncoding() const;

  t_idcommon* Vcopy() const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  void Vdebug(FILE* f) const override;

 private:
  t_scscp_client* m_client;
};

// An object stored on a server: its reference there, and the server it came
// from (only that server is ever asked for it).
class t_remoteobject : public t_idcommon_tmpl<t_remoteobject, t_idcommon> {
 public:
  // The connection, when given, gains a reference.
  t_remoteobject(char* name, const char* remotename, t_scscp_client* client);
  t_remoteobject(const t_remoteobject& other);
  ~t_remoteobject() override;
  static t_idcommon* Create(char* name) { return new t_remoteobject(name, nullptr, nullptr); }
  // The value as a remote object, or error 504 and null.
  static t_remoteobject* checktype(t_idcommon* value);
  static const t_remoteobject* checktype(const t_idcommon* value);

  t_scscp_client* getClient() const { return m_client; }
  const char* getRemoteName() const;
  const char* getServername() const;
  int getPort() const { return m_port; }

  t_idcommon* Vcopy() const override;
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  void Vdebug(FILE* f) const override;

 private:
  t_chaine m_remotename;
  t_chaine m_servername;
  int32_t m_port;
  t_scscp_client* m_client;
};

// The workers of the commands; the values are already evaluated.
t_remoteobject* zlk_scscp_put(t_cctx* cctx, t_idcommon* client, const t_idcommon* value, const char* mode);
t_idcommon* zlk_scscp_get(t_cctx* cctx, t_idcommon* remote);
bool zlk_scscp_unbind(t_idcommon* remote);
t_idcommon* zlk_scscp_execute(t_cctx* cctx, t_idcommon* client, const char* returntype, const char* cd,
                              const char* symbol, const t_vectorptr<t_macroarg*>* args);
bool zlk_scscp_close(t_idcommon* client);
// The bounds of the client's waits, in milliseconds (0: the library's: ten
// seconds to connect and agree on a version, an hour of a server's silence
// during an answer); tests shorten them.
void zlk_scscp_setclientwaits(int32_t greeting_ms, int32_t answer_ms);
