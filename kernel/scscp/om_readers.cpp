// The readers of received OpenMath: elements of OpenMath itself, the
// arithmetic dictionary as syntax trees, polynomials and numbers as
// coefficients; and the registration of every built-in dictionary.
#include "scscp/om_registry.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "language/frontend/treeabs.h"
#include "language/frontend/treegrammar_build.h"
#include "language/interp/arbreid.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "scscp/om_values.h"
#include "scscp/openmathobj.h"
#include "scscp/scscp_startup.h"
#include "scscp/protocol/scscp_read.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "series/powers/powers.h"
#include "treeabs_kinds.h"

// Turns received OpenMath elements into syntax trees, coefficients, polynomial terms, variables
// and integers, with one registry for each result type. An element's reader is entered under its
// name in the dictionary "OM"; those for OMA and OMS look up the reader of the dictionary and
// symbol that the message names, which reads its operands through scscpargs_ReadOmobjs, so
// elements can nest. Readers move one shared cursor and report through one t_scscperror, whose
// text GetErrorMsg makes. zlk_scscpregisterOpenMathCD must fill the registries before a message is
// read.
char* t_scscperror::GetErrorMsg() const {
  if (!HaveError()) return nullptr;
  const char* s = m_symbol ? m_symbol : "";
  const char* c = m_cd ? m_cd : "";
  const char* fmt = m_code < 0 ? "%s %s" : zlk_getmsgerror(m_code);
  if (!fmt) fmt = "%s %s";
  // The first snprintf writes nothing and returns the text's length, so the block is sized
  // exactly, ending zero included. The caller frees it.
  const int n = snprintf(nullptr, 0, fmt, s, c);
  if (n < 0) return zlk_strdup("");
  char* out = static_cast<char*>(zlk_malloc(size_t(n) + 1));
  snprintf(out, size_t(n) + 1, fmt, s, c);
  return out;
}

namespace {

// ---------------------------------------------------------------- applications and symbols

template <class T>
T def_of();
template <>
treeabs* def_of<treeabs*>() { return nullptr; }
// The empty value of a coefficient is a real zero made by coef_zero, which callers can pass to
// annulcoef; the other types here use null.
template <>
coef def_of<coef>() { return coef_zero(); }
template <>
terme* def_of<terme*>() { return nullptr; }
template <>
t_variable* def_of<t_variable*>() { return nullptr; }
template <>
list_variable* def_of<list_variable*>() { return nullptr; }

template <class T>
T OMA2tmpl(const char*, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
           t_scscperror& error, void* user) {
  T r = def_of<T>();
  SCSCP_omnode_t* node = cursor;
  SCSCP_omnode_t* head = SCSCP_xmlnode_getchild(node);
  const char* cd = nullptr;
  const char* name = nullptr;
  const char* headname = SCSCP_xmlnode_getname(head);
  // The head must be an OMS; reading it moves head on to the first operand, where the symbol's
  // reader starts. For plus applied to 2 and 3, that reader meets 2, then 3, then the end. Any
  // other head is error 534, and a symbol without a reader of type T is error 506.
  if (strcmp(symbol, "OMS") != 0 && head && headname && strcmp(headname, "OMS") == 0 &&
      SCSCP_xmlnode_readOMS(&head, &cd, &name)) {
    if (const t_omlsymbolcd<T>* s = t_omlcds<T>::FindSymbolCD(cd, name))
      r = s->Read(cd, name, stream, head, error, user);
    else
      error.SetError(506, name, cd);
  } else {
    error.SetError(534, "", "");
  }
  // an application is one element, whatever its reader consumed
  cursor = SCSCP_xmlnode_getnext(node);
  return r;
}

template <class T>
T OMS2tmpl(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, t_scscperror& error,
           void* user) {
  const char* cd = nullptr;
  const char* name = nullptr;
  if (!SCSCP_xmlnode_readOMS(&cursor, &cd, &name) || !name) {
    error.SetError(538, "OMS", "OM");
    return def_of<T>();
  }
  if (const t_omlsymbolcd<T>* s = t_omlcds<T>::FindSymbolCD(cd, name))
    return s->Read(cd, name, stream, cursor, error, user);
  error.SetError(506, name, cd ? cd : "");
  return def_of<T>();
}

// ---------------------------------------------------------------- elements as trees

treeabs* OMI2treeabs(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error,
                     void*) {
  const char* text = nullptr;
  if (!SCSCP_xmlnode_readOMIstr(&cursor, &text) || !text) {
    error.SetError(538, "OMI", "OM");
    return nullptr;
  }
  return tree_entier_new(kNoLoc, zlk_strdup(text));
}

bool read_omf(SCSCP_omnode_t*& cursor, coef& out) {
  const char* text = nullptr;
  int base = 0;
  if (!SCSCP_xmlnode_readOMFstr(&cursor, &text, &base) || !text) return false;
  if (base == 10) {
    out = strreal2coef(text);
    return true;
  }
  if (base != 16 || strlen(text) != 16) return false;
  // binary64 in network order, most significant byte first
  unsigned char bytes[8];
  // Each pair of digits is one byte, stored from the end of the array because the machine is taken
  // to be little-endian. In 3FF0000000000000, 3F goes to bytes[7] and F0 to bytes[6], the rest are
  // zero, and x is 1.0.
  for (int i = 0; i < 8; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[2 * i + k];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'A' && c <= 'F') d = c - 55;
      else if (c >= 'a' && c <= 'f') d = c - 87;
      else return false;
      v = v * 16 + d;
    }
    bytes[7 - i] = static_cast<unsigned char>(v);
  }
  double x;
  memcpy(&x, bytes, sizeof x);
  out = coef_dbl2coef(x);
  return true;
}

