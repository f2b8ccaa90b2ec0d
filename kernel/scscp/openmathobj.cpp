// OpenMath object values and the server's description replies.
#include "scscp/openmathobj.h"
#include <cstdlib>
#include <cstring>
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "scscp/om_procmap.h"
#include "scscp/scscp_startup.h"
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_read.h"

// ---------------------------------------------------------------- raw objects

t_openmathobj::~t_openmathobj() { free(m_value); }

// The old text is freed before the new one is copied, so text must not point into the value
// already held. Null leaves the object with no text, which getPrintableValue shows as an empty
// string.
void t_openmathobj::setValue(const char* text) {
  free(m_value);
  m_value = text ? zlk_strdup(text) : nullptr;
}

// The copy is anonymous whatever this object is called. The constructor adopts its text, so the
// text is duplicated here; sharing the pointer would have both destructors free it.
t_idcommon* t_openmathobj::Vcopy() const { return new t_openmathobj(nullptr, m_value ? zlk_strdup(m_value) : nullptr); }

// The text goes out as it stands, neither wrapped in an OMSTR nor escaped here, so it has to be
// OpenMath already.
int t_openmathobj::Vexport_openmath(t_cctx*, SCSCP_stFileclient** stream) const {
  return SCSCP_io_write(stream, getPrintableValue(), nullptr);
}

// Message 120 takes the name before the value; an anonymous object has no name to fill it with and
// uses the array form, message 121.
int t_openmathobj::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  if (!getName()) return Vinarray_display_resume(cctx, f);
  return zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(120), getName(), getPrintableValue());
}

int t_openmathobj::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  return zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(121), getPrintableValue());
}

void t_openmathobj::Vstat(t_cctx* cctx, FILE* f) const {
  zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(122), getName() ? getName() : "", getPrintableValue());
}

const char* t_openmathobj::Vgettypename() const { return zlk_getmsginfo(119); }

// The name and type name are lent, while details is a block allocated for this call on both paths,
// of which the object keeps no pointer.
int t_openmathobj::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  if (!m_value) {
    *details = zlk_strdup("");
    return 1;
  }
  const size_t n = strlen(m_value);
  // Room for two quotes and the final null: a text of 5 characters takes 8 bytes, with quotes at 0
  // and 6 and the null at 7.
  char* d = static_cast<char*>(zlk_malloc(n + 3));
  d[0] = '"';
  memcpy(d + 1, m_value, n);
  d[n + 1] = '"';
  d[n + 2] = '\0';
  *details = d;
  return 1;
}

void t_openmathobj::Vdebug(FILE* f) const {
  fprintf(f, " t_openmathobj{%s, value={%s}}", getName() ? getName() : "", getPrintableValue());
}

// ---------------------------------------------------------------- description replies

int t_openmathobj_get_service_description::Vexport_openmath(t_cctx*, SCSCP_stFileclient** stream) const {
  // The chain stops at the first write that fails, so the result is true only when the whole
  // application went out; after a failure the stream may hold an unclosed OMA.
  return SCSCP_io_writebeginOMA(stream, nullptr, nullptr) &&
         SCSCP_io_writeOMS(stream, "scscp2", "service_description", nullptr, nullptr) &&
         SCSCP_io_writeOMSTR(stream, "ZELK", nullptr, nullptr) &&
         SCSCP_io_writeOMSTR(stream, g_VERSION, nullptr, nullptr) &&
         SCSCP_io_writeOMSTR(stream, "ZELK SCSCP server", nullptr, nullptr) && SCSCP_io_writeendOMA(stream, nullptr);
}

// The inherited text stays null: the reply is built from the two names at export. They are
// duplicated because zlk_scscpserver_get_signature passes strings read from the request's tree.
t_openmathobj_get_signature::t_openmathobj_get_signature(const char* cd, const char* symbol)
    : t_openmathobj(nullptr, nullptr), m_cd(nullptr, 0, zlk_strdup(cd)), m_symbol(nullptr, 0, zlk_strdup(symbol)) {}

// The inherited Vcopy would give a plain t_openmathobj with no text, losing both names and the
// export below.
t_idcommon* t_openmathobj_get_signature::Vcopy() const {
  return new t_openmathobj_get_signature(m_cd.getBuffer(), m_symbol.getBuffer());
}

