// Values of evaluation-stack slots and the stack itself.
#pragma once
#include <cstdint>
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

class t_idcommon;
class t_id_elt;

// One slot value: 32 bytes; scalars and pointers in the first word, a whole
// coefficient in all of them.
union absrun_data {
  int32_t i;
  int64_t l;
  double d;
  void* p;
  t_idcommon* obj;
  t_id_elt* elt;
  coef c;
  tabnum_borne borne;
  struct {
    t_idcommon* tab;  // a script array (type flag 7)
    int32_t owned;    // non-zero: the slot owns the array
  } dettab;
  uint64_t w[4];
};
static_assert(sizeof(absrun_data) == 32);

// A slot value followed by its tag: the content of a return buffer.
struct absrun_enumdata {
  absrun_data data;
  absrun_enum tag;
};

struct absrunstack {
  absrun_data* values;
  absrun_enum* tags;
  absrunstack* previous;  // the stack that was current when this one was made
  int32_t capacity;       // 200 at creation, doubled on demand
  int32_t reorder;        // the variable order changed while a procedure ran on it
};

// Marks a slot empty with a zero first word.
inline void absrun_setend(absrun_enum& tag, absrun_data& value) {
  tag = kr_end;
  value.w[0] = 0;
}