coef OMF2coef(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error,
              void*) {
  coef c = coef_zero();
  if (!read_omf(cursor, c)) {
    error.SetError(538, "OMF", "OM");
    return coef_zero();
  }
  return c;
}

treeabs* OMF2treeabs(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                     t_scscperror& error, void* user) {
  // The coefficient reader does the parsing, so both result types accept the same forms. It
  // returns zero on an error, which leaves nothing to release here.
  coef c = OMF2coef(cd, symbol, stream, cursor, error, user);
  if (error.HaveError()) return nullptr;
  return tree_opaque_new(kNoLoc, new t_constante(nullptr, c));
}

treeabs* OMSTR2treeabs(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor,
                       t_scscperror& error, void*) {
  const char* text = nullptr;
  if (!SCSCP_xmlnode_readOMSTR(&cursor, &text) || !text) {
    error.SetError(538, "OMSTR", "OM");
    return nullptr;
  }
  return gnode(kNoLoc, et_texte, gi_textcopy(text));
}

treeabs* OMV2treeabs(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error,
                     void*) {
  const char* name = nullptr;
  if (!SCSCP_xmlnode_readOMV(&cursor, &name) || !name || !*name) {
    error.SetError(538, "OMV", "OM");
    return nullptr;
  }
  return tree_operandeadr_new(tree_symbole_new(kNoLoc, zlk_strdup(name)));
}

// The name of a reference (a new text the caller frees), or null: error 538
// when no reference can be read, 503 (reported by the split) when malformed.
char* read_omr_name(SCSCP_omnode_t*& cursor, t_scscperror& error) {
  const char* href = nullptr;
  if (!SCSCP_xmlnode_readOMR(&cursor, &href) || !href) {
    error.SetError(538, "OMR", "OM");
    return nullptr;
  }
  char* host = nullptr;
  int port = 0;
  // host points into the same block as the name, so it must not be freed and is gone once the name
  // is. Host and port are dropped: only the name reaches the callers.
  return zlk_scscp_extract_fieldomr(href, &host, &port);
}

treeabs* OMR2treeabs(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error,
                     void*) {
  char* name = read_omr_name(cursor, error);
  if (!name) return nullptr;
  // The block holds the host behind the name, so the tree gets a copy of the name alone and the
  // block is freed here.
  char* copy = zlk_strdup(name);
  free(name);
  return gnode(kNoLoc, et_check_id_existant, t_gitem(tree_operandeid_new(tree_symbole_new(kNoLoc, copy))));
}

// ---------------------------------------------------------------- elements as coefficients, variables, integers

coef OMI2coef(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  const char* text = nullptr;
  if (!SCSCP_xmlnode_readOMIstr(&cursor, &text) || !text) {
    error.SetError(538, "OMI", "OM");
    return coef_zero();
  }
  return strentierlong2coef(text);
}

int OMI2int(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror&, void*) {
  int v = 0;
  if (!SCSCP_xmlnode_readOMIint(&cursor, &v)) return 0;
  return v;
}

t_variable* OMV2variable(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor,
                         t_scscperror& error, void*) {
  const char* name = nullptr;
  if (!SCSCP_xmlnode_readOMV(&cursor, &name) || !name || !*name) {
    error.SetError(538, "OMV", "OM");
    return nullptr;
  }
  return adrvar(t_cctx::getLocalCctx(), name, 1);
}

t_variable* OMR2variable(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor,
                         t_scscperror& error, void*) {
  char* name = read_omr_name(cursor, error);
  if (!name) return nullptr;
  t_variable* v = adrvar(t_cctx::getLocalCctx(), name, 0);
  free(name);
  return v;
}

