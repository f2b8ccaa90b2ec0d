// Control flow of the script language: counted loops and sums, if, while,
// try/catch, return, private/public, include and stop; the procedure table and
// procedure calls.
#pragma once
#include "runtime/records/records.h"
#include "language/interp/absrun.h"
#include "language/interp/tree_int.h"
#include "language/frontend/treeabs.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_idcommon;
class t_macroarg;
struct elt_runpile;

class t_detidcommon;
template <class T>
class t_vectorptr;

// One case of a switch: its values (owned) and its body (the tree's).
class t_casevalue {
 public:
  t_casevalue(t_vectorptr<t_detidcommon*>* values, treeabs* code) : m_values(values), m_code(code) {}
  ~t_casevalue();
  t_casevalue(const t_casevalue&) = delete;
  t_casevalue& operator=(const t_casevalue&) = delete;
  int getcountvalue() const;
  const t_idcommon* getvalue(int i) const;
  treeabs* getcode() const { return m_code; }

 private:
  t_vectorptr<t_detidcommon*>* m_values;
  treeabs* m_code;
};

// Fills the dispatcher's table with the handlers of control flow and procedures.
void tree_control_bind(t_tree_handler* table, int32_t firstkind);
// The procedure declaration, call and listing handlers, bound by the above.
void tree_macro_bind(t_tree_handler* table, int32_t firstkind);

// ---- counted loops (shared with the parallel loop) ----
// Evaluates start, end and step once; all three are owned copies (the borrowed
// flags are always false). False when the loop must not run.
bool tree_for_int_an_init(t_cctx* cctx, int k, treeabs* node, const char*& name, coef& start, coef& end,
                          bool& endborrowed, coef& step, bool& stepborrowed, paraabs*& body);
void tree_for_int_an_loop(t_cctx* cctx, const char* name, coef& start, coef& end, bool endborrowed, coef& step,
                          bool stepborrowed, paraabs* body, int k, treeabs* node);

// ---- return values ----
absrun_enumdata tree_return_run(t_cctx* cctx, absrun_enum tag, absrun_data value);
// Stores slot (tag, value) as the innermost frame's return buffer.
void tree_return_an_int(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// Frees a frame's return buffer with the value in it.
void tree_return_free(absrun_enumdata*& buffer);
// Hands the frame's return buffer to the enclosing frame.
void tree_return_handon(elt_runpile* pile);
// A procedure that returns several values gives the one-dimensional array of
// them, which the arrays build through this hook (it takes the list over).
class t_detidcommon;
template <class T>
class t_vectorptr;
typedef t_idcommon* (*t_list2array_fn)(t_vectorptr<t_detidcommon*>* values);
void tree_run_setlist2array(t_list2array_fn fn);

// ---- procedure arguments ----
// Inserts the argument into the table under the name; error 86 when it is taken.
t_genarbre<t_idcommon*>* macro_affect_parametre_valeur(t_cctx* cctx, const char* name, t_macroarg* arg,
                                                       t_genarbre<t_idcommon*>* locals);
