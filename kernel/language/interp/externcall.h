// The calls of outside C functions by name, as the function-call form of the
// language makes them: the outside-library layer registers these operations
// at start-up, and the interpreter drives one call through them.
#pragma once
#include "language/frontend/treeabs.h"
#include "language/interp/absrun.h"

class t_cctx;
struct t_externfunc_run;

struct t_externcall_hooks {
  // The per-call copy of the outside function of that name that takes count
  // script arguments: those the scripts declared first, then those of the
  // extension libraries. Null when there is none (with run-time error 640
  // when the name exists for other counts).
  t_externfunc_run* (*find)(t_cctx* cctx, const char* name, int count);
  // Script argument n (from 1), the list's item, evaluated into the slot and
  // converted; 1 when no error is pending.
  int (*convertarg)(t_cctx* cctx, t_externfunc_run* run, int slot, paraabs* item, int n, absrun_enum* tag,
                    absrun_data* data);
  // The call with its count converted arguments in the slots given; 1 on success.
  int (*run_arg)(t_cctx* cctx, t_externfunc_run* run, int count, absrun_enum* tags, absrun_data* data,
                 absrun_enum& rtag, absrun_data& rdata);
  int (*run_noarg)(t_cctx* cctx, t_externfunc_run* run, absrun_enum& rtag, absrun_data& rdata);
  void (*clear)(t_cctx* cctx, t_externfunc_run* run);
};

void tree_externcall_sethooks(const t_externcall_hooks* hooks);
// The registered operations (internal error 1000 before start-up registered them).
const t_externcall_hooks& tree_externcall_hooks();
