// Outside libraries and functions: loading, symbol lookup, declaration by C
// prototypes, direction lists and the listing of what scripts declared.
#include "extern/externfunc.h"
#include <unistd.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include "extern/extern_ffitype.h"
#include "extern/extern_startup.h"
#include "extern/extern_type.h"
#include "extern/langc.h"
#include "language/frontend/keywords.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// ---- descriptors ----

bool t_externfunc::ffiinit() {
  // Every argument starts as input only, so a function declared without a direction list needs
  // nothing more. Any directions set earlier are lost, which is why copyprepared installs its own
  // after this call.
  m_directions.assign(m_args.size(), EXTERN_DIR_IN);
  uint64_t size = 0, gap = 0;
  m_retffi = zlk_externfunc_ffigettype(m_ret, size, true, 0, gap, m_rettype);
  // On failure the descriptor is unusable: Create deletes it, and copyprepared raises an internal
  // error.
  if (!m_retffi) return false;
  // the result area first, at least one word
  m_ret.size = size < 8 ? 8 : size;
  // One buffer holds the result and then the arguments, each found by its gap. A 4-byte result is
  // widened to 8, so m_bufsize is 8 when the first argument is placed.
  m_ret.gap = gap;
  m_bufsize = m_ret.size;
  m_argffi.assign(m_args.size(), nullptr);
  m_argtypes.assign(m_args.size(), nullptr);
  for (size_t k = 0; k < m_args.size(); ++k) {
    t_externfunc_argtype& a = m_args[k];
    m_argffi[k] = zlk_externfunc_ffigettype(a, size, false, m_bufsize, gap, m_argtypes[k]);
    // Void is valid as a result but not as an argument, so it is refused here, before libffi sees
    // it.
    if (!m_argffi[k] || m_argffi[k] == &ffi_type_void) return false;
    a.size = size;
    a.gap = gap;
    m_bufsize += size;
  }
  // libffi keeps the pointer to the argument type array inside the cif, so m_argffi must not be
  // resized or moved afterwards. m_nkernel must equal the number of entries in it.
  return ffi_prep_cif(&m_cif, FFI_DEFAULT_ABI, unsigned(m_nkernel), m_retffi, m_argffi.data()) == FFI_OK;
}

// The caller passes count as the size of params. Null comes back when a type has no libffi form or
// the call cannot be prepared.
t_externfunc* t_externfunc::Create(const char* name, externfunc_list_argtype params, t_externfunc_argtype ret,
                                   bool ellipsis, int count) {
  auto* f = new t_externfunc;
  f->m_name = name;
  f->m_args = std::move(params);
  f->m_ret = std::move(ret);
  f->m_ellipsis = ellipsis;
  f->m_nkernel = f->m_nuser = count;
  // A leading t_cctx parameter is not counted among the arguments a script gives: a prototype
  // taking t_cctx*, int and double has 3 kernel arguments and 2 user ones.
  if (count > 0 && f->m_args[0].code == EXTERN_BUILTIN && f->m_args[0].type &&
      strcmp(f->m_args[0].type->getName(), "t_cctx") == 0) {
    f->m_cctx = true;
    --f->m_nuser;
  }
  if (!f->ffiinit()) {
    delete f;
    return nullptr;
  }
  return f;
}

// The copy prepares its own cif, because a cif points into the vectors of the descriptor it was
// made for. args must already contain the extra entries, so that its size matches m_nkernel +
// extra.
t_externfunc* t_externfunc::copyprepared(externfunc_list_argtype args, std::vector<int32_t> dirs,
                                         int extra) const {
  auto* f = new t_externfunc;
  f->m_name = m_name;
  f->m_address = m_address;
  f->m_proto = m_proto;
  f->m_args = std::move(args);
  f->m_ret = m_ret;
  f->m_ellipsis = m_ellipsis;
  f->m_cctx = m_cctx;
  f->m_nkernel = m_nkernel + extra;
  f->m_nuser = m_nuser + extra;
  // The same types were accepted when this descriptor was created, so a refusal now is an internal
  // error and not a script error.
  if (!f->ffiinit()) zlk_iceerror(1053, m_name.c_str());
  // Must follow ffiinit, which sets all directions back to input.
  f->m_directions = std::move(dirs);
  return f;
}