// A procedure of any number of arguments of any kind.
int t_openmathobj_get_signature::Vexport_openmath(t_cctx*, SCSCP_stFileclient** stream) const {
  // After the symbol come the least number of arguments, 0, the greatest, nums1.infinity, and the
  // kinds accepted. Only the symbol differs from one reply to another.
  return SCSCP_io_writebeginOMA(stream, nullptr, nullptr) &&
         SCSCP_io_writeOMS(stream, "scscp2", "signature", nullptr, nullptr) &&
         SCSCP_io_writeOMS(stream, m_cd.getBuffer(), m_symbol.getBuffer(), nullptr, nullptr) &&
         SCSCP_io_writeOMIint(stream, 0, nullptr, nullptr) &&
         SCSCP_io_writeOMS(stream, "nums1", "infinity", nullptr, nullptr) &&
         SCSCP_io_writeOMS(stream, "scscp2", "symbol_set_all", nullptr, nullptr) &&
         SCSCP_io_writeendOMA(stream, nullptr);
}

t_openmathobj_get_transient_cd::t_openmathobj_get_transient_cd(const char* cd)
    : t_openmathobj(nullptr, nullptr), m_cd(nullptr, 0, zlk_strdup(cd)) {}

t_idcommon* t_openmathobj_get_transient_cd::Vcopy() const { return new t_openmathobj_get_transient_cd(m_cd.getBuffer()); }

int t_openmathobj_get_transient_cd::Vexport_openmath(t_cctx*, SCSCP_stFileclient** stream) const {
  // One meta.CD application encloses two others, CDName and Description, so three begins must
  // match three ends.
  return SCSCP_io_writebeginOMA(stream, nullptr, nullptr) && SCSCP_io_writeOMS(stream, "meta", "CD", nullptr, nullptr) &&
         SCSCP_io_writebeginOMA(stream, nullptr, nullptr) &&
         SCSCP_io_writeOMS(stream, "meta", "CDName", nullptr, nullptr) &&
         SCSCP_io_writeOMSTR(stream, m_cd.getBuffer(), nullptr, nullptr) && SCSCP_io_writeendOMA(stream, nullptr) &&
         SCSCP_io_writebeginOMA(stream, nullptr, nullptr) &&
         SCSCP_io_writeOMS(stream, "meta", "Description", nullptr, nullptr) &&
         SCSCP_io_writeOMSTR(stream, "CD created by ZELK SCSCP server", nullptr, nullptr) &&
         SCSCP_io_writeendOMA(stream, nullptr) && SCSCP_io_writeendOMA(stream, nullptr);
}

// ---------------------------------------------------------------- allowed heads

namespace {

// Visitor for the symbols of one dictionary. The walk is not told to stop, so once a write fails
// ok turns the remaining visits into no-ops.
struct t_exportsymbolset {
  SCSCP_stFileclient** stream;
  const char* cd;
  bool ok;
  void operator()(const t_omlsymbolcd<treeabs*>* s) {
    if (ok && !s->IsHidden()) ok = SCSCP_io_writeOMS(stream, cd, s->getName(), nullptr, nullptr) != 0;
  }
};

struct t_CDexportsymbolset {
  SCSCP_stFileclient** stream;
  bool ok;
  void operator()(const t_omlcds<treeabs*>* d) {
    // The inner visitor lives for one dictionary only: it starts from the current ok and hands it
    // back, so a failure in one dictionary also silences the ones after it.
    t_exportsymbolset e{stream, d->getName(), ok};
    d->forallSymbol(e);
    ok = e.ok;
  }
};

}  // namespace

int t_idscscpallowedhead::Vexport_openmath(t_cctx*, SCSCP_stFileclient** stream) const {
  if (!SCSCP_io_writebeginOMA(stream, nullptr, nullptr) ||
      !SCSCP_io_writeOMS(stream, "scscp2", "symbol_set", nullptr, nullptr))
    return 0;
  t_CDexportsymbolset all{stream, true};
  t_omlcds<treeabs*>::forallCD(all);
  return all.ok && SCSCP_io_writeendOMA(stream, nullptr);
}

const char* t_idscscpallowedhead::Vgettypename() const { return zlk_getmsginfo(119); }

void t_idscscpallowedhead::Vdebug(FILE* f) const { fprintf(f, " t_idscscpallowedhead{%s}", getName() ? getName() : ""); }

void openmathobj_vtable_init() { zlk_idcommontmpl_vtable_init<t_openmathobj>(153, 0); }
void scscpallowedhead_vtable_init() { zlk_idcommontmpl_vtable_init<t_idscscpallowedhead>(0, 0); }

