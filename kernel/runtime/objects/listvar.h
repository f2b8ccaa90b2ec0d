// Lists of variables and of variables bound to numbers, coefficients and
// numerical vectors, and the links that make a variable stand for a series.
// Plain C cells: allocated and freed with the C allocator, no constructors;
// each list's delete function frees the whole list.
#pragma once
#include <climits>
#include <cstdint>
#include "runtime/records/coef.h"
#include "runtime/containers/list_variable.h"

class t_cctx;
class t_variable;
class t_serie;
class t_idcommon;
class t_tableau;

struct list_varval {
  t_variable* variable;  // not owned
  list_varval* next;
  double value[2];  // real part, imaginary part (complex kind only)
  uint8_t inuse;    // coefficient extraction's bookkeeping while it descends: a marker, or a visit count
  int8_t kind;      // 2 double, 3 complex double
  // Deep copy of the list from this node on.
  list_varval* copy() const;
  t_variable* getvar() const { return variable; }
  // The power as a whole number, truncated toward zero; out of the int range
  // it saturates, and a NaN gives the lowest int, which no exponent equals.
  int32_t getint() const {
    const double v = value[0];
    if (!(v == v) || v <= -2147483648.0) return INT32_MIN;
    return v >= 2147483647.0 ? INT32_MAX : (int32_t)v;
  }
};

struct list_varcoef {
  t_variable* variable;  // not owned
  coef value;            // owned by the node
  list_varcoef* next;
  // Deep copy from this node on, coefficients copied.
  list_varcoef* copy() const;
};

struct list_vartabnum {
  t_variable* variable;
  t_idcommon* vector;  // a numerical vector, held as the script value it is
  int32_t owner;       // non-zero: the node deletes the vector
  list_vartabnum* next;
};

struct list_pcoefdeg {
  coef* coefficient;  // not owned
  list_pcoefdeg* next;
  int32_t degree;
};

struct list_var_lien {
  list_var_lien* next;
  t_variable* variable;
  uint32_t position;  // index of the value in the array of doubles
  int32_t linkkind;   // 0 the variable, 1 through its conjugate, 2 through an angular dependence
  int32_t valuekind;  // 0 real, 1 complex
  list_var_lien* copy() const;
};
// A link of that kind to the variable, at position 0 of a real value.
list_var_lien* cree_varlien(t_variable* v, int32_t linkkind);
void delete_list_var_lien(list_var_lien* l);

// A request to link (or unlink) a series to a variable.
struct list_varserie {
  t_variable* variable;
  t_serie* series;
  list_varserie* next;
};

template <class N>
class t_list_iterator {
 public:
  explicit t_list_iterator(N* n) : m_cur(n) {}
  N& operator*() const { return *m_cur; }
  t_list_iterator& operator++() {
    m_cur = m_cur->next;
    return *this;
  }
  bool operator!=(const t_list_iterator& o) const { return m_cur != o.m_cur; }

 private:
  N* m_cur;
};

// ---- list_variable ----
// Appends v; returns the head (the new cell for an empty list).
list_variable* list_var_addtail(list_variable* l, t_variable* v);
// A new cell for v in front of l.
list_variable* list_var_addhead(list_variable* l, t_variable* v);
void list_var_insertafter(list_variable* node, t_variable* v);
// The first cell holding v, or null.
list_variable* var_in_listvar(const t_variable* v, const list_variable* l);

// ---- list_varval ----
// Complex kind when the imaginary part is non-zero or not a number.
list_varval* cree_varval(t_variable* v, double re, double im);
list_varval* var_in_listvarval(const t_variable* v, const list_varval* l);
// The first cell bound to v or to v's registered conjugate, or null.
list_varval* varconj_in_listvarval(const t_variable* v, const list_varval* l);
int32_t listvarval_getsize(const list_varval* l);
void delete_listvarval(list_varval* l);
// 1 when no variable is bound twice (nor, with conjcheck, together with its
// conjugate); otherwise error 398 or 427 and 0.
int verif_listvarval_doublon(const list_varval* l, int conjcheck);

// ---- list_varcoef ----
list_varcoef* cree_varcoef(t_variable* v, coef c);
list_varcoef* cree_varcoef(t_variable* v, int n);
void delete_listvarcoef(list_varcoef* l);

// ---- list_vartabnum ----
list_vartabnum* cree_list_vartabnum(t_variable* v, int32_t owner, t_idcommon* vector, list_vartabnum* next);
void delete_list_vartabnum(list_vartabnum* l);

// ---- list_pcoefdeg ----
list_pcoefdeg* listecoef_cree(coef* c, int32_t degree, list_pcoefdeg* next);

// ---- series links ----
// Links each requested series to its variable, in order; stops at the first
// refused request (errors 177-180), the earlier links staying.
bool link_make(list_varserie* requests);
// Unlinks the requested variables (error 181 for one not linked), or every
// linked variable of every table for an empty request list.
bool link_kill(t_cctx* cctx, list_varserie* requests);
void link_killserie(t_serie* s);
// Whether a linked variable depends, through its series and recursively, on
// a variable bound in the list.
int link_checkdep(const t_variable* v, const list_varval* bindings);
int link_checkdepcoef(const t_variable* v, const list_varcoef* bindings);