// A reference to one variable counts as a list of one. When no variable comes back, no list is
// made and the result is null.
list_variable* OMR2list_variable(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                                 SCSCP_omnode_t*& cursor, t_scscperror& error, void* user) {
  t_variable* v = OMR2variable(cd, symbol, stream, cursor, error, user);
  return v ? list_var_addtail(nullptr, v) : nullptr;
}

// ---------------------------------------------------------------- arithmetic as trees

// Applications that nest a node per operand (products, differences) are bounded
// in their operands, so that a long list cannot build a tree deeper than the
// interpreter's stack.
constexpr int kMaxFoldOperands = SCSCP_MAXDEPTH;

using t_build0 = treeabs* (*)(t_tree_loc);
using t_build1 = treeabs* (*)(t_tree_loc, treeabs*);
using t_build2 = treeabs* (*)(t_tree_loc, treeabs*, treeabs*);

treeabs* read_tree(SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, bool& end, t_scscperror& error) {
  return scscpargs_ReadOmobjs<treeabs*>(stream, cursor, end, error, nullptr, nullptr);
}

// The builder is a template argument, so every instance has the reader signature that the registry
// stores and needs no user data. The cursor is not moved: the symbol takes no operands.
template <t_build0 B>
treeabs* t_ptreeabs_reader0(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*&, t_scscperror&,
                            void*) {
  return B(kNoLoc);
}

template <t_build1 B>
treeabs* t_ptreeabs_reader1(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                            t_scscperror& error, void*) {
  bool end = false;
  treeabs* a = read_tree(stream, cursor, end, error);
  // On an error the tree read so far goes up to the caller unwrapped; t_scscpargs::Read deletes a
  // tree that it receives together with an error.
  if (end || error.HaveError() || !a) return a;
  return B(kNoLoc, a);
}

// Takes two operands in order, so minus applied to 7 and 2 is built as 7 - 2. Operands past the
// second stay unread, and OMA2tmpl steps over them with the rest of the application.
template <t_build2 B>
treeabs* t_ptreeabs_reader2(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                            t_scscperror& error, void*) {
  bool end = false;
  treeabs* a = read_tree(stream, cursor, end, error);
  if (end || error.HaveError()) return a;
  treeabs* b = read_tree(stream, cursor, end, error);
  if (end || error.HaveError()) {
    if (b) tree_delete(b);
    return a;
  }
  return B(kNoLoc, a, b);
}

// Folds the operands from the left: a, b, c become B(B(a, b), c). A single operand is returned as
// it is, and none gives null. NESTS turns on the operand limit for builders that add a level of
// depth with each operand.
template <t_build2 B, bool NESTS>
treeabs* t_ptreeabs_readern2(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                             SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  bool end = false;
  treeabs* acc = nullptr;
  int count = 0;
  while (!end && !error.HaveError()) {
    treeabs* t = read_tree(stream, cursor, end, error);
    if (!t) continue;
    if (NESTS && ++count > kMaxFoldOperands) {
      tree_delete(t);
      error.SetError(538, symbol, cd);
      break;
    }
    acc = acc ? B(kNoLoc, acc, t) : t;
  }
  return acc;
}

treeabs* tree_quit_builder(t_tree_loc loc) { return tree_quit_new(loc); }
treeabs* tree_assign_builder(t_tree_loc loc, treeabs* a) { return tree_assign_new(loc, a); }
treeabs* tree_assignsession_builder(t_tree_loc loc, treeabs* a) { return tree_assignsession_new(loc, a); }

// ---------------------------------------------------------------- polynomials

bool is_zero_coef(const coef& c) { return zlk_iszero(c) || (coef_getflag(c) == BH_DBL && coef2dbl(c) == 0.0); }

// Operands come as degree, then coefficient: 3 and 5 make the term of degree 3 with coefficient 5.
// A zero coefficient gives null without an error, so the polynomial reader neither adds nor counts
// it.
terme* t_poly_u_term_reader(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                            t_scscperror& error, void*) {
  bool end = false;
  const int degree = scscpargs_ReadOmobjs<int>(stream, cursor, end, error, nullptr, 0);
  if (end) return nullptr;
  coef c = scscpargs_ReadOmobjs<coef>(stream, cursor, end, error, nullptr, coef_zero());
  if (end || error.HaveError() || is_zero_coef(c)) {
    annulcoef(&c);
    return nullptr;
  }
  try {
    return terme_allocate(c, degree);
  } catch (...) {
    // memory refused (error 436) for the term: its coefficient goes
    annulcoef(&c);
    throw;
  }
}

