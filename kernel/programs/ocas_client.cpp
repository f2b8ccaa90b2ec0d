// Private sessions: script values that own a program of their own. Copies of
// the value share the program through a counted holder; the last one to go
// stops it.
#include <atomic>
#include <cstdio>
#include <cstring>
#include "programs/ocas.h"
#include "programs/ocas_session.h"
#include "programs/programs_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Ties a running outside program to a script value, for Maple and Mathematica. Starting a session
// fills a record, wraps it in a client that stops the program when destroyed, and puts that client
// in a holder whose count begins at one. Copying a value raises the count and destroying one
// lowers it, so the program lasts as long as some value refers to it. The session functions at the
// end first check the value's kind to get its client, then pass it the command or transfer.
class t_ocas_client {
 public:
  explicit t_ocas_client(const t_ocas_table& record) : m_table(record) {}
  ~t_ocas_client() { m_table.stop(); }
  // The record holds a plain process pointer that the destructor stops, so a second client with
  // the same record would stop the same process again. Sharing goes through the counted holder
  // instead.
  t_ocas_client(const t_ocas_client&) = delete;
  t_ocas_client& operator=(const t_ocas_client&) = delete;
  bool Put(t_cctx* cctx, t_id_elt* ref) { return m_table.putid(cctx, ref); }
  bool Get(t_cctx* cctx, t_id_elt* ref) { return m_table.getid(cctx, ref); }
  bool Execute(t_cctx*, const char* text) { return m_table.sendcmd(text); }

 private:
  t_ocas_table m_table;
};

namespace {

template <class T>
class t_shared_data {
 public:
  explicit t_shared_data(T* client) : m_client(client) {}
  t_shared_data* attach() {
    m_count.fetch_add(1);
    // Returning the holder lets Vcopy pass it straight to the constructor that takes over one
    // reference.
    return this;
  }
  void detach() {
    // fetch_sub gives the count before the subtraction. With two values alive the first detach
    // reads 2 and leaves everything in place; the second reads 1 and deletes the client, which
    // stops the program.
    if (m_count.fetch_sub(1) == 1) {
      delete m_client;
      delete this;
    }
  }
  T& operator*() const { return *m_client; }

 private:
  // The initial 1 is the reference of the value built in Start, which therefore does not call
  // attach.
  std::atomic<int32_t> m_count{1};
  T* m_client;
};

// Messages of each kind: type name, display, display in an array, statistics.
struct t_ocas_msgs {
  int type, display, inarray, stat;
};
// Indexed by t_eOcasSession, so the order must follow the enum. The middle row keeps Mathematica
// at index 2.
constexpr t_ocas_msgs kMsgs[3] = {{205, 206, 207, 208}, {205, 206, 207, 208}, {209, 210, 211, 212}};

template <t_eOcasSession K>
class t_idocas_client : public t_idcommon_tmpl<t_idocas_client<K>, t_idcommon> {
  typedef t_idcommon_tmpl<t_idocas_client<K>, t_idcommon> base;

 public:
  // A value made from a name alone has no holder: client() is null and idocas_client_checktype
  // refuses it until a session is there.
  explicit t_idocas_client(char* name) : base(name) {}
  explicit t_idocas_client(t_shared_data<t_ocas_client>* shared) : base(), m_shared(shared) {}
  ~t_idocas_client() override {
    if (m_shared) m_shared->detach();
  }

  static t_idcommon* Create(char* name) { return new t_idocas_client(name); }
  static t_idcommon* Start(t_cctx*) {
    t_ocas_table record;
    if (!ocas_start_session(K, &record)) return nullptr;
    return new t_idocas_client(new t_shared_data<t_ocas_client>(new t_ocas_client(record)));
  }
  // The inner star gives the holder and the outer one calls its operator*, which gives the client.
  t_ocas_client* client() const { return m_shared ? &**m_shared : nullptr; }

