// Services on series and constants that the object model needs from the series
// layer: a coefficient held as a script value, the links between variables and
// series, and the dependence of a value on a variable. The series layer
// registers them by its start-up function, before the start-up code
// runs.
#pragma once
#include "runtime/records/coef.h"

class t_cctx;
class t_idcommon;
class t_serie;
class t_variable;
struct list_variable;

struct t_serie_hooks {
  // c as a new unnamed value: a constant when it is zero or a number, a series
  // otherwise; c is consumed. inorder: c is already in the context's variable
  // order, otherwise a series is first put into it.
  t_idcommon* (*fromcoef)(coef c, bool inorder);
  // A new unnamed constant zero.
  t_idcommon* (*zero)();
  // A series seen as an identifier, and an identifier flagged as a series seen
  // as a series.
  t_idcommon* (*asid)(t_serie* s);
  t_serie* (*asserie)(t_idcommon* id);
  // The variables the series is written in.
  const list_variable* (*variables)(const t_serie* s);
  // The variable linked to the series, or null.
  t_variable* (*linkvar)(const t_serie* s);
  void (*setlinkvar)(t_serie* s, t_variable* v);
  // The coefficient of a constant or series value, handed over: the value is
  // left holding zero.
  coef (*takecoef)(t_idcommon* id);
  // Whether the series coefficient c depends on the variable id.
  bool (*coefdependon)(coef c, const t_idcommon* id);
  // The value (taken) written in the session's variables, as the value
  // itself or a new one.
  t_idcommon* (*sessionvalue)(t_cctx* cctx, t_idcommon* id);
};
void zlk_register_serie_hooks(const t_serie_hooks& h);

t_idcommon* zlk_serie_fromcoef(coef c, bool inorder);
t_idcommon* zlk_serie_zero();
t_idcommon* zlk_serie_asid(t_serie* s);
// Null when id is null or holds no series.
t_serie* zlk_serie_asserie(t_idcommon* id);
const char* zlk_serie_name(t_serie* s);
const list_variable* zlk_serie_variables(const t_serie* s);
t_variable* zlk_serie_linkvar(const t_serie* s);
void zlk_serie_setlinkvar(t_serie* s, t_variable* v);
bool zlk_serie_coefdependon(coef c, const t_idcommon* id);
coef zlk_serie_takecoef(t_idcommon* id);
t_idcommon* zlk_serie_sessionvalue(t_cctx* cctx, t_idcommon* id);