// Reads the variable, then one term after another: with x and the terms (2, 3) and (0, 1), given
// as degree and coefficient, the result is 3x^2 + 1. On a reading error the partly filled
// polynomial is returned with it, and the caller must release it.
coef t_poly_u_reader_2coef(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                           SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  const char* name = nullptr;
  const char* kind = SCSCP_xmlnode_getname(cursor);
  if (!kind || strcmp(kind, "OMV") != 0 || !SCSCP_xmlnode_readOMV(&cursor, &name) || !name || !*name)
    return coef_zero();
  t_variable* v = adrvar(t_cctx::getLocalCctx(), name, 1);
  if (!v) {
    error.SetError(538, symbol, cd);
    return coef_zero();
  }
  coef r = coef_zero();
  polynome_set(r, v);
  bool end = false;
  int added = 0;
  try {
    while (!end && !error.HaveError()) {
      terme* t = scscpargs_ReadOmobjs<terme*>(stream, cursor, end, error, nullptr, nullptr);
      if (t) {
        polynome_add(coef2poly(r), t);
        ++added;
      }
    }
  } catch (...) {
    // memory refused (error 436): the terms read go
    annulcoef(&r);
    throw;
  }
  // terms may cancel, and a polynomial without terms is zero
  if (!added) {
    annulcoef(&r);
    return coef_zero();
  }
  supzero_poly(r);
  return r;
}

treeabs* series_node(coef& c) {
  t_coef_owned held(handcoef(&c, 1));
  return tree_moveableopaque_new(kNoLoc, new t_serie(nullptr, held.take(), 0, 0));
}

treeabs* t_poly_u_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                         t_scscperror& error, void* user) {
  coef c = t_poly_u_reader_2coef(cd, symbol, stream, cursor, error, user);
  // The coefficient reader may return a partly read polynomial with its error, so it is released
  // before null goes up.
  if (error.HaveError()) {
    annulcoef(&c);
    return nullptr;
  }
  return series_node(c);
}

// What the terms of a distributed polynomial fill: the ring's variables and
// the polynomial built so far.
struct t_dmp_context {
  list_variable* variables;
  // Each term puts its coefficient into a cell reached from this one, which it finds through the
  // user pointer.
  coef accumulator;
};

void free_list_variable(list_variable* l) {
  while (l) {
    list_variable* n = l->next;
    free(l);
    l = n;
  }
}

// The first operand must be a symbol, the coefficient ring; without it the result is null and no
// error is set here. The variables after it are listed in message order, which later decides which
// variable an exponent belongs to.
list_variable* t_polyd1_poly_ring_d_named_reader(const char*, const char*, SCSCP_stFileclient** stream,
                                                 SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  const char* rcd = nullptr;
  const char* rname = nullptr;
  const char* kind = SCSCP_xmlnode_getname(cursor);
  // the coefficient ring is not used
  if (!kind || strcmp(kind, "OMS") != 0 || !SCSCP_xmlnode_readOMS(&cursor, &rcd, &rname)) return nullptr;
  list_variable* list = nullptr;
  bool end = false;
  while (!end && !error.HaveError()) {
    t_variable* v = scscpargs_ReadOmobjs<t_variable*>(stream, cursor, end, error, nullptr, nullptr);
    if (v) list = list_var_addtail(list, v);
  }
  return list;
}

// The terms are read for their effect on the context behind user, which the term reader fills. The
// coefficients they return are copies, so each is released before the next is read, and the last
// one goes back to the caller to release.
coef t_polyd1_SDMP_reader(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                          t_scscperror& error, void* user) {
  bool end = false;
  coef last = coef_zero();
  while (!end && !error.HaveError()) {
    annulcoef(&last);
    last = scscpargs_ReadOmobjs<coef>(stream, cursor, end, error, user, coef_zero());
  }
  return last;
}

// A term is a coefficient followed by an exponent for each variable. In a ring over x and y, 5, 2,
// 3 leads from the accumulator to the cell of x^2, from there to the cell of y^3, and puts 5 in
// it: 5x^2y^3.
coef t_polyd1_term_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                          t_scscperror& error, void* user) {
  t_dmp_context* ctx = static_cast<t_dmp_context*>(user);
  bool end = false;
  coef c = scscpargs_ReadOmobjs<coef>(stream, cursor, end, error, user, coef_zero());
  if (end || error.HaveError()) return c;
  const list_variable* var = ctx ? ctx->variables : nullptr;
  coef* cell = ctx ? &ctx->accumulator : nullptr;
  bool moved = false;
  t_cctx* cctx = t_cctx::getLocalCctx();
  while (!error.HaveError()) {
    const int e = scscpargs_ReadOmobjs<int>(stream, cursor, end, error, nullptr, 0);
    if (end) break;
    if (!ctx) continue;
    // More exponents than variables is an error; variables left without an exponent count as
    // having exponent 0.
    if (!var) {
      error.SetError(538, symbol, cd);
      break;
    }
    // An exponent of 0 adds no level for its variable. In the same ring, 5, 0, 3 goes straight to
    // y^3 and gives 5y^3.
    if (e != 0) {
      cell = polynome_insert(cctx, *cell, var->variable, e);
      moved = true;
    }
    var = var->next;
  }
  if (!ctx || error.HaveError()) return c;
  // With all exponents 0 no cell was chosen, so the constant's cell is asked for; writing to the
  // accumulator itself would wipe out the terms already there.
  if (!moved) cell = polynome_insert_cst(*cell);
  // The cell's old value is released first. The cell then takes a copy, because c is returned as
  // well and the caller releases it.
  annulcoef(cell);
  *cell = copycoef(c);
  return c;
}

}  // namespace

