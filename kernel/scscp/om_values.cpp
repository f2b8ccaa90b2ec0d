// The value reader of the client's answers: one registry of readers that build
// anonymous values directly, with the coefficient readers for the numbers and
// polynomials inside them. Nothing here makes a syntax tree or runs one.
#include "scscp/om_values.h"
#include <climits>
#include <cstring>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "language/interp/arbreid.h"
#include "numbers/common/common.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "scscp/openmathobj.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "series/powers/powers.h"

namespace {
namespace omvalue {

using T = t_idcommon*;

// A coefficient as a value: a series when it holds variables, else a constant.
t_idcommon* coefvalue(coef c) { return zlk_idcoef_createid(c); }

bool isnumeric(const t_idcommon* v) {
  return v && (v->getFlag() == IDF_SERIE || v->getFlag() == IDF_CONSTANTE);
}

// The coefficient of a numeric value, taken out of it; the value goes.
coef takecoef(t_idcommon* v) {
  coef c = static_cast<t_idcoef*>(v)->movecoef();
  v->Vdelete();
  return c;
}

// One operand of an application: a numeric value, or null with an error
// recorded (538 for an operand missing or not a number).
t_idcommon* numeric_operand(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                            SCSCP_omnode_t*& cursor, t_scscperror& error) {
  bool end = false;
  t_idcommon* v = zlk_om_readvalue(stream, cursor, end, error);
  if (error.HaveError()) return nullptr;
  if (!end && isnumeric(v)) return v;
  if (v) v->Vdelete();
  error.SetError(538, symbol, cd);
  return nullptr;
}

// ---------------------------------------------------------------- elements

// Numbers are read by the coefficient registry, in the session's numeric mode.
T number_reader(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                t_scscperror& error, void*) {
  bool end = false;
  coef c = scscpargs_ReadOmobjs<coef>(stream, cursor, end, error, nullptr, coef_zero());
  if (end || error.HaveError()) {
    annulcoef(&c);
    return nullptr;
  }
  return coefvalue(c);
}

T omstr_reader(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error,
               void*) {
  const char* text = nullptr;
  if (!SCSCP_xmlnode_readOMSTR(&cursor, &text) || !text) {
    error.SetError(538, "OMSTR", "OM");
    return nullptr;
  }
  return new t_chaine(nullptr, 0, zlk_strdup(text));
}

// The symbolic variable of that name, never the value a name of the session
// holds: a name bound to anything but a variable is refused.
T omv_reader(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  const char* name = nullptr;
  if (!SCSCP_xmlnode_readOMV(&cursor, &name) || !name || !*name) {
    error.SetError(538, "OMV", "OM");
    return nullptr;
  }
  t_cctx* cctx = t_cctx::getLocalCctx();
  t_variable* v = adrvar(cctx, name, 1);
  if (!v) {
    // the name is borrowed from the node, which lives as long as the error is read
    error.SetError(915, name, "");
    return nullptr;
  }
  return coefvalue(monomial_of_mode(cctx, v, 1));
}

// A symbol alone names no value the client takes.
T oms_reader(const char*, const char*, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor, t_scscperror& error, void*) {
  const char* cd = nullptr;
  const char* name = nullptr;
  if (!SCSCP_xmlnode_readOMS(&cursor, &cd, &name) || !name) {
    error.SetError(538, "OMS", "OM");
    return nullptr;
  }
  error.SetError(506, name, cd ? cd : "");
  return nullptr;
}

T oma_reader(const char*, const char*, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, t_scscperror& error,
             void* user) {
  T r = nullptr;
  SCSCP_omnode_t* node = cursor;
  SCSCP_omnode_t* head = SCSCP_xmlnode_getchild(node);
  const char* cd = nullptr;
  const char* name = nullptr;
  const char* headname = SCSCP_xmlnode_getname(head);
  if (head && headname && strcmp(headname, "OMS") == 0 && SCSCP_xmlnode_readOMS(&head, &cd, &name) && name) {
    if (const t_omlsymbolcd<T>* s = t_omlcds<T>::FindSymbolCD(cd, name))
      r = s->Read(cd, name, stream, head, error, user);
    else
      error.SetError(506, name, cd ? cd : "");
  } else {
    error.SetError(534, "", "");
  }
  cursor = SCSCP_xmlnode_getnext(node);
  return r;
}

// ---------------------------------------------------------------- arith1

coef minusone() { return coef_creenum_init(-1); }

// plus and times: every operand, folded from the left.
template <bool TIMES>
T fold_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
              t_scscperror& error, void*) {
  coef acc = coef_zero();
  bool first = true;
  while (cursor && !error.HaveError()) {
    t_idcommon* v = numeric_operand(cd, symbol, stream, cursor, error);
    if (!v) break;
    coef c = takecoef(v);
    if (first) {
      acc = c;
      first = false;
    } else if (TIMES) {
      acc = zlk_mulcoef(acc, 0, c, 0);
    } else {
      acc = zlk_addcoef(acc, 0, c, 0);
    }
  }
  if (first && !error.HaveError()) error.SetError(538, symbol, cd);
  if (error.HaveError()) {
    annulcoef(&acc);
    return nullptr;
  }
  return coefvalue(acc);
}

enum class t_binary { minus, divide, power };

template <t_binary OP>
T binary_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                t_scscperror& error, void*) {
  t_idcommon* a = numeric_operand(cd, symbol, stream, cursor, error);
  if (!a) return nullptr;
  t_idcommon* b = numeric_operand(cd, symbol, stream, cursor, error);
  if (!b) {
    a->Vdelete();
    return nullptr;
  }
  if (OP == t_binary::power) {
    // integer exponents only, as a power of the language takes them
    const t_constante* e = b->getFlag() == IDF_CONSTANTE ? static_cast<const t_constante*>(b) : nullptr;
    const long long n = e && e->islonginteger() ? e->getlonginteger() : LLONG_MAX;
    b->Vdelete();
    if (n > INT32_MAX || n < -INT32_MAX) {
      a->Vdelete();
      error.SetError(538, symbol, cd);
      return nullptr;
    }
    coef base = takecoef(a);
    if (n < 0 && zlk_iszero(base)) {
      annulcoef(&base);
      error.SetError(302, "", "");
      return nullptr;
    }
    return coefvalue(puissance(base, int(n)));
  }
  coef x = takecoef(a);
  coef y = takecoef(b);
  if (OP == t_binary::minus) return coefvalue(zlk_addcoef(x, 0, zlk_mulcoef(y, 0, minusone(), 0), 0));
  if (zlk_iszero(y)) {
    // a zero divisor from a peer is refused, not divided
    annulcoef(&x), annulcoef(&y);
    error.SetError(302, "", "");
    return nullptr;
  }
  return coefvalue(division(x, 0, y, 0));
}

