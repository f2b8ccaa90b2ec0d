// The call sequence of an outside function: the per-call copy, the call
// buffer with its pointer chains, the argument conversions, libffi's call,
// the result and the write-back of out arguments.
#include "extern/externfunc_call.h"
#include <cstdlib>
#include <cstring>
#include "extern/extern_ffitype.h"
#include "extern/extern_type.h"
#include "extern/externfunc.h"
#include "language/interp/externcall.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_names.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

bool zlk_externfunc_isKnownType(const t_extern_type* t) {
  return !t || t->getType_indic() == eEXTERN_TYPE_STRUCT;
}

namespace {

bool pending() { return zlk_errorflag() != 0; }

// The word a pointer chain word holds.
void* target(void* word) { return *static_cast<void**>(word); }

// The kernel position of script argument n (from 1): the hidden context
// comes first.
int kernelpos(const t_externfunc* f, int n) { return n - 1 + f->getnbargs_kernel() - f->getnbargs_user(); }

// A reference whose elements cross as an array: one of several elements, or
// of values (binary128, complex) that exist only in arrays, which one element
// of them is too.
bool arraylike(const t_externfunc_argtype& a) {
  return a.isref() && (a.count >= 2 || zlk_externfunc_pointeronly(a.code));
}

// A char pointer given a value is a text: its value crosses as a copy of the
// text, as an array of unspecified size does.
bool textpointer(const t_externfunc_argtype& a) {
  return a.isref() && (a.code == EXTERN_CHAR || a.code == EXTERN_UCHAR) && a.depth == 1 && a.count >= 0 &&
         a.count <= 1;
}

bool runinit(t_cctx* cctx, t_externfunc_run* run) {
  t_externfunc* f = run->f;
  const uint64_t size = f->getbuffersize();
  // a size a declaration chose: a failure is a run-time error, not the end
  run->buffer = static_cast<unsigned char*>(zlk_requestcalloc(size ? size : 1, 1));
  if (!run->buffer) return false;
  const size_t nk = size_t(f->getnbargs_kernel());
  run->values.assign(nk, nullptr);
  run->arrays.assign(nk, nullptr);
  run->lengths.assign(nk, 0);
  uint64_t pos = f->getreturn().size;
  for (size_t k = 0; k < nk; ++k) {
    const t_externfunc_argtype& a = f->getargs()[k];
    unsigned char* v = run->buffer + pos + a.gap;
    run->values[k] = v;
    if (a.isref()) {
      // each level's word holds the address of the next; the last one that of
      // the room for the elements
      auto* words = reinterpret_cast<unsigned char**>(v);
      for (int32_t d = 0; d + 1 < a.depth; ++d) words[d] = reinterpret_cast<unsigned char*>(&words[d + 1]);
      words[a.depth > 0 ? a.depth - 1 : 0] = v + zlk_externfunc_chainbytes(a);
    }
    pos += a.size;
  }
  if (f->havecctx() && nk > 0) *static_cast<t_cctx**>(run->values[0]) = cctx;
  // the trailing argument of a variadic call is a null
  if (f->isellipsis() && run->trailing && nk > 0 && f->getargcalltypes()[nk - 1] == &ffi_type_pointer)
    *static_cast<void**>(run->values[nk - 1]) = nullptr;
  run->started = true;
  return true;
}

// The buffer, the argument arrays and the pointers given back.
void runend_free(t_externfunc_run* run) {
  for (void*& p : run->arrays) {
    free(p);
    p = nullptr;
  }
  free(run->buffer);
  run->buffer = nullptr;
  run->values.clear();
  run->started = false;
}

// The out arguments read back and assigned to the script's references.
bool runend(t_cctx* cctx, t_externfunc_run* run, int count, absrun_enum* tags, absrun_data* data) {
  t_externfunc* f = run->f;
  const int hidden = f->getnbargs_kernel() - f->getnbargs_user();
  for (int k = 0; k < f->getnbargs_kernel() && !pending(); ++k) {
    const int s = k - hidden;  // the script argument's slot
    const t_extern_type* xtype = f->getargtypes()[size_t(k)];
    if (!(f->getdirections()[size_t(k)] & EXTERN_DIR_OUT) || s < 0 || s >= count ||
        !zlk_externfunc_isKnownType(xtype))
      continue;  // opaque and kernel values were used in place
    const t_externfunc_argtype& a = f->getargs()[size_t(k)];
    const void* src = target(run->values[size_t(k)]);
    absrun_enum tag = kr_end;
    absrun_data value{};
    if (a.count < 0 || run->arrays[size_t(k)])
      zlk_externfunc_ffi2zelk_array(cctx, a.code, src, tag, value, run->lengths[size_t(k)], xtype, true);
    else if (arraylike(a))
      zlk_externfunc_ffi2zelk_array(cctx, a.code, src, tag, value, a.count > 1 ? a.count : 1, xtype, true);
    else
      zlk_externfunc_ffi2zelk(cctx, zlk_externfunc_valuetype(a), src, tag, value, xtype, true);
    if (pending() || tag == kr_end) {
      if (tag != kr_end) tree_run_cleanres(tag, &value);
      continue;
    }
    tree_affect_run(cctx, &tags[s], &data[s], &tag, &value);
  }
  return !pending();
}

bool addressable(const treeabs* t) {
  if (!t) return false;
  switch (t->kind) {
    case et_symboleval:
    case et_symboleval_nd:
    case et_symboleval_d:
    case et_symbole:
    case et_extractsymbole_adr:
    case et_extractsymbole:
    case et_extractsymbole_adr_readonly:
    case et_extractsymbole_val: return true;
    default: return false;
  }
}

bool isreference(absrun_enum tag) {
  return tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd || tag == kr_id_elt_tab_nom;
}

bool call(t_cctx* cctx, t_externfunc_run* run, absrun_enum& rtag, absrun_data& rdata, int count, absrun_enum* tags,
          absrun_data* data) {
  t_externfunc* f = run->f;
  ffi_call(f->getcif(), FFI_FN(f->getaddress()), run->buffer, run->values.empty() ? nullptr : run->values.data());
  const bool isstruct = !f->getreturn().isref() && f->getreturn().code == EXTERN_STRUCT;
  zlk_externfunc_ffi2zelk(cctx, f->getreturncalltype(), run->buffer, rtag, rdata, f->getreturntype(), isstruct);
  const bool ok = !pending() && runend(cctx, run, count, tags, data);
  runend_free(run);
  if (!ok && rtag != kr_end) {
    tree_run_cleanres(rtag, &rdata);
    absrun_setend(rtag, rdata);
  }
  return ok;
}

}  // namespace