// Reads the ring, then the terms. The address of ctx travels as the user pointer through the SDMP
// reader to the term reader, which fills the accumulator; the coefficient that the read itself
// returns is just released. A ring with nothing after it gives zero.
coef zlk_om_read_dmp(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                     t_scscperror& error, void*) {
  bool end = false;
  list_variable* ring = scscpargs_ReadOmobjs<list_variable*>(stream, cursor, end, error, nullptr, nullptr);
  if (error.HaveError()) {
    free_list_variable(ring);
    return coef_zero();
  }
  t_dmp_context ctx{ring, coef_zero()};
  if (ring && !end) {
    coef last = scscpargs_ReadOmobjs<coef>(stream, cursor, end, error, &ctx, coef_zero());
    annulcoef(&last);
  }
  free_list_variable(ring);
  if (error.HaveError()) {
    annulcoef(&ctx.accumulator);
    return coef_zero();
  }
  return polynome_supzero(ctx.accumulator, 1);
}

namespace {

treeabs* t_polyd1_DMP_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                             SCSCP_omnode_t*& cursor, t_scscperror& error, void* user) {
  coef r = zlk_om_read_dmp(cd, symbol, stream, cursor, error, user);
  // On an error r is zero: zlk_om_read_dmp has already released the half-built polynomial.
  if (error.HaveError()) return nullptr;
  return series_node(r);
}

// ---------------------------------------------------------------- numbers inside polynomials

coef read_coef(SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, bool& end, t_scscperror& error) {
  return scscpargs_ReadOmobjs<coef>(stream, cursor, end, error, nullptr, coef_zero());
}

// Reads the numerator, then the denominator, and returns the quotient: 3 and 4 give 3/4. Both must
// be present, else error 538 is set. A refusal returns zero along with the error.
coef t_nums1_rational_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                             SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  bool end = false;
  coef n = read_coef(stream, cursor, end, error);
  coef d = coef_zero();
  try {
    if (!end && !error.HaveError()) d = read_coef(stream, cursor, end, error);
  } catch (...) {
    // memory refused (error 436): the numerator read goes
    annulcoef(&n);
    throw;
  }
  if (end || error.HaveError()) {
    // a fraction without its two terms
    if (!error.HaveError()) error.SetError(538, symbol, cd);
    annulcoef(&n), annulcoef(&d);
    return coef_zero();
  }
  if (zlk_iszero(d)) {
    // a zero denominator from a peer is refused, not divided
    annulcoef(&n);
    error.SetError(302, "", "");
    return coef_zero();
  }
  return division(n, 0, d, 0);
}

// A number of the coefficient dictionaries from a peer (an exact fraction, a
// big float), in the session's numeric mode: the number itself, never an
// operation left to run.
template <t_omlreader<coef> READ>
treeabs* t_number_tree(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                       t_scscperror& error, void* user) {
  coef c = READ(cd, symbol, stream, cursor, error, user);
  if (error.HaveError()) {
    annulcoef(&c);
    return nullptr;
  }
  return tree_opaque_new(kNoLoc, new t_constante(nullptr, c));
}

// The context keeps its own 1; the caller gets a copy that it can release like any other
// coefficient.
coef t_alg1_one_reader_2coef(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*&, t_scscperror&,
                             void*) {
  return copycoef(*t_cctx::getLocalCctx()->get1());
}
coef t_alg1_zero_reader_2coef(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*&, t_scscperror&,
                              void*) {
  return coef_zero();
}
int t_alg1_one_reader_2int(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*&, t_scscperror&, void*) {
  return 1;
}
int t_alg1_zero_reader_2int(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*&, t_scscperror&,
                            void*) {
  return 0;
}
coef t_nums1_i_reader_2coef(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*&, t_scscperror&,
                            void*) {
  return copycoef(*t_cctx::getLocalCctx()->getI());
}
coef t_nums1_pi_reader_2coef(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*&, t_scscperror&,
                             void*) {
  // The numeric mode of the current context picks the number kind, and that kind makes pi, so the
  // result suits the mode in force when the message is read.
  return coef_kindrec(modenum_getcoefflag(t_cctx::getLocalCctx()->getModenum())).pi2coef();
}