// ---------------------------------------------------------------- request readers

treeabs* zlk_scscpserver_get_allowedheads(t_tree_loc) { return tree_opaque_new(kNoLoc, new t_idscscpallowedhead(nullptr)); }

treeabs* zlk_scscpserver_get_service_description(t_tree_loc) {
  return tree_opaque_new(kNoLoc, new t_openmathobj_get_service_description);
}

// Expects the cursor on an OMS naming the procedure. Anything else, or a symbol lacking its cd or
// name, is error 526.
treeabs* zlk_scscpserver_get_signature(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor,
                                       t_scscperror& error, void*) {
  const char* cd = nullptr;
  const char* name = nullptr;
  const char* kind = SCSCP_xmlnode_getname(cursor);
  if (!kind || strcmp(kind, "OMS") != 0 || !SCSCP_xmlnode_readOMS(&cursor, &cd, &name) || !cd || !name) {
    error.SetError(526, "", "");
    return nullptr;
  }
  // Only procedures found among the exported functions have a signature; a head that is merely
  // registered with a reader is still answered with error 506.
  if (!t_scscpexportfunc::FindFunction(cd, name)) {
    error.SetError(506, name, cd);
    return nullptr;
  }
  return tree_opaque_new(kNoLoc, new t_openmathobj_get_signature(cd, name));
}

// Expects the cursor on an OMA holding the symbol meta.CDName and a string, the same pair that the
// reply's export writes.
treeabs* zlk_scscpserver_get_transient_cd(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor,
                                          t_scscperror& error, void*) {
  const char* kind = SCSCP_xmlnode_getname(cursor);
  // A null inner covers both an argument that is not an OMA and an OMA with no children, so one
  // test below refuses both.
  SCSCP_omnode_t* inner = kind && strcmp(kind, "OMA") == 0 ? SCSCP_xmlnode_getchild(cursor) : nullptr;
  const char* name = nullptr;
  if (!inner || !SCSCP_xmlnode_readpairOMSOMSTR(&inner, "meta", "CDName", &name) || !name) {
    error.SetError(526, "", "");
    return nullptr;
  }
  // Reading the pair moved only inner; the cursor itself steps over the whole OMA here, before the
  // lookup, so it has advanced even when the dictionary is unknown.
  cursor = SCSCP_xmlnode_getnext(cursor);
  if (!t_omlcds<treeabs*>::FindCD(name)) {
    error.SetSCSCPError(name, "no_such_transient_cd", "scscp2");
    return nullptr;
  }
  return tree_opaque_new(kNoLoc, new t_openmathobj_get_transient_cd(name));
}

// Joins the raw text of the node at the cursor and of all its following siblings, each piece
// preceded by a newline. The cursor is null once the loop ends.
t_openmathobj* zlk_scscpclient_symbol_set_value(const char* symbol, SCSCP_stFileclient** stream,
                                                SCSCP_omnode_t*& cursor, t_scscperror& error) {
  if (error.HaveError()) return nullptr;
  char* text = nullptr;
  size_t length = 0;
  for (; cursor; cursor = SCSCP_xmlnode_getnext(cursor)) {
    char* piece = SCSCP_sc_getxmlnoderawstring(stream, cursor, nullptr);
    if (!piece) continue;
    const size_t n = strlen(piece);
    // Two bytes beyond the piece: the newline and the final null. Pieces of 4 and 5 characters
    // allocate 6 bytes, then 12; the second newline lands at index 5, over the first null, and
    // memcpy brings the new null along.
    text = static_cast<char*>(zlk_realloc(text, length + n + 2));
    text[length] = '\n';
    memcpy(text + length + 1, piece, n + 1);
    length += n + 1;
    free(piece);
  }
  // Reached with null when there was no node left or none of them gave any text.
  if (!text) {
    error.SetError(538, symbol ? symbol : "", "scscp2");
    return nullptr;
  }
  // The object adopts text, so it is not freed here.
  return new t_openmathobj(nullptr, text);
}

// Syntax-tree form of the reader above: a null value means that the error is already recorded, so
// it is passed on as a null tree.
treeabs* zlk_scscpclient_symbol_set(const char*, const char* symbol, SCSCP_stFileclient** stream,
                                    SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  t_openmathobj* v = zlk_scscpclient_symbol_set_value(symbol, stream, cursor, error);
  return v ? tree_opaque_new(kNoLoc, v) : nullptr;
}
