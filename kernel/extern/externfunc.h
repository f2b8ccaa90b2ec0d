// Outside libraries and the functions scripts and extension libraries declare
// in them: loading a library, finding a function under the forms of its name,
// turning a C prototype into a function descriptor kept in a per-name set,
// reading the in/out/inout direction list, and listing what was declared.
#pragma once
#include <ffi.h>
#include <ltdl.h>
#include <cstdint>
#include <string>
#include <vector>
#include "extern/extern_argtype.h"
#include "runtime/records/records.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_extern_type;
struct s_funcdescrpt;
struct t_directdeclare;

typedef t_genarbre<t_externlib_base*> t_externlib_tree;
typedef t_genarbre<t_externfunc_polymorphic_base*> t_externfunc_tree;

// Direction bits of an argument.
constexpr int32_t EXTERN_DIR_IN = 1;
constexpr int32_t EXTERN_DIR_OUT = 2;

// One callable outside function: its address, its C parameters, and the call
// description prepared once (libffi's record, each argument's area in one call
// buffer). A descriptor in a tree is a template: every call works on a copy.
class t_externfunc {
 public:
  // The descriptor of a function of these parameters and this result, its
  // call prepared; null when a code has no call type or libffi refuses.
  static t_externfunc* Create(const char* name, externfunc_list_argtype params, t_externfunc_argtype ret,
                              bool ellipsis, int count);
  ~t_externfunc() = default;
  t_externfunc(const t_externfunc&) = delete;
  t_externfunc& operator=(const t_externfunc&) = delete;

  const char* getName() const { return m_name.c_str(); }
  const char* getproto() const { return m_proto.empty() ? nullptr : m_proto.c_str(); }
  void setproto(const char* text) { m_proto = text ? text : ""; }
  bool isellipsis() const { return m_ellipsis; }
  int getnbargs_user() const { return m_nuser; }
  int getnbargs_kernel() const { return m_nkernel; }
  bool havecctx() const { return m_cctx; }
  void* getaddress() const { return m_address; }
  void setaddress(void* a) { m_address = a; }
  externfunc_list_argtype& getargs() { return m_args; }
  const externfunc_list_argtype& getargs() const { return m_args; }
  const t_externfunc_argtype& getreturn() const { return m_ret; }
  std::vector<int32_t>& getdirections() { return m_directions; }
  const std::vector<int32_t>& getdirections() const { return m_directions; }
  uint64_t getbuffersize() const { return m_bufsize; }
  const std::vector<ffi_type*>& getargcalltypes() const { return m_argffi; }
  ffi_type* getreturncalltype() const { return m_retffi; }
  t_extern_type* getreturntype() const { return m_rettype; }
  const std::vector<t_extern_type*>& getargtypes() const { return m_argtypes; }
  ffi_cif* getcif() { return &m_cif; }
  // A copy for one call, its call description made again and the directions
  // copied. For a variadic function called with count script arguments, the
  // last declared parameter is repeated so that the call has count + 1 of
  // them: the trailing one receives a null.
  t_externfunc* copy() const;
  t_externfunc* copy_for_call(int count) const;
  void destroy() { delete this; }

 private:
  t_externfunc() = default;
  t_externfunc* copyprepared(externfunc_list_argtype args, std::vector<int32_t> dirs, int extra) const;
  bool ffiinit();
  std::string m_name;
  void* m_address = nullptr;
  std::vector<ffi_type*> m_argffi;
  ffi_type* m_retffi = nullptr;
  std::vector<int32_t> m_directions;
  externfunc_list_argtype m_args;
  ffi_cif m_cif{};
  t_externfunc_argtype m_ret;
  uint64_t m_bufsize = 0;
  t_extern_type* m_rettype = nullptr;
  std::vector<t_extern_type*> m_argtypes;
  bool m_ellipsis = false;
  int m_nuser = 0;
  int m_nkernel = 0;
  bool m_cctx = false;
  std::string m_proto;
};