// Exponents a peer may give a big float's radix.
constexpr int kMaxBigfloatExponent = 1 << 20;

// Operands come as mantissa, radix, exponent, and the value is m * r^e: 15, 10 and -1 give 1.5.
coef t_bigfloat1_bigfloat_reader_2coef(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                                       SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  bool end = false;
  coef m = read_coef(stream, cursor, end, error);
  coef r = coef_zero();
  int e = 0;
  if (!end && !error.HaveError()) r = read_coef(stream, cursor, end, error);
  if (!end && !error.HaveError()) e = scscpargs_ReadOmobjs<int>(stream, cursor, end, error, nullptr, 0);
  // The limits are tested before the power is taken, since the exponent decides how big the result
  // gets: 1048576 and -1048576 pass, while 1048577 is refused with error 538.
  if (end || error.HaveError() || e > kMaxBigfloatExponent || e < -kMaxBigfloatExponent) {
    if (!error.HaveError() && !end) error.SetError(538, symbol, cd);
    annulcoef(&m), annulcoef(&r);
    return coef_zero();
  }
  coef p = puissance(r, e);
  return zlk_mulcoef(m, 0, p, 0);
}

// Operands are the real part, then the imaginary one: 2 and 3 give 2 + 3i. On an error or a
// missing part, what was read is released and zero is returned.
coef t_complex1_complex_cartesian_reader_2coef(const char*, const char*, SCSCP_stFileclient** stream,
                                               SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  bool end = false;
  coef a = read_coef(stream, cursor, end, error);
  if (end || error.HaveError()) {
    annulcoef(&a);
    return coef_zero();
  }
  coef b = read_coef(stream, cursor, end, error);
  if (end || error.HaveError()) {
    annulcoef(&a), annulcoef(&b);
    return coef_zero();
  }
  coef ib = zlk_mulcoef(b, 0, *t_cctx::getLocalCctx()->getI(), 1);
  coef r = zlk_addcoef_seq(&a, &ib);
  annulcoef(&a), annulcoef(&ib);
  return r;
}

// ---------------------------------------------------------------- registration

template <class T>
void reg(const char* cd, const char* symbol, t_omlreader<T> reader, int visible) {
  // The registry's answer is dropped, so a refused name passes silently. visible is 0 for symbols
  // that are read but not offered to peers.
  t_omlcds<T>::RegisterSymbolCD(cd, symbol, reader, visible);
}

}  // namespace