t_externfunc* t_externfunc::copy() const { return copyprepared(m_args, m_directions, 0); }

t_externfunc* t_externfunc::copy_for_call(int count) const {
  // Without an ellipsis, or without a declared parameter whose type could be repeated, the plain
  // copy is used.
  if (!m_ellipsis || m_args.empty()) return copy();
  const int extra = count - m_nuser + 1;
  externfunc_list_argtype args = m_args;
  std::vector<int32_t> dirs = m_directions;
  for (int k = 0; k < extra; ++k) {
    // Extra arguments take the type and direction of the last declared parameter.
    args.push_back(m_args.back());
    dirs.push_back(m_directions.back());
  }
  return copyprepared(std::move(args), std::move(dirs), extra > 0 ? extra : 0);
}

t_externfunc_polymorphic::~t_externfunc_polymorphic() {
  // The set owns its functions.
  for (t_externfunc* f : m_funcs) f->destroy();
}

void t_externfunc_polymorphic::replace(t_externfunc* f) {
  if (m_funcs.empty()) return add(f);
  // Only the first function is exchanged. The old one is destroyed, so pointers to it obtained
  // earlier must not be used again.
  m_funcs[0]->destroy();
  m_funcs[0] = f;
}

t_externfunc* t_externfunc_polymorphic::find(int count) const {
  // An exact match wins over an ellipsis, whatever their order in the set. With one function of 2
  // parameters and another of 1 parameter plus an ellipsis, a call with 2 arguments takes the
  // first and a call with 3 the second.
  for (t_externfunc* f : m_funcs)
    if (!f->isellipsis() && f->getnbargs_user() == count) return f;
  for (t_externfunc* f : m_funcs)
    if (f->isellipsis() && f->getnbargs_user() <= count) return f;
  return nullptr;
}

// ---- libraries ----

t_externlib::~t_externlib() {
  if (m_handle) zlk_ltdl_close(m_handle);
}

namespace {
t_externlib* listed_lib(t_externlib_tree** tree, const char* name) {
  t_externlib_tree* n = zlk_genarbre_find(name, *tree);
  return n ? static_cast<t_externlib*>(n->getData()) : nullptr;
}

// The library opened as h, listed under its name.
t_externlib* keep(t_externlib_tree** tree, const char* name, lt_dlhandle h) {
  auto* lib = new t_externlib(name, h);
  // The library object owns the handle, so giving it up after a failed insertion closes the
  // library too.
  if (!zlk_genarbre_insert<t_externlib_base*>(lib, tree)) {
    lib->destroy();
    return nullptr;
  }
  return lib;
}
}  // namespace

t_externlib* zlk_externlib_load(t_externlib_tree** tree, const char* name) {
  // Libraries are known by the name given, not by the file found: a second load of the same name
  // opens nothing.
  if (t_externlib* listed = listed_lib(tree, name)) return listed;
  // The name goes to the loader as it is, never to a shell: a name with a
  // folder opens that file, a bare name is searched for.
  std::vector<std::string> dirs;
  // The folders are handed over in this order: the context's path, the current directory, then the
  // shared library folder. Any that is empty or unavailable is left out.
  if (t_cctx* cctx = t_cctx::getLocalCctx())
    if (const char* path = cctx->getPath(); path && *path) dirs.emplace_back(path);
  char cwd[t_cctx::PATHSIZE];
  if (getcwd(cwd, sizeof cwd)) dirs.emplace_back(cwd);
  if (const char* lib = zlk_getzelkdir_sharelib(); lib && *lib) dirs.emplace_back(lib);
  std::string error;
  // An empty name is never passed to the loader; it ends in error 307 like a library that is not
  // found.
  lt_dlhandle h = *name ? zlk_ltdl_open(name, dirs, true, error) : nullptr;
  if (!h) {
    zlk_runerror(307, name, error.c_str());
    return nullptr;
  }
  return keep(tree, name, h);
}