template <bool ABS>
T unary_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
               t_scscperror& error, void*) {
  t_idcommon* a = numeric_operand(cd, symbol, stream, cursor, error);
  if (!a) return nullptr;
  coef x = takecoef(a);
  if (ABS) return coefvalue(coef_abs(t_cctx::getLocalCctx(), x, 1));
  return coefvalue(zlk_mulcoef(x, 0, minusone(), 0));
}

// ---------------------------------------------------------------- polynomials and descriptions

// A polynomial read by the coefficient registry's reader of the same symbol.
T coefreader_value(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
               t_scscperror& error, void* user) {
  const t_omlsymbolcd<coef>* s = t_omlcds<coef>::FindSymbolCD(cd, symbol);
  if (!s) {
    error.SetError(506, symbol, cd);
    return nullptr;
  }
  coef c = s->Read(cd, symbol, stream, cursor, error, user);
  if (error.HaveError()) {
    annulcoef(&c);
    return nullptr;
  }
  return coefvalue(c);
}

T dmp_reader(const char* cd, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
             t_scscperror& error, void* user) {
  coef c = zlk_om_read_dmp(cd, symbol, stream, cursor, error, user);
  if (error.HaveError()) {
    annulcoef(&c);
    return nullptr;
  }
  return coefvalue(c);
}

T symbolset_reader(const char*, const char* symbol, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                   t_scscperror& error, void*) {
  return zlk_scscpclient_symbol_set_value(symbol, stream, cursor, error);
}

void reg(const char* cd, const char* symbol, t_omlreader<T> reader) {
  t_omlcds<T>::RegisterCD(cd);
  t_omlcds<T>::RegisterSymbolCD(cd, symbol, reader, 0);
}

}  // namespace omvalue
}  // namespace

t_idcommon* zlk_om_readvalue(SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, bool& end, t_scscperror& error) {
  return scscpargs_ReadOmobjs<omvalue::T>(stream, cursor, end, error, nullptr, nullptr);
}

// Only what is listed is read: the symbols that act on a session (quit, the
// stores and retrieve of scscp2), references and published procedures have no
// reader here, so an answer holding one is refused as unknown.
void zlk_om_registervaluereaders() {
  using namespace omvalue;
  reg("OM", "OMI", number_reader);
  reg("OM", "OMF", number_reader);
  reg("OM", "OMSTR", omstr_reader);
  reg("OM", "OMV", omv_reader);
  reg("OM", "OMS", oms_reader);
  reg("OM", "OMA", oma_reader);
  reg("arith1", "plus", fold_reader<false>);
  reg("arith1", "times", fold_reader<true>);
  reg("arith1", "minus", binary_reader<t_binary::minus>);
  reg("arith1", "divide", binary_reader<t_binary::divide>);
  reg("arith1", "power", binary_reader<t_binary::power>);
  reg("arith1", "unary_minus", unary_reader<false>);
  reg("arith1", "abs", unary_reader<true>);
  reg("nums1", "rational", coefreader_value);
  reg("bigfloat1", "bigfloat", coefreader_value);
  reg("polyr", "poly_r_rep", coefreader_value);
  reg("polyu", "poly_u_rep", coefreader_value);
  reg("polyd1", "DMP", dmp_reader);
  reg("scscp2", "symbol_set", symbolset_reader);
  reg("scscp2", "signature", symbolset_reader);
}