// A failed registration (a name already there) leaves the first one in force.
void zlk_scscpregisterOpenMathCD() {
  using T = treeabs*;
  // Each result type has its own registry, so a dictionary is registered for each type its symbols
  // can yield, ahead of those symbols.
  t_omlcds<T>::RegisterCD("scscp_transient_1");
  reg<T>("scscp_transient_1", "SCSCP_QUIT", t_ptreeabs_reader0<tree_quit_builder>, 0);
  // Here the symbols are the names of OpenMath elements. One element can have several readers, one
  // for each type: OMI gives a tree, a coefficient or an int, depending on what the caller asks
  // for.
  t_omlcds<T>::RegisterCD("OM");
  t_omlcds<coef>::RegisterCD("OM");
  t_omlcds<terme*>::RegisterCD("OM");
  t_omlcds<t_variable*>::RegisterCD("OM");
  t_omlcds<list_variable*>::RegisterCD("OM");
  t_omlcds<int>::RegisterCD("OM");
  reg<T>("OM", "OMI", OMI2treeabs, 0);
  reg<T>("OM", "OMF", OMF2treeabs, 0);
  reg<T>("OM", "OMSTR", OMSTR2treeabs, 0);
  reg<T>("OM", "OMR", OMR2treeabs, 0);
  reg<T>("OM", "OMV", OMV2treeabs, 0);
  reg<T>("OM", "OMS", OMS2tmpl<treeabs*>, 0);
  reg<T>("OM", "OMA", OMA2tmpl<treeabs*>, 0);
  reg<coef>("OM", "OMI", OMI2coef, 0);
  reg<coef>("OM", "OMF", OMF2coef, 0);
  reg<coef>("OM", "OMA", OMA2tmpl<coef>, 0);
  reg<t_variable*>("OM", "OMV", OMV2variable, 0);
  reg<t_variable*>("OM", "OMA", OMA2tmpl<t_variable*>, 0);
  reg<t_variable*>("OM", "OMS", OMS2tmpl<t_variable*>, 0);
  reg<t_variable*>("OM", "OMR", OMR2variable, 0);
  reg<terme*>("OM", "OMA", OMA2tmpl<terme*>, 0);
  reg<list_variable*>("OM", "OMA", OMA2tmpl<list_variable*>, 0);
  reg<list_variable*>("OM", "OMR", OMR2list_variable, 0);
  reg<list_variable*>("OM", "OMS", OMS2tmpl<list_variable*>, 0);
  reg<int>("OM", "OMI", OMI2int, 0);

  t_omlcds<T>::RegisterCD("scscp2");
  reg<T>("scscp2", "store_session", t_ptreeabs_reader1<tree_assignsession_builder>, 1);
  reg<T>("scscp2", "store_persistent", t_ptreeabs_reader1<tree_assign_builder>, 1);
  reg<T>("scscp2", "retrieve", t_ptreeabs_reader1<tree_retrieve_new>, 1);
  reg<T>("scscp2", "get_allowed_heads", t_ptreeabs_reader0<zlk_scscpserver_get_allowedheads>, 1);
  reg<T>("scscp2", "get_service_description", t_ptreeabs_reader0<zlk_scscpserver_get_service_description>, 1);
  reg<T>("scscp2", "get_signature", zlk_scscpserver_get_signature, 1);
  reg<T>("scscp2", "get_transient_cd", zlk_scscpserver_get_transient_cd, 1);
  reg<T>("scscp2", "symbol_set", zlk_scscpclient_symbol_set, 0);
  reg<T>("scscp2", "signature", zlk_scscpclient_symbol_set, 0);

  t_omlcds<T>::RegisterCD("arith1");
  reg<T>("arith1", "abs", t_ptreeabs_reader1<tree_abs_new>, 1);
  reg<T>("arith1", "divide", t_ptreeabs_reader2<tree_div_new>, 1);
  reg<T>("arith1", "minus", t_ptreeabs_reader2<tree_sub_new>, 1);
  // sums are flat nodes; products nest one node per operand
  reg<T>("arith1", "plus", t_ptreeabs_readern2<tree_add_new, false>, 1);
  reg<T>("arith1", "power", t_ptreeabs_reader2<tree_pow_new>, 1);
  reg<T>("arith1", "times", t_ptreeabs_readern2<tree_mul_new, true>, 1);
  reg<T>("arith1", "unary_minus", t_ptreeabs_reader1<tree_neg_new>, 1);

  t_omlcds<T>::RegisterCD("polyr");
  t_omlcds<coef>::RegisterCD("polyr");
  t_omlcds<terme*>::RegisterCD("polyr");
  reg<T>("polyr", "poly_r_rep", t_poly_u_reader, 1);
  // The coefficient form lets a polynomial stand where a coefficient is expected, so a polynomial
  // in x can have polynomials in y as coefficients. The tree form above wraps the same result as a
  // series.
  reg<coef>("polyr", "poly_r_rep", t_poly_u_reader_2coef, 1);
  reg<terme*>("polyr", "term", t_poly_u_term_reader, 1);

  // The kernel's own writer gives a series in one variable this form: read as
  // "polyr" is, a call's argument included, so that the kernel's server reads
  // every series the kernel sends; not offered to other peers.
  t_omlcds<T>::RegisterCD("polyu");
  t_omlcds<coef>::RegisterCD("polyu");
  t_omlcds<terme*>::RegisterCD("polyu");
  reg<T>("polyu", "poly_u_rep", t_poly_u_reader, 0);
  reg<coef>("polyu", "poly_u_rep", t_poly_u_reader_2coef, 0);
  reg<terme*>("polyu", "term", t_poly_u_term_reader, 0);

  t_omlcds<T>::RegisterCD("polyd1");
  t_omlcds<coef>::RegisterCD("polyd1");
  t_omlcds<terme*>::RegisterCD("polyd1");
  t_omlcds<list_variable*>::RegisterCD("polyd1");
  reg<T>("polyd1", "DMP", t_polyd1_DMP_reader, 1);
  reg<list_variable*>("polyd1", "poly_ring_d_named", t_polyd1_poly_ring_d_named_reader, 1);
  reg<coef>("polyd1", "SDMP", t_polyd1_SDMP_reader, 1);
  reg<coef>("polyd1", "term", t_polyd1_term_reader, 1);

  t_omlcds<coef>::RegisterCD("nums1");
  reg<coef>("nums1", "rational", t_nums1_rational_reader, 1);
  t_omlcds<T>::RegisterCD("nums1");
  reg<T>("nums1", "rational", t_number_tree<t_nums1_rational_reader>, 0);
  t_omlcds<coef>::RegisterCD("alg1");
  t_omlcds<int>::RegisterCD("alg1");
  reg<coef>("alg1", "one", t_alg1_one_reader_2coef, 1);
  reg<coef>("alg1", "zero", t_alg1_zero_reader_2coef, 1);
  reg<int>("alg1", "one", t_alg1_one_reader_2int, 1);
  reg<int>("alg1", "zero", t_alg1_zero_reader_2int, 1);
  t_omlcds<coef>::RegisterCD("bigfloat1");
  reg<coef>("bigfloat1", "bigfloat", t_bigfloat1_bigfloat_reader_2coef, 1);
  t_omlcds<T>::RegisterCD("bigfloat1");
  reg<T>("bigfloat1", "bigfloat", t_number_tree<t_bigfloat1_bigfloat_reader_2coef>, 0);
  t_omlcds<coef>::RegisterCD("complex1");
  reg<coef>("complex1", "complex_cartesian", t_complex1_complex_cartesian_reader_2coef, 1);
  t_omlcds<coef>::RegisterCD("nums1");
  reg<coef>("nums1", "i", t_nums1_i_reader_2coef, 1);
  reg<coef>("nums1", "pi", t_nums1_pi_reader_2coef, 1);

  // Comes last, so where a name is already registered the reader entered above stays in force.
  zlk_om_registervaluereaders();
}

