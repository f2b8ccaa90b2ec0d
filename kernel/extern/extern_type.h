// The outside types that scripts name: opaque handle types declared by a bare
// name, C structures laid out by the platform's C ABI, the kernel classes that
// extension functions exchange, and the structure classes of the script
// language; and the process-wide registry that holds them by name.
#pragma once
#include <ffi.h>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "extern/extern_argtype.h"
#include "language/interp/absrun.h"
#include "runtime/records/records.h"

class t_idclass_type;
class t_idcommon;
class t_extern_type;

enum e_extern_type_indic : int32_t {
  eEXTERN_TYPE_OPAQUE = 0,
  eEXTERN_TYPE_STRUCT = 1,
  eEXTERN_TYPE_BUILTIN = 2,      // t_idcommon, t_cctx
  eEXTERN_TYPE_BUILTIN_IDS = 3,  // t_id_elt
  eEXTERN_TYPE_IDCLASS = 4,      // a structure class of the script language
};

// One field found by name: its record, and its offset from the start of the
// value that holds it (through nested structures).
struct t_extern_field {
  const t_externfunc_argtype* field = nullptr;
  uint64_t offset = 0;
};

// A structure definition: its fields in declaration order, laid out as the C
// ABI lays them (offsets, alignment and tail padding as libffi computes them
// for its descriptor). A definition is never laid out again once made: a
// nested structure field counts its fields' offsets from the nested start, so
// a definition shared by several structures (and by the values of its own
// type) keeps its offsets. An array field T a[N] lies inline and lists N
// elements in the descriptor; a pointer field is one pointer. Each field
// record's size and gap hold the field's byte size and offset.
class t_extern_struct_type {
 public:
  // The fields laid out; a field that has no C layout reports its error (499
  // or 514 with the structure's name) and leaves the definition not valid.
  t_extern_struct_type(const char* name, externfunc_list_argtype fields);
  ~t_extern_struct_type();
  t_extern_struct_type(const t_extern_struct_type&) = delete;
  t_extern_struct_type& operator=(const t_extern_struct_type&) = delete;

  bool isvalid() const { return m_valid; }
  bool is_defined() const { return m_defined; }
  uint64_t getSize() const { return m_size; }
  uint64_t getAlignment() const { return m_ffi.alignment; }
  int getFlagstbl_size() const { return m_flags; }
  int getNbfields() const { return static_cast<int>(m_fields.size()); }
  const externfunc_list_argtype& getFields() const { return m_fields; }
  // The libffi descriptor of the structure; null when it has no fields.
  ffi_type* get_ffi_type() { return m_defined ? &m_ffi : nullptr; }

  // The first field of that name; a nested structure field gives its own first
  // field. A path of names goes through nested structures (null-terminated).
  t_extern_field searchField(const char* name) const;
  t_extern_field searchField(const char* const* path) const;
  // The flag index of the field the path names: the scalar fields before it,
  // a nested structure counting its own; -1 with run-time error 513 when a
  // name of the path is absent.
  int getFlagindex(const char* const* path) const;
  bool isInitfield(const bool* flags, const char* const* path) const;

  // A field's value read from the structure's bytes, by the field's declared
  // sign and size; false (no value) for a code without a rule.
  bool getFrom_mem(absrun_enum& tag, absrun_data& data, const void* value, const t_externfunc_argtype& field) const;
  // A field written from a numeric value; false for a code without a rule.
  bool setTo_mem(void* object, const t_idcommon* value, const t_externfunc_argtype& field) const;

  // The definition as the type listing shows it.
  void display_type(FILE* f, const char* name) const;
  // A value of the structure (its bytes, and one flag per scalar field that
  // tells whether it was given) shown field by field: in text, in TeX and in
  // MathML; and one field of it, under a label.
  void display(FILE* f, const char* name, const void* value, const bool* flags) const;
  void display_tex(FILE* f, const char* name, const void* value, const bool* flags) const;
  void display_ml(FILE* f, const char* name, const void* value, const bool* flags) const;
  void display_field(FILE* f, const char* label, const void* value, const bool* flags, const char* const* path) const;
  // A field's value as the displays write it; false when its code has no rule.
  bool display_valfield(FILE* f, const void* value, const t_externfunc_argtype& field) const;

 private:
  bool layout(const char* name);
  externfunc_list_argtype m_fields;
  std::vector<ffi_type*> m_elements;                     // null-terminated
  ffi_type m_ffi{};
  uint64_t m_size = 0;
  int m_flags = 0;
  bool m_defined = false;
  bool m_valid = true;
};