// The overloads of one name (a declaration of the name always leaves one).
class t_externfunc_polymorphic : public t_externfunc_polymorphic_base {
 public:
  explicit t_externfunc_polymorphic(const char* name) : t_externfunc_polymorphic_base(name) {}
  ~t_externfunc_polymorphic() override;
  void add(t_externfunc* f) { m_funcs.push_back(f); }
  // The member of slot 0 destroyed, the new one in its place.
  void replace(t_externfunc* f);
  t_externfunc* first() const { return m_funcs.empty() ? nullptr : m_funcs.front(); }
  int size() const { return static_cast<int>(m_funcs.size()); }
  // The first fixed member of that many script arguments, else the first
  // variadic one that takes them; null when none does.
  t_externfunc* find(int count) const;

 private:
  std::vector<t_externfunc*> m_funcs;
};

// One loaded outside library; its module is closed with it.
class t_externlib : public t_externlib_base {
 public:
  t_externlib(const char* name, lt_dlhandle handle) : t_externlib_base(name), m_handle(handle) {}
  ~t_externlib() override;
  lt_dlhandle gethandle() const { return m_handle; }

 private:
  lt_dlhandle m_handle;
};

// The library loaded under that name, or loaded now: the context's search
// path, the working directory and the kernel's library folder serve this one
// load. Null, with run-time error 307 and the loader's text, when it cannot.
t_externlib* zlk_externlib_load(t_externlib_tree** tree, const char* name);
// The library of that file, opened as it is, put in the tree under the name:
// an extension library, loaded by the kernel from its own file before it
// registers its functions, names itself so, and the loads under its name
// find it without a search. Null, and nothing reported, when the file cannot
// be opened; a name already in the tree keeps its library.
t_externlib* zlk_externlib_adopt(t_externlib_tree** tree, const char* name, const char* file);
// The libraries the functions of the extension libraries are found in: one
// list for the process, as those functions stay until it ends.
t_externlib_tree** zlk_externlib_stl();
// 1 when the library is loaded or was already.
int zlk_externlib_registerlib(t_externlib_tree** tree, const char* name);
// The address of the symbol under the first of its forms that the library
// exports: as written, lower case, lower case and "_", upper case, upper case
// and "_"; null when none.
void* zlk_externlib_locatefunc(const char* name, const t_externlib* lib);

// Declares the functions of the prototype text in the library (loaded when
// needed) into the function tree, with the direction list when one is given
// (every argument "in" otherwise). internal: the dialect of extension
// libraries. 1 on success.
int zlk_externfunc_registerfunc(t_externlib_tree** libtree, const char* libname, t_externfunc_tree** functree,
                                const char* prototype, const char* modes, bool internal);
// Declares every prototype of a C header file (read whole) in the library;
// error 515 with the path and the newlines read when it does not parse. The
// last function declared, or null.
t_externfunc* zlk_externfunc_registerheader(t_externlib_tree** libtree, t_externfunc_tree** functree,
                                            const char* path, const char* libname);
// Reads the direction list into the function: one of "in", "out", "inout" per
// C parameter, the hidden context included, separated by commas. 1 when it is
// right.
int zlk_externfunc_scan_inout(t_externfunc* f, const char* modes);
// What the parser does with a function declaration: the prototype checked,
// the descriptor made and found in the library, and stored in the tree; the
// function, or null after its error.
t_externfunc* zlk_externfunc_getfundeclaration(s_funcdescrpt* d, t_directdeclare* decl);

// The first member of the set of that name, or the member for that many
// script arguments; null when there is none.
t_externfunc* zlk_externfunc_find(t_externfunc_tree* tree, const char* name);
const t_externfunc* zlk_externfunc_find(const t_externfunc_tree* tree, const char* name);
t_externfunc* zlk_externfunc_find(t_externfunc_tree* tree, const char* name, int count);
// The script argument count of the set's first member; 0 when the name is absent.
int zlk_externfunc_find_minarg(const t_externfunc_tree* tree, const char* name);
// Lists the functions the scripts of the context declared, then the declared types.
void zlk_externfunc_display(t_cctx* cctx);