// Reads one coefficient and returns true only when an object was there and no error arose. result
// is assigned in both cases, so the caller has it to release after a failure too; the error's
// details end with this call.
bool zlk_coef_import_openmath(t_cctx*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, coef& result) {
  t_scscperror error;
  bool end = false;
  result = scscpargs_ReadOmobjs<coef>(stream, cursor, end, error, nullptr, coef_zero());
  return !end && !error.HaveError();
}

// Accepts two forms: the scheme followed by host, colon, port, slash and name, or the name, an @,
// host, colon and port. One block holds both texts: name x1 and host calc give x1, a zero, calc, a
// zero, with host pointing 3 bytes in. The caller frees the returned name only and must not use
// host afterwards. On failure the result and host are null and port is 0.
char* zlk_scscp_extract_fieldomr(const char* reference, char** host, int* port) {
  *host = nullptr;
  *port = 0;
  const char* text = reference ? reference : "";
  static const char kScheme[] = "scscp://";
  const bool standard = strncmp(text, kScheme, sizeof kScheme - 1) == 0;
  // the host's and the name's places in the text, and the colon before the port
  const char* hoststart = nullptr;
  const char* colon = nullptr;
  const char* nameend = nullptr;
  const char* portend = nullptr;
  const char* namestart = text;
  if (standard) {
    hoststart = text + sizeof kScheme - 1;
    portend = strchr(hoststart, '/');
    if (portend) {
      // Ends on the last colon before the slash, so a host that contains colons itself still
      // splits at the port.
      for (const char* c = hoststart; c < portend; ++c)
        if (*c == ':') colon = c;
      namestart = portend + 1;
      nameend = namestart + strlen(namestart);
    }
    if (nameend == namestart) colon = nullptr;
  } else {
    // Here the name comes first: it runs from the start of the text to the first @, and the port
    // follows the first colon after that.
    const char* at = strchr(text, '@');
    colon = at ? strchr(at + 1, ':') : nullptr;
    hoststart = at ? at + 1 : nullptr;
    nameend = at;
  }
  // The colon is set only when the other places are set too, so past this test the name's end and
  // the host's start are not null.
  if (!colon) {
    zlk_runerror(503, text);
    return nullptr;
  }
  char* stop = nullptr;
  const long p = strtol(colon + 1, &stop, 10);
  // Accepts 1025 to 65535. Text without digits yields 0 and a number too big for long yields its
  // limit, so both fall outside. With the scheme, the digits must run right up to the slash: 5000a
  // stops at the a and is refused.
  if (p <= 1024 || p > 65535 || (portend && stop != portend)) {
    zlk_runerror(503, text);
    return nullptr;
  }
  *port = int(p);
  // name, then host, each ended by a zero
  const size_t namelen = size_t(nameend - namestart), hostlen = size_t(colon - hoststart);
  // For x1 and calc this asks for 2 + 4 + 2 = 8 bytes, the last 2 being the ending zeros.
  char* copy = static_cast<char*>(zlk_malloc(namelen + hostlen + 2));
  memcpy(copy, namestart, namelen);
  copy[namelen] = '\0';
  memcpy(copy + namelen + 1, hoststart, hostlen);
  copy[namelen + 1 + hostlen] = '\0';
  *host = copy + namelen + 1;
  return copy;
}