  t_idcommon* Vcopy() const override {
    // The copy carries no name, only a share of the same program; copying a value without a
    // program gives another one without.
    return new t_idocas_client(m_shared ? m_shared->attach() : nullptr);
  }
  const char* Vgettypename() const override { return zlk_getmsginfo(kMsgs[K].type); }
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override {
    if (!this->getName()) return Vinarray_display_resume(cctx, f);
    return zlk_cctx_format(cctx, f, zlk_getmsginfo(kMsgs[K].display), this->getName());
  }
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override {
    return zlk_cctx_format(cctx, f, zlk_getmsginfo(kMsgs[K].inarray));
  }
  void Vstat(t_cctx* cctx, FILE* f) const override {
    zlk_cctx_format(cctx, f, zlk_getmsginfo(kMsgs[K].stat), this->getName() ? this->getName() : "");
  }
  int Vinspect(const char** name, const char** typname, char** details) const override {
    *name = this->getName();
    *typname = Vgettypename();
    *details = zlk_strdup("");
    return 1;
  }
  void Vdebug(FILE* f) const override {
    fprintf(f, " t_idocas_client{%s, %p }", this->getName() ? this->getName() : "", static_cast<const void*>(m_shared));
  }

 private:
  t_shared_data<t_ocas_client>* m_shared = nullptr;
};

typedef t_idocas_client<eOCAS_MAPLE> t_idocas_maple;
typedef t_idocas_client<eOCAS_MATHEMATICA> t_idocas_mathematica;

}  // namespace

t_ocas_client* idocas_client_checktype(t_idcommon* value, t_eOcasSession kind) {
  switch (kind) {
    case eOCAS_MAPLE:
      // The type alone is not enough: a value of the right type that has no program gets the same
      // error as a value of another type.
      if (t_idocas_maple::issametype(value) && t_idocas_maple::cast(value)->client())
        return t_idocas_maple::cast(value)->client();
      zlk_runerror(658);
      return nullptr;
    case eOCAS_MATHEMATICA:
      if (t_idocas_mathematica::issametype(value) && t_idocas_mathematica::cast(value)->client())
        return t_idocas_mathematica::cast(value)->client();
      zlk_runerror(659);
      return nullptr;
    default: zlk_iceerror(1017, "idocas_client_checktype", int(kind));
  }
}

t_idcommon* idocas_client_start(t_cctx* cctx, t_eOcasSession kind) {
  switch (kind) {
    case eOCAS_MAPLE: return t_idocas_maple::Start(cctx);
    case eOCAS_MATHEMATICA: return t_idocas_mathematica::Start(cctx);
    default: zlk_iceerror(1017, "idocas_client_start", int(kind));
  }
}

t_idcommon* ocas_start_privatesession(t_cctx* cctx, t_eOcasSession kind) {
  t_idcommon* v = idocas_client_start(cctx, kind);
  // A failed start leaves the current private session as it was.
  if (v) cctx->setPrivateSessionOcas(v);
  return v;
}

bool ocas_continue_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session) {
  // The check comes before the change, so a refused value does not replace the current session.
  if (!idocas_client_checktype(session, kind)) return false;
  cctx->setPrivateSessionOcas(session);
  return true;
}

bool ocas_sendcmd_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session, const char* text) {
  // Works on the session given, without making it the current one. A null client has already
  // raised its error, so the callers only return false.
  t_ocas_client* c = idocas_client_checktype(session, kind);
  return c && c->Execute(cctx, text);
}

bool ocas_put_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session, t_id_elt* ref) {
  t_ocas_client* c = idocas_client_checktype(session, kind);
  return c && c->Put(cctx, ref);
}

bool ocas_get_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session, t_id_elt* ref) {
  t_ocas_client* c = idocas_client_checktype(session, kind);
  return c && c->Get(cctx, ref);
}

void idocas_client_vtable_init() {
  zlk_idcommontmpl_vtable_init<t_idocas_maple>(203, 0);
  zlk_idcommontmpl_vtable_init<t_idocas_mathematica>(204, 0);
}