// Opens a given file but lists it under another name, so later loads of that name find it. Unlike
// zlk_externlib_load, it searches no folders and raises no run-time error when opening fails.
t_externlib* zlk_externlib_adopt(t_externlib_tree** tree, const char* name, const char* file) {
  if (t_externlib* listed = listed_lib(tree, name)) return listed;
  std::string error;
  lt_dlhandle h = *name && *file ? zlk_ltdl_open(file, {}, true, error) : nullptr;
  if (!h) return nullptr;
  return keep(tree, name, h);
}

// The address of the root is returned, not the root, so that an insertion can change a tree that
// is still empty.
t_externlib_tree** zlk_externlib_stl() {
  static t_externlib_tree* s_libraries = nullptr;
  return &s_libraries;
}

int zlk_externlib_registerlib(t_externlib_tree** tree, const char* name) {
  return zlk_externlib_load(tree, name) ? 1 : 0;
}

void* zlk_externlib_locatefunc(const char* name, const t_externlib* lib) {
  std::string lower(name), upper(name);
  // The cast matters: tolower and toupper are undefined for negative char values.
  for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = char(toupper(static_cast<unsigned char>(c)));
  // The exact name comes first, then the spellings Fortran compilers commonly give: Dgemm is tried
  // as Dgemm, dgemm, dgemm_, DGEMM and DGEMM_. The first symbol found wins.
  const std::string forms[] = {name, lower, lower + "_", upper, upper + "_"};
  for (const std::string& s : forms)
    if (void* p = zlk_ltdl_sym(lib->gethandle(), s.c_str())) return p;
  return nullptr;
}

// ---- declarations ----

namespace {

// The pointer rule, and the value forms that cross a call only through
// pointers: error 499 with the code's text.
bool pointerrule(const t_externfunc_argtype& r) {
  if (r.isref()) return true;
  if (r.code == EXTERN_OPAQUE || r.code == EXTERN_BUILTIN || r.code == EXTERN_BUILTIN_IDS ||
      zlk_externfunc_pointeronly(r.code)) {
    zlk_runerror(499, getExternFuncArgType_string(r.code));
    return false;
  }
  return true;
}

// A code with a call type: error 373 with the function's name otherwise, and
// for a structure class of the script language, which has no C form.
bool calltyped(const char* name, const t_externfunc_argtype& r) {
  if (r.depth > EXTERN_MAXDEPTH) {
    zlk_runerror(961, EXTERN_MAXDEPTH);
    return false;
  }
  const bool idclass = r.type && r.type->getType_indic() == eEXTERN_TYPE_IDCLASS;
  // A reference needs an element of known size, while a value needs a call type of its own.
  const bool typed = r.isref() ? zlk_externfunc_elementsize(r) >= 0 : zlk_externfunc_valuetype(r) != nullptr;
  if (idclass || !typed) {
    zlk_runerror(373, name);
    return false;
  }
  return true;
}

}  // namespace

