// What the list builders of the commands share with the list builders of the
// subsystems that bind their own commands.
#pragma once
#include <initializer_list>
#include "language/commands/cmd_generic.h"
#include "runtime/objects/objects.h"

class t_variable;

// The variable a slot holds or names; null for anything else.
t_variable* tree_cmd_slotvariable(absrun_enum tag, const absrun_data* value);
// Whether a slot holds an object, owned or borrowed.
inline bool tree_cmd_isobject(absrun_enum tag) { return tag == kr_opaque || tag == kr_nd_opaque; }
// The reference a slot holds to a script identifier, null for anything else.
inline t_id_elt* tree_cmd_slotref(absrun_enum tag, const absrun_data& value) {
  return tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd || tag == kr_id_elt_tab_nom ? value.elt : nullptr;
}
// The value a slot holds or names, null when there is none.
inline t_idcommon* tree_cmd_slotvalue(absrun_enum tag, const absrun_data& value) {
  if (t_id_elt* r = tree_cmd_slotref(tag, value)) return r->getidc();
  return tree_cmd_isobject(tag) ? value.obj : nullptr;
}
// A series slot whose value holds fractions over numbers (every value built
// from a fraction variable, fracvar) holds the polynomial it is instead;
// false, the slot unchanged, when a fraction has a variable in its
// denominator.
bool tree_cmd_polynomialarg(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// The same, a fraction with a variable in its denominator refused with the
// command's name (error 1560).
void tree_cmd_polynomialarg(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const char* word);
// A slot naming a value of type flag reads it where it lives (a borrowed
// object, copied only where the numeric mode changes it) instead of as a
// copy; any other slot is left as it is.
void tree_cmd_borrownamed(t_cctx* cctx, absrun_enum* tag, absrun_data* value, short flag);
// The text of a string a slot holds (an argument or a string item); null for
// anything else.
const char* tree_cmd_slottext(absrun_enum tag, const absrun_data* value);
// The path a file-name argument holds (a file name or a string); "" for
// anything else.
const char* tree_cmd_slotfilename(absrun_enum tag, const absrun_data& value);
// The same name as the script gave it: a file name without the folder it was
// resolved against (an absolute name as it is).
const char* tree_cmd_slotfilename_given(absrun_enum tag, const absrun_data& value);
// Releases n slots from slot 0, which then holds r, when there is one, as an
// owned object.
void tree_cmd_setresult(absrun_enum* tag, absrun_data* value, int n, t_idcommon* r);
// As tree_cmd_args_released for a command that stores results through some of
// its arguments (their slots from 0; one not given, an empty slot, is not looked
// at): each must name a place. A procedure's argument passed by value names a value, which
// cannot be assigned to (error 99, as in an assignment): every argument goes.
bool tree_cmd_resultargs(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value,
                         std::initializer_list<int> results);

// Links the items' chains, last item first, so the list keeps source order.
template <class R, R* R::*NEXT = &R::next>
void tree_cmd_linklist(t_cctx* cctx, int index, treeabs* node, absrun_enum listtag) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  R* head = nullptr;
  for (int k = n; k >= 1 && !tree_cmd_stopped(cctx); --k) {
    R* item = static_cast<R*>(value[k].p);
    if (item) {
      R* last = item;
      while (last->*NEXT) last = last->*NEXT;
      last->*NEXT = head;
      head = item;
    }
    absrun_setend(tag[k], value[k]);
  }
  value[0].p = head;
  tag[0] = listtag;
}
