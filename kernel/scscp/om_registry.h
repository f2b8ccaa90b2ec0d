// Readers of received OpenMath into kernel values: one registry per kind of
// result (syntax tree, coefficient, term, variable, variable list, integer),
// each mapping (content dictionary, symbol) to a reader. The element names of
// OpenMath itself sit in the pseudo dictionary "OM", so reading an object
// always starts with ("OM", element name).
//
// Readers never unwind: each records the first error in the shared error
// record and returns its default; a reader consumes one element and leaves the
// cursor on its next sibling (null after the last child).
#pragma once
#include <cstdint>
#include "runtime/containers/containers.h"
#include "scscp/protocol/scscp_omnode.h"
#include "scscp/protocol/scscp_stream.h"

struct treeabs;
struct lparaabs;
struct terme;
struct list_variable;
class t_variable;
class t_cctx;

// The error met while reading: -1 none, -2 an SCSCP error (cd, symbol, text),
// otherwise a run-time error number whose two arguments are (symbol, cd).
// The texts are borrowed.
class t_scscperror {
 public:
  explicit t_scscperror(int code = -1) : m_code(code), m_symbol(nullptr), m_cd(nullptr), m_text(nullptr) {}
  void SetError(int code, const char* symbol, const char* cd) {
    m_code = code, m_symbol = symbol, m_cd = cd, m_text = nullptr;
  }
  void SetSCSCPError(const char* text, const char* symbol, const char* cd) {
    m_code = -2, m_symbol = symbol, m_cd = cd, m_text = text;
  }
  bool HaveError() const { return m_code != -1; }
  bool HaveErrorSCSCP() const { return m_code == -2; }
  int GetCode() const { return m_code; }
  const char* GetErrorCD() const { return m_code == -2 ? m_cd : nullptr; }
  const char* GetErrorSymbol() const { return m_code == -2 ? m_symbol : nullptr; }
  const char* GetErrorString() const { return m_text; }
  // A new text the caller frees, null without an error.
  char* GetErrorMsg() const;

 private:
  int32_t m_code;
  const char* m_symbol;
  const char* m_cd;
  const char* m_text;
};

template <class T>
using t_omlreader = T (*)(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                          SCSCP_omnode_t*& cursor, t_scscperror& error, void* user);

// Names are not copied: every registered name lives as long as the process.
class t_omlname {
 public:
  explicit t_omlname(const char* name) : m_name(name) {}
  const char* getName() const { return m_name; }

 private:
  const char* m_name;
};

template <class T>
class t_omlsymbolcd : public t_omlname {
 public:
  t_omlsymbolcd(const char* name, t_omlreader<T> reader, int visible)
      : t_omlname(name), m_reader(reader), m_visible(visible) {}
  T Read(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
         t_scscperror& error, void* user) const {
    return m_reader(cd, symbol, stream, cursor, error, user);
  }
  bool IsHidden() const { return m_visible == 0; }
  void destroy() { delete this; }

 private:
  t_omlreader<T> m_reader;
  int32_t m_visible;
};

template <class T>
class t_omlcds {
 public:
  const char* getName() const { return m_name; }
  t_genarbre<t_omlsymbolcd<T>*>* GetContainer() const { return m_symbols; }
  t_genarbre<t_omlsymbolcd<T>*>** GetPtrContainer() { return &m_symbols; }
  void destroy() {
    zlk_genarbre_destroy(m_symbols);
    delete this;
  }

  static bool RegisterCD(const char* cd) {
    if (!cd || FindCD(cd)) return false;
    zlk_genarbre_insert(new t_omlcds(cd), &s_root);
    return true;
  }
  static t_omlcds* FindCD(const char* cd) {
    if (!cd) return nullptr;
    t_genarbre<t_omlcds*>* n = zlk_genarbre_find(cd, s_root);
    return n ? n->getData() : nullptr;
  }
  static bool RegisterSymbolCD(const char* cd, const char* symbol, t_omlreader<T> reader, int visible) {
    t_omlcds* d = FindCD(cd);
    if (!d || !symbol || zlk_genarbre_find(symbol, d->m_symbols)) return false;
    zlk_genarbre_insert(new t_omlsymbolcd<T>(symbol, reader, visible), &d->m_symbols);
    return true;
  }
  static t_omlsymbolcd<T>* FindSymbolCD(const t_omlcds* d, const char* symbol) {
    if (!d || !symbol) return nullptr;
    t_genarbre<t_omlsymbolcd<T>*>* n = zlk_genarbre_find(symbol, d->m_symbols);
    return n ? n->getData() : nullptr;
  }
  static t_omlsymbolcd<T>* FindSymbolCD(const char* cd, const char* symbol) {
    return FindSymbolCD(FindCD(cd), symbol);
  }
  static void DeleteSymbolCD(const char* cd, const char* symbol) {
    t_omlcds* d = FindCD(cd);
    if (!d || !symbol) return;
    if (t_genarbre<t_omlsymbolcd<T>*>* n = zlk_genarbre_find(symbol, d->m_symbols))
      zlk_genarbre_delete(&d->m_symbols, n);
  }
  // In ascending strcmp order of the names.
  template <class F>
  static void forallCD(F& f) {
    zlk_genarbre_forall(s_root, f);
  }
  template <class F>
  void forallSymbol(F& f) const {
    zlk_genarbre_forall(m_symbols, f);
  }

 private:
  explicit t_omlcds(const char* name) : m_name(name), m_symbols(nullptr) {}
  ~t_omlcds() = default;
  const char* m_name;
  t_genarbre<t_omlsymbolcd<T>*>* m_symbols;
  static inline t_genarbre<t_omlcds*>* s_root = nullptr;
};

// Reads the object at the cursor with registry T: end is set when the cursor
// is null (def returned); an element no reader of "OM" knows is error 506.
template <class T>
T scscpargs_ReadOmobjs(SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, bool& end, t_scscperror& error,
                       void* user, T def) {
  if (!cursor) {
    end = true;
    return def;
  }
  const char* name = SCSCP_xmlnode_getname(cursor);
  if (const t_omlsymbolcd<T>* s = t_omlcds<T>::FindSymbolCD("OM", name))
    return s->Read("OM", name, stream, cursor, error, user);
  error.SetError(506, name ? name : "", "OpenMath");
  return def;
}

// zlk_scscpregisterOpenMathCD (scscp/scscp_startup.h) fills the registries once,
// at start-up.

// Reads one object as a coefficient into result: true when an object was read
// without error; false at a null cursor (result zero) or after an error.
struct coef;
bool zlk_coef_import_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, coef& result);

// A distributed polynomial of polyd1 (the operands of DMP at the cursor: its
// ring, then its terms) as a coefficient; zero after an error.
coef zlk_om_read_dmp(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                     t_scscperror& error, void* user);

// Splits a reference into a new copy (the caller frees it) whose text is the
// name, host pointing into it: the standard's "scscp://host:port/name", or
// "name@host:port" as earlier servers wrote it. A reference of neither form,
// or with a port of 1024 or less, is run-time error 503 and null.
char* zlk_scscp_extract_fieldomr(const char* reference, char** host, int* port);