t_externfunc_run* zlk_externfunc_run_duplicate(t_cctx*, t_externfunc* f, int count) {
  auto* run = new t_externfunc_run;
  run->declared = f->getnbargs_user();
  run->f = f->isellipsis() ? f->copy_for_call(count) : f->copy();
  run->trailing = f->isellipsis() && run->f->getnbargs_user() == count + 1;
  return run;
}

int zlk_externfunc_run_arg_convertarg(t_cctx* cctx, t_externfunc_run* run, int slot, paraabs* item, int n,
                                      absrun_enum* tag, absrun_data* data) {
  t_externfunc* f = run->f;
  if (n > (f->isellipsis() ? f->getnbargs_user() - 1 : f->getnbargs_user())) {
    zlk_runerror(cctx, 11, f->getName());
    return 0;
  }
  const int k = kernelpos(f, n);
  if (!run->started && !runinit(cctx, run)) return 0;
  const t_externfunc_argtype& a = f->getargs()[size_t(k)];
  const int32_t dir = f->getdirections()[size_t(k)];
  const t_extern_type* xtype = f->getargtypes()[size_t(k)];
  treeabs* wrapper = item && item->tag == ep_tree ? item->u.tree : nullptr;
  treeabs* operand = wrapper ? lpara_gettree(wrapper->children, 1) : nullptr;
  const t_tree_loc loc = operand ? operand->loc : wrapper ? wrapper->loc : tree_run_getpile(cctx)->loc;
  // an argument that receives a value is written as a reference to a script
  // variable or element; a reference parameter takes one when there is one
  if ((dir & EXTERN_DIR_OUT) && zlk_externfunc_isKnownType(xtype)) {
    if (!operand) {
      zlk_runlocerror(cctx, loc, 14);
      return 0;
    }
    tree_operandeadr_new(operand);
  } else if (a.code == EXTERN_BUILTIN_IDS && addressable(operand)) {
    tree_operandeadr_new(operand);
  }
  if (pending()) return 0;
  para_int(cctx, slot, item, tag, data);
  if (pending()) return 0;
  if (!(dir & EXTERN_DIR_IN)) {
    if (!zlk_externfunc_isKnownType(xtype)) {
      zlk_runerror(cctx, 496, xtype->getName());
      return 0;
    }
    if (!isreference(*tag)) {
      zlk_runlocerror(cctx, loc, 14);
      return 0;
    }
    return 1;
  }
  // no value has the layout of void: a vector would reach the callee as a
  // word of the call buffer, with no size to stop a read
  if (a.code == EXTERN_VOID && a.isref()) {
    zlk_runlocerror(cctx, loc, 531);
    return 0;
  }
  // the conversion works on a copy: an inout reference stays in the slot for
  // the write-back
  absrun_enum wtag = *tag;
  absrun_data wdata = *data;
  const bool keepslot = (dir & EXTERN_DIR_OUT) && zlk_externfunc_isKnownType(xtype);
  if (keepslot) {
    if (!isreference(*tag)) {
      zlk_runlocerror(cctx, loc, 14);
      return 0;
    }
    wdata.elt = data->elt->copy();
  }
  void* v = run->values[size_t(k)];
  ffi_type* own = f->getargcalltypes()[size_t(k)];
  const t_extern_param param{f->getName(), n, a.code};
  if (a.isref() && (a.count < 0 || textpointer(a))) {
    // the word that will hold the array's address
    void* dst = v;
    for (int32_t d = 1; d < a.depth; ++d) dst = target(dst);
    int64_t length = -1;  // allocated for the call
    zlk_externfunc_zelk2ffi_array(cctx, a.code, dst, wtag, wdata, length, loc, xtype, &run->arrays[size_t(k)]);
    run->lengths[size_t(k)] = -length;
  } else if (arraylike(a)) {
    void* dst = v;
    for (int32_t d = 0; d < a.depth; ++d) dst = target(dst);
    int64_t length = a.count > 1 ? a.count : 1;
    zlk_externfunc_zelk2ffi_array(cctx, a.code, dst, wtag, wdata, length, loc, xtype, nullptr);
  } else if (zlk_externfunc_zelk2ffi(cctx, own, v, wtag, wdata, loc, xtype, param) && own == &ffi_type_pointer &&
             zlk_externfunc_isKnownType(xtype)) {
    // the value sits one level below the pointer
    void* dst = v;
    for (int32_t d = 0; d < a.depth; ++d) dst = target(dst);
    zlk_externfunc_zelk2ffi(cctx, zlk_externfunc_valuetype(a), dst, wtag, wdata, loc, xtype, param);
  }
  if (keepslot) {
    if (wtag != kr_end) tree_run_cleanres(wtag, &wdata);
  } else {
    *tag = wtag;
    *data = wdata;
  }
  return pending() ? 0 : 1;
}

