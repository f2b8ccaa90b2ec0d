// Call types and sizes of the declaration language on x86-64 System V, where a
// long is 8 bytes, a long double and a __float128 16 (aligned to 16) and a
// __float128 _Complex 32.
#include "extern/extern_ffitype.h"
#include "extern/extern_type.h"

namespace {

ffi_type* structtype(const t_externfunc_argtype& r) {
  t_extern_struct_type* s = r.type ? r.type->getStruct_type() : nullptr;
  return s && s->is_defined() ? s->get_ffi_type() : nullptr;
}

}  // namespace

// EXTERN_DOUBLE_COMPLEX is listed although zlk_externfunc_valuetype has a libffi type for it. The
// three codes still have an element size, so a reference to them can be laid out.
bool zlk_externfunc_pointeronly(int32_t code) {
  return code == EXTERN_FLOAT128 || code == EXTERN_FLOAT128_COMPLEX || code == EXTERN_DOUBLE_COMPLEX;
}

ffi_type* zlk_externfunc_valuetype(const t_externfunc_argtype& r) {
  switch (r.code) {
    case EXTERN_UNKNOWN:
    case EXTERN_VOID: return &ffi_type_void;
    case EXTERN_INT:
    case EXTERN_INT32: return &ffi_type_sint32;
    case EXTERN_UINT:
    case EXTERN_UINT32: return &ffi_type_uint32;
    case EXTERN_INT16:
    case EXTERN_SHORT: return &ffi_type_sint16;
    case EXTERN_UINT16:
    case EXTERN_USHORT: return &ffi_type_uint16;
    case EXTERN_INT64:
    case EXTERN_LONG: return &ffi_type_sint64;
    case EXTERN_UINT64:
    case EXTERN_ULONG:
    case EXTERN_SIZE_T: return &ffi_type_uint64;
    case EXTERN_DOUBLE: return &ffi_type_double;
    case EXTERN_FLOAT: return &ffi_type_float;
    case EXTERN_LONGDOUBLE: return &ffi_type_longdouble;
    case EXTERN_CHAR: return &ffi_type_sint8;
    case EXTERN_UCHAR: return &ffi_type_uint8;
    case EXTERN_DOUBLE_COMPLEX: return &ffi_type_complex_double;
    case EXTERN_OPAQUE:
    case EXTERN_BUILTIN:
    case EXTERN_BUILTIN_IDS: return &ffi_type_pointer;
    case EXTERN_STRUCT: return structtype(r);
    default: return nullptr;  // binary128 (no libffi type), the complex marker alone
  }
}

// Zero and -1 differ for the callers: zero (void, opaque, built-in) means no room for elements, so
// a reference to such a code still gets its pointer words, while -1 makes
// zlk_externfunc_ffigettype give up.
int64_t zlk_externfunc_elementsize(const t_externfunc_argtype& r) {
  switch (r.code) {
    case EXTERN_UNKNOWN:
    case EXTERN_VOID:
    case EXTERN_OPAQUE:
    case EXTERN_BUILTIN:
    case EXTERN_BUILTIN_IDS: return 0;
    case EXTERN_CHAR:
    case EXTERN_UCHAR: return 1;
    case EXTERN_INT16:
    case EXTERN_UINT16:
    case EXTERN_SHORT:
    case EXTERN_USHORT: return 2;
    case EXTERN_INT:
    case EXTERN_UINT:
    case EXTERN_INT32:
    case EXTERN_UINT32:
    case EXTERN_FLOAT: return 4;
    case EXTERN_INT64:
    case EXTERN_UINT64:
    case EXTERN_LONG:
    case EXTERN_ULONG:
    case EXTERN_DOUBLE:
    case EXTERN_SIZE_T: return 8;
    case EXTERN_LONGDOUBLE:
    case EXTERN_DOUBLE_COMPLEX:
    case EXTERN_FLOAT128: return 16;
    case EXTERN_FLOAT128_COMPLEX: return 32;
    case EXTERN_STRUCT: {
      t_extern_struct_type* s = r.type ? r.type->getStruct_type() : nullptr;
      return s && s->is_defined() ? int64_t(s->getSize()) : -1;
    }
    default: return -1;
  }
}

// The result is 8 or 16: at least 8 because pointer words share the area, and at most 16 even for
// a structure aligned more strictly.
uint64_t zlk_externfunc_refalign(const t_externfunc_argtype& r) {
  uint64_t a = 8;
  if (r.code == EXTERN_STRUCT) {
    t_extern_struct_type* s = r.type ? r.type->getStruct_type() : nullptr;
    if (s && s->is_defined() && s->getAlignment() > a) a = s->getAlignment();
  } else if (zlk_externfunc_elementsize(r) >= 16) {
    a = 16;
  }
  return a > 16 ? 16 : a;
}

// Rounds the pointer words up to the alignment: three levels take 24 bytes, which stay 24 at
// alignment 8 and become 32 at alignment 16.
uint64_t zlk_externfunc_chainbytes(const t_externfunc_argtype& r) {
  const uint64_t a = zlk_externfunc_refalign(r), chain = 8 * uint64_t(r.depth);
  return (chain + a - 1) / a * a;
}

ffi_type* zlk_externfunc_ffigettype(const t_externfunc_argtype& r, uint64_t& size, bool forresult, uint64_t base,
                                    uint64_t& gap, t_extern_type*& type) {
  type = nullptr;
  // Both stay 0 on every null return, but type may already be set by then.
  size = gap = 0;
  if (r.code == EXTERN_OPAQUE || r.code == EXTERN_BUILTIN || r.code == EXTERN_BUILTIN_IDS ||
      r.code == EXTERN_STRUCT)
    type = r.type;
  const int64_t e = zlk_externfunc_elementsize(r);
  if (e < 0) return nullptr;
  if (r.isref()) {
    // the area starts with one pointer word per level, then room for the
    // values, both aligned for the elements
    const uint64_t align = zlk_externfunc_refalign(r);
    // For a long double* with one element and one level at base 8, the alignment is 16 and the gap
    // 8, so the size is 16 + 16 + 8 = 40. A count below 1 takes the room of one element.
    gap = base % align == 0 ? 0 : align - base % align;
    size = uint64_t(e) * uint64_t(r.count > 0 ? r.count : 1) + zlk_externfunc_chainbytes(r) + gap;
    return &ffi_type_pointer;
  }
  ffi_type* t = zlk_externfunc_valuetype(r);
  // A binary128 value has an element size and so passes the test above, but it has no call type
  // and ends here; a reference to it has already returned as a pointer.
  if (!t) return nullptr;
  // A result takes the call type of its declared code, as an argument does:
  // libffi then widens a narrow result by its own sign.
  (void)forresult;
  // Opaque and built-in codes have element size 0 yet travel as a pointer, hence the fixed 8.
  size = t == &ffi_type_void ? 0 : t->type == FFI_TYPE_POINTER ? 8 : uint64_t(e);
  // Void has no alignment to respect; the 0 also keeps the next line from taking a remainder by
  // it.
  const uint64_t align = size == 0 ? 0 : t->alignment;
  gap = align == 0 || base % align == 0 ? 0 : align - base % align;
  // The size includes the gap: a double at base 4 has gap 4 and size 12, so it ends at 16.
  size += gap;
  return t;
}