t_externfunc* zlk_externfunc_getfundeclaration(s_funcdescrpt* d, t_directdeclare* decl) {
  const char* name = decl->name.c_str();
  if (!d->lib) {
    zlk_runerror(511, name);
    return nullptr;
  }
  externfunc_list_argtype& params = decl->params;
  // The pointer rule runs before the ellipsis is taken out, so the ellipsis has to be skipped by
  // its code.
  if (!pointerrule(decl->rec)) return nullptr;
  for (const t_externfunc_argtype& p : params)
    if (p.code != EXTERN_ELLIPSIS && !pointerrule(p)) return nullptr;
  // '(void)' is no parameter
  if (params.size() == 1 && params[0].code == EXTERN_VOID && !params[0].isref()) params.clear();
  bool ellipsis = false;
  for (size_t k = 0; k < params.size(); ++k)
    if (params[k].code == EXTERN_ELLIPSIS) {
      // The ellipsis becomes a flag and leaves the list, so the count covers only real parameters:
      // (int, ...) gives 1.
      params.erase(params.begin() + long(k));
      ellipsis = true;
      break;
    }
  if (!calltyped(name, decl->rec)) return nullptr;
  for (const t_externfunc_argtype& p : params)
    if (!calltyped(name, p) || (p.code == EXTERN_VOID && !p.isref())) {
      // calltyped has already reported what it refuses, so this error is for a plain void
      // parameter, which is refused even where void has a call type.
      if (!zlk_errorflag()) zlk_runerror(373, name);
      return nullptr;
    }
  // a call of it would read as the word: the built-in or a syntax error
  if (zlk_isword(name)) {
    zlk_runerror(502, name);
    return nullptr;
  }
  // Counted before the call, since params is moved from there and the order in which arguments are
  // evaluated is not specified.
  const int count = static_cast<int>(params.size());
  t_externfunc* f = t_externfunc::Create(name, std::move(params), std::move(decl->rec), ellipsis, count);
  if (!f) {
    zlk_runerror(373, name);
    return nullptr;
  }
  void* address = zlk_externlib_locatefunc(f->getName(), d->lib);
  if (!address) {
    zlk_runerror(372, f->getName(), d->lib->getName());
    // Nothing is listed yet, so a missing symbol leaves any earlier function of that name in
    // place.
    f->destroy();
    return nullptr;
  }
  f->setaddress(address);
  if (t_externfunc_tree* n = zlk_genarbre_find(f->getName(), *d->functree)) {
    // Declaring a name again replaces its first function instead of adding another.
    static_cast<t_externfunc_polymorphic*>(n->getData())->replace(f);
    return f;
  }
  auto* set = new t_externfunc_polymorphic(f->getName());
  set->add(f);
  if (!zlk_genarbre_insert<t_externfunc_polymorphic_base*>(set, d->functree)) {
    // The set already owns f, so destroying the set releases both.
    set->destroy();
    return nullptr;
  }
  return f;
}

int zlk_externfunc_registerfunc(t_externlib_tree** libtree, const char* libname, t_externfunc_tree** functree,
                                const char* prototype, const char* modes, bool internal) {
  s_funcdescrpt d;
  d.functree = functree;
  if (libname) {
    d.lib = zlk_externlib_load(libtree, libname);
    if (!d.lib) {
      zlk_runerror(510, libname);
      return 0;
    }
  }
  zlk_langc_parse(&d, prototype, internal);
  t_externfunc* f = d.result;
  if (!f) {
    // an error of the declaration itself says more than that it was refused
    if (!zlk_errorflag()) zlk_runerror(511, prototype);
    return 0;
  }
  // The directions can be read only now, because the parse creates the function they belong to.
  // Without modes all arguments stay input.
  const int result = modes ? zlk_externfunc_scan_inout(f, modes) : 1;
  f->setproto(prototype);
  if (!result)
    if (t_externfunc_tree* n = zlk_genarbre_find(f->getName(), *functree)) zlk_genarbre_delete(functree, n);
  return result;
}

t_externfunc* zlk_externfunc_registerheader(t_externlib_tree** libtree, t_externfunc_tree** functree,
                                            const char* path, const char* libname) {
  s_funcdescrpt d;
  d.functree = functree;
  d.lib = zlk_externlib_load(libtree, libname);
  if (!d.lib) {
    zlk_runerror(510, libname);
    return nullptr;
  }
  size_t length = 0;
  char* text = zlk_extern_type_load_Cheader(path, length);
  if (!text) return nullptr;
  // Error 515, with the path and line, is raised only when the parse has not reported something
  // more precise.
  if (zlk_langc_parse(&d, text, false) != 0 && !zlk_errorflag()) zlk_runerror(515, path, int(d.lines));
  free(text);
  return d.result;
}

namespace {
const char* skipblanks(const char* s) {
  while (*s && isspace(static_cast<unsigned char>(*s))) ++s;
  return s;
}
}  // namespace

