// The type records of the C declaration language: one per parameter, result,
// structure field or pointer level, with the type codes and the rules that
// combine declaration specifiers and declarators into them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class t_extern_type;

// Type codes; bit 0 marks the unsigned variant of an integer code.
enum : int32_t {
  EXTERN_UNKNOWN = 0,
  EXTERN_UNSIGNED = 1,
  EXTERN_INT = 16,
  EXTERN_UINT = 17,
  EXTERN_INT16 = 32,
  EXTERN_UINT16 = 33,
  EXTERN_INT32 = 64,
  EXTERN_UINT32 = 65,
  EXTERN_INT64 = 128,
  EXTERN_UINT64 = 129,
  EXTERN_LONG = 256,
  EXTERN_ULONG = 257,
  EXTERN_DOUBLE = 512,
  EXTERN_FLOAT = 1024,
  EXTERN_LONGDOUBLE = 2048,
  EXTERN_OPAQUE = 2560,
  EXTERN_STRUCT = 3072,
  EXTERN_BUILTIN = 3328,
  EXTERN_BUILTIN_IDS = 3584,
  EXTERN_CHAR = 4096,
  EXTERN_UCHAR = 4097,
  EXTERN_SHORT = 8192,
  EXTERN_USHORT = 8193,
  EXTERN_VOID = 0x4000,
  EXTERN_SIZE_T = 0x8000,
  EXTERN_COMPLEX = 0x40000,
  EXTERN_DOUBLE_COMPLEX = 0x40200,
  EXTERN_LONGDOUBLE_COMPLEX = 0x40800,
  EXTERN_ELLIPSIS = 0x80000,
  EXTERN_FLOAT128 = 0x100000,
  EXTERN_FLOAT128_COMPLEX = 0x140000,
};
// Kinds of a record: a value, or a reference (a pointer or an array).
constexpr int32_t EXTERN_KIND_VALUE = 0x10000;
constexpr int32_t EXTERN_KIND_REF = 0x20000;

// The most pointer and array levels, and the most elements of an array, that a
// declaration may give: they bound what a declaration text makes the kernel
// allocate.
constexpr int32_t EXTERN_MAXDEPTH = 64;
constexpr int32_t EXTERN_MAXCOUNT = 1 << 20;

struct t_externfunc_argtype {
  uint64_t size = 0;  // bytes taken in a call buffer or a structure, gap included
  uint64_t gap = 0;   // bytes skipped before the value (a field's offset)
  int32_t count = 1;  // 1 a scalar, N an array [N], -1 an array []
  int32_t kind = EXTERN_KIND_VALUE;
  int32_t code = EXTERN_UNKNOWN;
  int32_t depth = 0;  // pointer and array levels
  // The array levels among them (the innermost ones) and the product of their
  // sizes: what a structure field lays out inline.
  int32_t arraylevels = 0;
  uint64_t arrayelements = 1;
  t_extern_type* type = nullptr;  // structure, opaque and built-in codes
  std::string name;

  bool isref() const { return kind == EXTERN_KIND_REF; }
};
typedef std::vector<t_externfunc_argtype> externfunc_list_argtype;

// A fresh record of code c; 0x10000 gives a value of code 0, 0x20000 a
// reference of depth 1 and code 0.
t_externfunc_argtype zlk_externfunc_argtype_new(int32_t c);
// a (the outer or left part) merged with b (the inner or right part); the name
// moves from the record that gives it.
t_externfunc_argtype zlk_externfunc_argtype_merge(t_externfunc_argtype& a, t_externfunc_argtype& b);
// One more array level of the size written as a C integer constant, or of
// unspecified size when there is none. False, with run-time error 960, when
// the constant is not a whole integer from 1 to EXTERN_MAXCOUNT.
bool zlk_externfunc_argtype_mergearray(t_externfunc_argtype& r, const char* constant);
// The text of a code as every display of types prints it, and back.
const char* getExternFuncArgType_string(int32_t code);
int32_t getExternFuncArgType_fromString(const char* text);