int zlk_externfunc_run_arg(t_cctx* cctx, t_externfunc_run* run, int count, absrun_enum* tags, absrun_data* data,
                           absrun_enum& rtag, absrun_data& rdata) {
  absrun_setend(rtag, rdata);
  t_externfunc* f = run->f;
  if (f->isellipsis() ? count < run->declared : count != f->getnbargs_user()) {
    zlk_runerror(cctx, 11, f->getName());
    return 0;
  }
  if (!run->started && !runinit(cctx, run)) return 0;
  return call(cctx, run, rtag, rdata, count, tags, data) ? 1 : 0;
}

int zlk_externfunc_run_noarg(t_cctx* cctx, t_externfunc_run* run, absrun_enum& rtag, absrun_data& rdata) {
  absrun_setend(rtag, rdata);
  t_externfunc* f = run->f;
  if (run->declared != 0) {
    zlk_runerror(cctx, 11, f->getName());
    return 0;
  }
  if (!runinit(cctx, run)) return 0;
  return call(cctx, run, rtag, rdata, 0, nullptr, nullptr) ? 1 : 0;
}

void zlk_externfunc_run_clear(t_cctx*, t_externfunc_run* run) {
  if (!run) return;
  runend_free(run);
  if (run->f) run->f->destroy();
  delete run;
}

// ---------------------------------------------------------------- the interpreter's hooks

namespace {

t_externfunc_run* findcall(t_cctx* cctx, const char* name, int count) {
  t_externfunc* f = zlk_externfunc_find(*cctx->getExternFuncSession(), name);
  if (!f) {
    t_externfunc_tree* stl = *cctx->getExternFuncSTL();
    f = zlk_externfunc_find(stl, name, count);
    if (!f && zlk_externfunc_find(stl, name)) {
      zlk_runerror(cctx, 640, name, zlk_externfunc_find_minarg(stl, name));
      return nullptr;
    }
  }
  return f ? zlk_externfunc_run_duplicate(cctx, f, count) : nullptr;
}

constexpr t_externcall_hooks s_hooks = {findcall, zlk_externfunc_run_arg_convertarg, zlk_externfunc_run_arg,
                                        zlk_externfunc_run_noarg, zlk_externfunc_run_clear};

}  // namespace

void externfunc_call_register() { tree_externcall_sethooks(&s_hooks); }
