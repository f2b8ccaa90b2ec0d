// One script call of an outside function: a private copy of its descriptor,
// the call buffer that holds the result and every argument in its C form, the
// conversions of script values into C values and back, the call through
// libffi, and the write-back of out and inout arguments.
#pragma once
#include <ffi.h>
#include <cstdint>
#include <vector>
#include "language/frontend/treeabs.h"
#include "language/interp/absrun.h"
#include "runtime/errors/errors.h"

class t_cctx;
class t_externfunc;
class t_extern_type;

// A call in progress: the copy of the descriptor, the buffer, the pointers
// to each argument's value handed to libffi, and the arrays allocated for
// arguments of unspecified size (with the length each one got).
struct t_externfunc_run {
  t_externfunc* f = nullptr;
  unsigned char* buffer = nullptr;
  std::vector<void*> values;
  std::vector<void*> arrays;     // per kernel argument, null when none
  std::vector<int64_t> lengths;  // per kernel argument: the element count given
  int declared = 0;        // the script arguments the declaration names
  bool trailing = false;   // a variadic call's extra null argument is last
  bool started = false;
};

// Whether the outside type is one whose values cross as C data (no type, or a
// structure), as opposed to opaque and kernel pointers.
bool zlk_externfunc_isKnownType(const t_extern_type* t);

// The per-call copy of f for count script arguments.
t_externfunc_run* zlk_externfunc_run_duplicate(t_cctx* cctx, t_externfunc* f, int count);
// Script argument n (from 1) evaluated from its tree into the slot and
// converted; 1 when no error is pending.
int zlk_externfunc_run_arg_convertarg(t_cctx* cctx, t_externfunc_run* run, int slot, paraabs* item, int n,
                                      absrun_enum* tag, absrun_data* data);
// The call with count converted arguments (the slots of script arguments 1..),
// its result converted into rtag/rdata and the out arguments written back; 1
// on success.
int zlk_externfunc_run_arg(t_cctx* cctx, t_externfunc_run* run, int count, absrun_enum* tags, absrun_data* data,
                           absrun_enum& rtag, absrun_data& rdata);
int zlk_externfunc_run_noarg(t_cctx* cctx, t_externfunc_run* run, absrun_enum& rtag, absrun_data& rdata);
// Frees the copy and whatever the call still holds.
void zlk_externfunc_run_clear(t_cctx* cctx, t_externfunc_run* run);

// ---- the conversions ----
// A script value into one C value of the call type at dst; true when no error
// is pending. A number that the parameter's integer code does not hold
// exactly (a fraction, one past its range) is refused, naming the parameter
// (its position in the call of function) and its range.
struct t_extern_param {
  const char* function;
  int position;  // from 1
  int32_t code;  // the parameter's record code
};
bool zlk_externfunc_zelk2ffi(t_cctx* cctx, ffi_type* type, void* dst, absrun_enum& tag, absrun_data& value,
                             const t_tree_loc& loc, const t_extern_type* xtype, const t_extern_param& param);
// A script value into a C array of elements of the code (a record's code:
// arrays hold values, such as binary128 ones, that have no call type): with a negative
// length the array is allocated, its address stored at dst and the length set
// to minus its count (*owned receives the block, which the caller frees);
// otherwise the elements go to dst and the value must have exactly length of
// them.
bool zlk_externfunc_zelk2ffi_array(t_cctx* cctx, int32_t code, void* dst, absrun_enum& tag, absrun_data& value,
                                   int64_t& length, const t_tree_loc& loc, const t_extern_type* xtype,
                                   void** owned);
// An integer from 2^63 to 2^64 - 1 (a double, or an exact integer, alone or in
// a numeric constant), which no signed 64-bit value holds: its bits, or false.
bool zlk_externfunc_bigunsigned(absrun_enum tag, const absrun_data& value, uint64_t& bits);
// An unsigned 64-bit C value as a script value: an integer, and above the
// signed range the number its digits give as a literal (exact in an exact
// numeric mode).
void zlk_externfunc_uint64tozelk(uint64_t v, absrun_enum& tag, absrun_data& value);
// One C value, or a C array of n elements, back into a script value.
void zlk_externfunc_ffi2zelk(t_cctx* cctx, ffi_type* type, const void* src, absrun_enum& tag, absrun_data& value,
                             const t_extern_type* xtype, bool copy);
bool zlk_externfunc_ffi2zelk_array(t_cctx* cctx, int32_t code, const void* src, absrun_enum& tag,
                                   absrun_data& value, int64_t n, const t_extern_type* xtype, bool copy);

// Registers the interpreter's hooks of the function-call form (start-up).
void externfunc_call_register();