class t_extern_type {
 public:
  // An opaque or built-in type.
  t_extern_type(const char* name, e_extern_type_indic kind);
  // A structure of these fields (none: a reference to a declared structure).
  t_extern_type(const char* name, externfunc_list_argtype fields);
  // A structure class of the script language, taken over.
  explicit t_extern_type(t_idclass_type* cls);
  virtual ~t_extern_type();
  t_extern_type(const t_extern_type&) = delete;
  t_extern_type& operator=(const t_extern_type&) = delete;

  // A structure class shows its description; the others show nothing here.
  virtual void Vdisplay_std(FILE* f) const;
  const char* getName() const { return m_name.c_str(); }
  bool isnamed() const { return !m_name.empty(); }
  void setName(const char* name) { m_name = name ? name : ""; }
  e_extern_type_indic getType_indic() const { return m_kind; }
  // Message 85 for an opaque type, 86 for a structure, null for the others.
  const char* getType_indic_chaine() const;
  t_extern_struct_type* getStruct_type() const { return m_struct.get(); }
  t_idclass_type* getIdclass() const { return m_class.get(); }
  bool is_defined() const { return m_struct && m_struct->is_defined(); }
  // A new type of the same name and kind; a structure gets its own layout.
  t_extern_type* copy() const;
  // The type as the listing of declared types shows it.
  void display(FILE* f) const;
  void destroy() { delete this; }

 private:
  std::string m_name;
  e_extern_type_indic m_kind;
  std::unique_ptr<t_extern_struct_type> m_struct;
  std::unique_ptr<t_idclass_type> m_class;
};

// ---- the registry, shared by all contexts ----
void zlk_extern_type_init();
// Empties the registry and makes it again. The types it held stay alive, as
// replaced types do: function descriptors, objects and method frames may still
// name them.
void zlk_extern_type_reset();
// The script command: a bare name declares an opaque type (or gives the type
// registered under it); a C text is parsed as declarations (error 609 when it
// does not parse). Null when nothing was declared.
t_extern_type* zlk_extern_type_declare(const char* text);
// A new type of that kind under the name, or the type already registered under it.
t_extern_type* zlk_extern_type_dec(const char* name, e_extern_type_indic kind);
// Registers the type (taken over) in place of the one of its name, which is
// kept alive but no longer found; registering the registered type itself
// changes nothing.
void zlk_extern_type_declarestruct(t_extern_type* type);
// A copy of the registered type named existing under the new name; null with
// run-time error 569 when there is none.
t_extern_type* zlk_extern_type_createtypedef(const char* newname, const char* existing);
t_extern_type* zlk_extern_type_find(const char* name);
// Keeps alive a type that registered declarations may name (taken over).
void zlk_extern_type_keep(t_extern_type* type);
// The structure class of that name, or of that type flag (replaced classes
// included, whose objects may still live); null when there is none.
t_idclass_type* zlk_extern_type_find_idclass(const char* name);
t_idclass_type* zlk_extern_type_find_idclass(short flag);
// The built-in records "t_idcommon", "t_cctx" and "t_id_elt"; null for another name.
t_extern_type* zlk_extern_type_find_builtin(const char* name);
// ---- the integers of C integer types ----
// The integers a field or parameter of an integer code holds; false for the
// other codes.
bool zlk_extern_integer_range(int32_t code, __int128& lo, __int128& hi);
std::string zlk_extern_int128_text(__int128 v);
// Whether the number is one that an integer code holds exactly: an integer of
// its range (a number whose value is no integer, a complex one, holds in no
// code). An exact number is judged by its value; a double of the double modes
// by its own value (2^64 - 1 of such a mode is 2^64, past an unsigned long).
bool zlk_extern_integer_holds(const coef& c, int32_t code);
bool zlk_extern_integer_holds(double d, int32_t code);
bool zlk_extern_integer_holds(int64_t v, int32_t code);

// Every registered type in name order on the file.
void zlk_extern_type_display(FILE* f);
// The whole file as a text ending in a zero byte (its length in length), to be
// freed by the caller; null with run-time error 507 when it cannot be opened,
// 508 when it cannot be read or is larger than EXTERN_MAXHEADER bytes.
constexpr long EXTERN_MAXHEADER = 64L << 20;
char* zlk_extern_type_load_Cheader(const char* path, size_t& length);