// Reads one direction per kernel argument, so a leading t_cctx parameter needs its entry too.
// Directions are stored as they are read, and those before an error stay set.
int zlk_externfunc_scan_inout(t_externfunc* f, const char* modes) {
  const char* s = modes;
  externfunc_list_argtype& args = f->getargs();
  std::vector<int32_t>& dirs = f->getdirections();
  const int n = f->getnbargs_kernel();
  for (int i = 1; i <= n; ++i) {
    s = skipblanks(s);
    t_externfunc_argtype& a = args[size_t(i - 1)];
    int32_t dir;
    // The longest word is tried first: testing "in" earlier would match the start of "inout" and
    // leave "out" behind as a syntax error.
    if (strncmp(s, "inout", 5) == 0) {
      dir = EXTERN_DIR_IN | EXTERN_DIR_OUT;
      s += 5;
    } else if (strncmp(s, "out", 3) == 0) {
      dir = EXTERN_DIR_OUT;
      s += 3;
    } else if (strncmp(s, "in", 2) == 0) {
      dir = EXTERN_DIR_IN;
      s += 2;
    } else {
      if (*s)
        zlk_runerror(377, s);
      else
        zlk_runerror(378, i);
      return 0;
    }
    if (dir & EXTERN_DIR_OUT) {
      // a value argument reaches the function as its value: nothing comes back
      if (!a.isref()) {
        zlk_runerror(963, i);
        return 0;
      }
      // Input-output arguments pass this test; only a pure output with a negative count is
      // refused.
      if (dir == EXTERN_DIR_OUT && a.count < 0) {
        zlk_runerror(379, i);
        return 0;
      }
    }
    dirs[size_t(i - 1)] = dir;
    s = skipblanks(s);
    if (i == n) {
      // Text after the last direction is an error, a trailing comma included.
      if (*s) {
        zlk_runerror(377, s);
        return 0;
      }
    } else if (*s == ',') {
      ++s;
    } else if (*s) {
      // A missing comma is reported against the argument just read: "in out" for two arguments
      // gives 378 with 1, while "in" alone gives 378 with 2 on the next turn.
      zlk_runerror(378, i);
      return 0;
    }  // an exhausted list: the next argument is the one it lacks
  }
  // An error already pending also makes the result 0, even when the list itself was read to its
  // end.
  return zlk_errorflag() ? 0 : 1;
}

// ---- lookup and listing ----

t_externfunc* zlk_externfunc_find(t_externfunc_tree* tree, const char* name) {
  t_externfunc_tree* n = zlk_genarbre_find(name, tree);
  return n ? static_cast<t_externfunc_polymorphic*>(n->getData())->first() : nullptr;
}

const t_externfunc* zlk_externfunc_find(const t_externfunc_tree* tree, const char* name) {
  // The cast selects the overload for a tree that is not const; without it this function would
  // call itself.
  return zlk_externfunc_find(const_cast<t_externfunc_tree*>(tree), name);
}

t_externfunc* zlk_externfunc_find(t_externfunc_tree* tree, const char* name, int count) {
  t_externfunc_tree* n = zlk_genarbre_find(name, tree);
  return n ? static_cast<t_externfunc_polymorphic*>(n->getData())->find(count) : nullptr;
}

// Looks at the first function of the name only. The result 0 stands both for an unknown name and
// for a function without user arguments.
int zlk_externfunc_find_minarg(const t_externfunc_tree* tree, const char* name) {
  const t_externfunc* f = zlk_externfunc_find(tree, name);
  return f ? f->getnbargs_user() : 0;
}

void zlk_externfunc_display(t_cctx* cctx) {
  FILE* f = zlk_getstdout();
  fputs(zlk_getmsginfo(40), f);
  auto show = [f](t_externfunc_polymorphic_base* b) {
    const t_externfunc* fn = static_cast<t_externfunc_polymorphic*>(b)->first();
    const char* text = fn ? fn->getproto() : nullptr;
    // A function with no stored prototype is listed by its name alone.
    fprintf(f, "%s\n", text ? text : b->getName());
  };
  zlk_genarbre_forall(*cctx->getExternFuncSession(), show);
  fputs("\n", f);
  fputs(zlk_getmsginfo(126), f);
  zlk_extern_type_display(f);
  fputs("\n", f);
}

// ---- start-up and reset ----

void zlk_externfunc_init() { zlk_extern_type_init(); }
// Only the type registry is reset here; the function and library trees are left as they are.
void zlk_externfunc_reset() { zlk_extern_type_reset(); }
