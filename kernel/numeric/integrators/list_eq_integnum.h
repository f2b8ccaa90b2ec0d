// The equations of an integration or iteration request, in the order the
// script gives them: the variable integrated, its right-hand side and its
// initial value, both held as double coefficients, and, once the initial
// values are set, the values of the right-hand side's variables with the
// links saying where in the state vector each value comes from.
#pragma once
#include <cstdint>
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_variable;
class HomogFastEval;
struct list_varval;
struct list_var_lien;

// A coefficient and whether the receiver owns it.
struct detcoef {
  coef value;
  int32_t owned;
};

struct list_eq_integnum {
  list_eq_integnum* next;
  t_variable* variable;
  list_varval* bindings;  // owned; null until the initial values are set
  list_var_lien* links;   // owned; one per binding, in the same order
  coef rhs;
  int32_t rhs_owned;
  coef initial;
  int32_t initial_owned;
  int32_t complex;  // 1 for a complex equation: two doubles of the state
};

// One record in front of next; rhs null means no right-hand side.
list_eq_integnum* cree_list_eq_integnum(t_variable* variable, const detcoef* rhs, const detcoef* initial,
                                        list_eq_integnum* next);
// The records of (variable, right-hand side, initial value) as a script gives
// them: a variable with a series, variable or constant and a constant; or an
// array of variables with arrays of right-hand sides and initial values of the
// same bounds, or with a numerical vector of initial values. Values marked
// temporary are the call's to take over; it deletes them in every case. Null
// after error 549, 257, 575 or 595.
list_eq_integnum* cree_list_eq_integnum(t_cctx* cctx, t_idcommon* variable, t_idcommon* rhs, bool rhstemp,
                                        t_idcommon* initial, bool inittemp);
// The records of (variable, initial value) of a plug-in request; null after
// error 549, 257 or 608.
list_eq_integnum* cree_list_eq_integnum(t_cctx* cctx, t_idcommon* variable, t_idcommon* initial, bool inittemp);
void delete_list_eq_integnum(list_eq_integnum* list);
// A deep copy: the coefficients, the values and the links copied.
list_eq_integnum* copy_list_eq_integnum(const list_eq_integnum* list);
// Every record of the list made complex; returns the list.
list_eq_integnum* convert_list_eq_integnum_2_complexe(list_eq_integnum* list);
// tail after the last record of list; returns the head.
list_eq_integnum* concat_list_eq_integnum(list_eq_integnum* list, list_eq_integnum* tail);

// The numbers of real and of complex records.
void prepare_evaleq(const list_eq_integnum* list, int* nreal, int* ncomplex);
// One value per record, complex for a complex record; free with
// delete_listvarval.
list_varval* prepare_evaleq(const list_eq_integnum* list);
// Each record's values and links against the values of all the equations'
// variables, and the initial state into y; the right-hand sides registered
// with fast when it is given. 0 after error 189 (a variable that is no
// equation's, nor a conjugate or angle of one) or 190 (an initial value that
// is not a double or complex double).
int set_valinit(t_cctx* cctx, HomogFastEval* fast, list_eq_integnum* list, const list_varval* values, double* y);
