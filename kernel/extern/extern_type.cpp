// Outside types: opaque, structure, built-in and script structure classes,
// the layout of structures by the C ABI, and the registry of types by name.
// A type that the registry gives up (replaced by a new declaration of its name,
// or at a kernel reset) is kept alive, not freed: function descriptors that
// were declared with it, objects of a replaced structure class and method
// frames still running may name it until they end.
#include "extern/extern_type.h"
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include "extern/extern_ffitype.h"
#include "extern/extern_startup.h"
#include "extern/externfunc_call.h"
#include "extern/langc.h"
#include "language/interp/idclass.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

// ---- structure definitions ----

t_extern_struct_type::t_extern_struct_type(const char* name, externfunc_list_argtype fields)
    : m_fields(std::move(fields)) {
  // A constructor cannot return a failure, so the outcome of the layout is stored. The errors have
  // been raised by then, and elementtype later refuses a structure that is not valid as a field of
  // another one.
  m_valid = layout(name);
}

t_extern_struct_type::~t_extern_struct_type() = default;

namespace {

const char* shown(const char* name) { return name && *name ? name : "{ }"; }

// The call type of one element of a field in value form (a field's own value,
// or one element of an inline array); null, with its error, when it has no C
// layout.
ffi_type* elementtype(const char* name, const t_externfunc_argtype& f, bool pointer) {
  // A script structure class has no C layout here, so it is refused as a field type even behind a
  // pointer.
  if (f.type && f.type->getType_indic() == eEXTERN_TYPE_IDCLASS) {
    zlk_runerror(514, shown(name), f.name.c_str());
    return nullptr;
  }
  if (pointer) {
    // The pointer itself always takes 8 bytes, but its target must be known: a pointer to a
    // structure without fields has element size -1 and is refused, while a pointer to an opaque
    // type has size 0 and passes.
    if (zlk_externfunc_elementsize(f) < 0) {
      zlk_runerror(514, shown(name), f.name.c_str());
      return nullptr;
    }
    return &ffi_type_pointer;
  }
  // These codes must be caught before zlk_externfunc_valuetype is asked, since it would answer
  // with a pointer for opaque and built-in codes and let them pass as values.
  if (f.code == EXTERN_FLOAT128 || f.code == EXTERN_FLOAT128_COMPLEX || f.code == EXTERN_OPAQUE ||
      f.code == EXTERN_BUILTIN || f.code == EXTERN_BUILTIN_IDS) {
    zlk_runerror(499, getExternFuncArgType_string(f.code));
    return nullptr;
  }
  ffi_type* t = zlk_externfunc_valuetype(f);
  // The order of the tests matters: a structure record without a type or without fields has
  // already given a null t, so f.type can be followed in the last one.
  if (!t || t == &ffi_type_void || (f.code == EXTERN_STRUCT && !f.type->getStruct_type()->isvalid())) {
    zlk_runerror(514, shown(name), f.name.c_str());
    return nullptr;
  }
  return t;
}

}  // namespace

// Flattens the fields into a list of libffi elements, one per array element, lets libffi place
// them, and takes each field's offset from its first element. For { char c; int a[3]; double d; }
// the list has five elements, first is 0, 1, 4, the offsets are 0, 4, 8, 12, 16, so the fields lie
// at 0, 4 and 16, the size is 24 and there are 3 flags.
bool t_extern_struct_type::layout(const char* name) {
  m_defined = !m_fields.empty();
  // A structure without fields is valid but not defined: it can be named, yet it has no size and
  // no descriptor to offer.
  if (!m_defined) return true;
  std::vector<size_t> first(m_fields.size());
  for (size_t k = 0; k < m_fields.size(); ++k) {
    t_externfunc_argtype& f = m_fields[k];
    if (f.depth > EXTERN_MAXDEPTH) {
      zlk_runerror(961, EXTERN_MAXDEPTH);
      return false;
    }
    // an inline array of arraylevels levels, of pointers when more levels remain
    const bool array = f.isref() && f.arraylevels > 0;
    // Depth 2 with one array level is an array of pointers; depth 1 with one array level is an
    // array of values.
    const bool pointer = f.isref() && f.depth > f.arraylevels;
    uint64_t n = 1;
    if (array) {
      // The limit applies to the elements gathered so far plus this array, not to the array alone.
      // It bounds the insertion below, which stores one entry per array element.
      n = f.arrayelements;
      if (n == 0 || n > uint64_t(EXTERN_MAXCOUNT) ||
          m_elements.size() + n > uint64_t(EXTERN_MAXCOUNT)) {
        zlk_runerror(514, shown(name), f.name.c_str());
        return false;
      }
    }
    ffi_type* t = elementtype(name, f, pointer);
    if (!t) return false;
    // Must be taken before the insertion, as it is the index of the field's first element.
    first[k] = m_elements.size();
    m_elements.insert(m_elements.end(), n, t);
    // A structure held by value brings all the flags of its own table; any other field, including
    // a pointer or a whole array, has one. getFlagindex and flagcount count by the same rule and
    // must change together with this line.
    m_flags += f.code == EXTERN_STRUCT && !f.isref() ? f.type->getStruct_type()->getFlagstbl_size() : 1;
    f.size = (t->type == FFI_TYPE_POINTER ? 8 : t->size) * n;
  }
  // libffi reads the element list up to a null entry. This must be the last change to m_elements:
  // m_ffi.elements points into its buffer, which a later growth could move.
  m_elements.push_back(nullptr);
  // Size and alignment start at zero and are filled in by libffi from the elements when the
  // offsets are computed.
  m_ffi.size = 0;
  m_ffi.alignment = 0;
  m_ffi.type = FFI_TYPE_STRUCT;
  m_ffi.elements = m_elements.data();
  // One offset per element, without the closing null.
  std::vector<size_t> offsets(m_elements.size() - 1);
  if (ffi_get_struct_offsets(FFI_DEFAULT_ABI, &m_ffi, offsets.data()) != FFI_OK) {
    zlk_runerror(514, shown(name), "");
    return false;
  }
  // In a structure, gap holds the byte offset of the field from the start of that structure, not
  // the padding before it.
  for (size_t k = 0; k < m_fields.size(); ++k) m_fields[k].gap = offsets[first[k]];
  m_size = m_ffi.size;
  return true;
}

// A field that is a structure by value answers with the first field of that structure and the sum
// of both offsets. That first field exists, because layout refuses a nested structure without
// fields. An unknown name gives an empty result and raises no error.
t_extern_field t_extern_struct_type::searchField(const char* name) const {
  for (const t_externfunc_argtype& f : m_fields) {
    if (f.name != name) continue;
    if (f.code == EXTERN_STRUCT && !f.isref()) {
      const t_extern_struct_type* s = f.type->getStruct_type();
      t_extern_field r{&s->m_fields.front(), f.gap + s->m_fields.front().gap};
      return r;
    }
    return {&f, f.gap};
  }
  return {};
}

// Follows a null-terminated list of names through structures held by value, adding the offsets: a
// structure at 8 with the wanted field at 4 gives 12. Unlike the search by a single name, a path
// ending on a nested structure returns that structure's own field. An empty path gives an empty
// result.
t_extern_field t_extern_struct_type::searchField(const char* const* path) const {
  const t_extern_struct_type* s = this;
  t_extern_field r;
  uint64_t base = 0;
  for (; *path; ++path) {
    // The previous name was not a structure held by value, so there is nothing to look the next
    // name up in.
    if (!s) return {};
    const t_externfunc_argtype* found = nullptr;
    for (const t_externfunc_argtype& f : s->m_fields)
      if (f.name == *path) {
        found = &f;
        break;
      }
    if (!found) return {};
    r = {found, base + found->gap};
    // The field's own gap counts from its direct structure only; base carries the sum of the
    // structures around it.
    base += found->gap;
    s = found->code == EXTERN_STRUCT && !found->isref() ? found->type->getStruct_type() : nullptr;
  }
  return r;
}

// Adds up the flags of all fields that come before the path. In { int a; struct { int x, y; } p;
// int b; } the path p, y gives 1 + 1 = 2 and b gives 1 + 2 = 3. The path p alone gives 1, the flag
// of its first member.
int t_extern_struct_type::getFlagindex(const char* const* path) const {
  const t_extern_struct_type* s = this;
  int index = 0;
  for (; *path; ++path) {
    // Names after a plain field are not looked at and the index of that field stands, whereas
    // searchField gives an empty result for the same path.
    if (!s) break;
    const t_externfunc_argtype* found = nullptr;
    for (const t_externfunc_argtype& f : s->m_fields) {
      if (f.name == *path) {
        found = &f;
        break;
      }
      index += f.code == EXTERN_STRUCT && !f.isref() ? f.type->getStruct_type()->getFlagstbl_size() : 1;
    }
    if (!found) {
      zlk_runerror(513, *path);
      return -1;
    }
    s = found->code == EXTERN_STRUCT && !found->isref() ? found->type->getStruct_type() : nullptr;
  }
  return index;
}

// For a path that ends on a nested structure, the flag of its first member decides. An unknown
// name raises its error in getFlagindex and counts as not set.
bool t_extern_struct_type::isInitfield(const bool* flags, const char* const* path) const {
  const int index = getFlagindex(path);
  return index >= 0 && flags[index];
}

namespace {
// Copies the bytes instead of casting the address, so neither alignment nor aliasing rules matter.
// T must have the size of the field's C type, and field.gap must count from value.
template <class T>
T readfield(const void* value, const t_externfunc_argtype& field) {
  T v;
  memcpy(&v, static_cast<const char*>(value) + field.gap, sizeof v);
  return v;
}
template <class T>
void writefield(void* object, const t_externfunc_argtype& field, T v) {
  memcpy(static_cast<char*>(object) + field.gap, &v, sizeof v);
}
}  // namespace

// Turns the bytes of a number field into an interpreter value. Unsigned 32-bit values go to the
// long form, so that 4294967295 stays positive. When the result is false (references, long double,
// complex, structures), tag and data are left as they were.
bool t_extern_struct_type::getFrom_mem(absrun_enum& tag, absrun_data& data, const void* value,
                                       const t_externfunc_argtype& field) const {
  if (field.isref()) return false;
  switch (field.code) {
    case EXTERN_CHAR: data.i = readfield<int8_t>(value, field); tag = kr_entier; return true;
    case EXTERN_UCHAR: data.i = readfield<uint8_t>(value, field); tag = kr_entier; return true;
    case EXTERN_SHORT:
    case EXTERN_INT16: data.i = readfield<int16_t>(value, field); tag = kr_entier; return true;
    case EXTERN_USHORT:
    case EXTERN_UINT16: data.i = readfield<uint16_t>(value, field); tag = kr_entier; return true;
    case EXTERN_INT: data.i = readfield<int32_t>(value, field); tag = kr_entier; return true;
    case EXTERN_INT32: data.l = readfield<int32_t>(value, field); tag = kr_entierlong; return true;
    case EXTERN_UINT:
    case EXTERN_UINT32: data.l = readfield<uint32_t>(value, field); tag = kr_entierlong; return true;
    case EXTERN_LONG:
    case EXTERN_INT64: data.l = readfield<int64_t>(value, field); tag = kr_entierlong; return true;
    case EXTERN_ULONG:
    case EXTERN_UINT64:
    // The upper half of the unsigned range does not fit a signed 64-bit integer, so here the
    // helper chooses the tag along with the data.
    case EXTERN_SIZE_T: zlk_externfunc_uint64tozelk(readfield<uint64_t>(value, field), tag, data); return true;
    case EXTERN_DOUBLE: data.d = readfield<double>(value, field); tag = kr_double; return true;
    case EXTERN_FLOAT: data.d = readfield<float>(value, field); tag = kr_double; return true;
    default: return false;
  }
}

// The bounds are 128 bits wide so that one type holds both -2^63 and 2^64 - 1. A signed 8-bit code
// gives -128 to 127, an unsigned 16-bit one 0 to 65535. For a code that is no integer, lo and hi
// are left unset and must not be read.
bool zlk_extern_integer_range(int32_t code, __int128& lo, __int128& hi) {
  const auto sized = [&](int bits, bool sign) {
    lo = sign ? -((__int128)1 << (bits - 1)) : 0;
    hi = sign ? ((__int128)1 << (bits - 1)) - 1 : ((__int128)1 << bits) - 1;
    return true;
  };
  switch (code) {
    case EXTERN_CHAR: return sized(8, true);
    case EXTERN_UCHAR: return sized(8, false);
    case EXTERN_SHORT:
    case EXTERN_INT16: return sized(16, true);
    case EXTERN_USHORT:
    case EXTERN_UINT16: return sized(16, false);
    case EXTERN_INT:
    case EXTERN_INT32: return sized(32, true);
    case EXTERN_UINT:
    case EXTERN_UINT32: return sized(32, false);
    case EXTERN_LONG:
    case EXTERN_INT64: return sized(64, true);
    case EXTERN_ULONG:
    case EXTERN_UINT64:
    case EXTERN_SIZE_T: return sized(64, false);
    default: return false;
  }
}

std::string zlk_extern_int128_text(__int128 v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  // The sign is removed in unsigned arithmetic because the lowest 128-bit value has no positive
  // counterpart.
  unsigned __int128 u = negative ? (unsigned __int128)0 - (unsigned __int128)v : (unsigned __int128)v;
  std::string r;
  // The remainders come lowest digit first, so each goes to the front: 128 yields 8, then 2, then
  // 1.
  for (; u; u /= 10) r.insert(r.begin(), char('0' + int(u % 10)));
  return negative ? "-" + r : r;
}

namespace {
bool within(__int128 v, int32_t code) {
  __int128 lo, hi;
  // The bounds are compared only after the range function has set them; a code that is no integer
  // holds no value at all.
  return zlk_extern_integer_range(code, lo, hi) && v >= lo && v <= hi;
}
// Tries signed 64 bits first, then unsigned for positive numbers. 2^63 fails the first test,
// passes the second, and is then accepted for EXTERN_UINT64 but not for EXTERN_INT64; 2^64 fails
// both.
bool mpz_within(const __mpz_struct* z, int32_t code) {
  if (mpz_fits_slong_p(z)) return within(mpz_get_si(z), code);
  return mpz_sgn(z) > 0 && mpz_fits_ulong_p(z) && within((__int128)mpz_get_ui(z), code);
}
}  // namespace

bool zlk_extern_integer_holds(int64_t v, int32_t code) { return within(v, code); }

// The range test is a negated conjunction so that a NaN, for which every comparison is false, is
// refused too. For EXTERN_CHAR, 3.0 holds, 3.5 fails as not whole and 300.0 fails by range.
bool zlk_extern_integer_holds(double d, int32_t code) {
  // past 2^64 in magnitude no code holds it; below, the cast is exact
  if (!(d > -18446744073709551616.0 && d < 18446744073709551616.0) || d != __builtin_trunc(d)) return false;
  return within((__int128)d, code);
}

// Big integers and rationals are judged exactly, without passing through a double; a rational
// counts as an integer only with denominator 1. A number that is not real holds in no code.
bool zlk_extern_integer_holds(const coef& c, int32_t code) {
  if (c.flag == BH_ZERO) return within(0, code);
  if (c.flag == BH_INTMP) return mpz_within(intmpof(c), code);
  if (c.flag == BH_RATMP) {
    const __mpq_struct* q = ratmpof(c);
    return mpz_cmp_ui(mpq_denref(q), 1) == 0 && mpz_within(mpq_numref(q), code);
  }
  if (!coef_rec(c).isreal(&c)) return false;
  if (iscoefentier(nullptr, &c)) return within(coef2entier(&c), code);
  // a float beyond the 64-bit integers, or no integer: judged by its double,
  // which for a number of more digits than a double is only whole from 2^63 on
  const double d = coef2dbl(c);
  // A number such as 2.5 that is no integer stops at the magnitude test, while 1e19 goes on and is
  // accepted for an unsigned 64-bit code.
  return (d >= 9223372036854775808.0 || d < -9223372036854775808.0) && zlk_extern_integer_holds(d, code);
}

namespace {
// Whether the number fits the field exactly; otherwise error 962, naming the
// field and its range.
bool field_takes(const t_idcommon* value, const t_externfunc_argtype& field) {
  __int128 lo, hi;
  // A code without an integer range, such as EXTERN_DOUBLE, is not checked here; the switch in
  // setTo_mem decides whether it can be stored.
  if (!zlk_extern_integer_range(field.code, lo, hi)) return true;
  // A constant is judged by its exact coefficient, since a double would round an integer such as
  // 2^53 + 1. Any other object is judged by its double value.
  const t_constante* number = dynamic_cast<const t_constante*>(value);
  const bool fits = number ? zlk_extern_integer_holds(*number->getpcoef(), field.code)
                           : zlk_extern_integer_holds(value->Vgetdbl(), field.code);
  if (!fits)
    zlk_runerror(962, field.name.c_str(), getExternFuncArgType_string(field.code), zlk_extern_int128_text(lo).c_str(),
                 zlk_extern_int128_text(hi).c_str());
  return fits;
}
}  // namespace

// Signed and unsigned codes of one width share a store, as only the bits count once field_takes
// has accepted the value: 200 for EXTERN_UCHAR is written as the byte of -56 and reads back as
// 200. A refusal by field_takes has raised its error; the other false results raise none here.
bool t_extern_struct_type::setTo_mem(void* object, const t_idcommon* value, const t_externfunc_argtype& field) const {
  if (field.isref() || !value) return false;
  if (!field_takes(value, field)) return false;
  switch (field.code) {
    case EXTERN_INT:
    case EXTERN_INT32:
    case EXTERN_UINT:
    case EXTERN_UINT32: writefield<int32_t>(object, field, int32_t(value->Vgetinteger())); return true;
    case EXTERN_INT16:
    case EXTERN_UINT16:
    case EXTERN_SHORT:
    case EXTERN_USHORT: writefield<int16_t>(object, field, int16_t(value->Vgetinteger())); return true;
    case EXTERN_CHAR:
    case EXTERN_UCHAR: writefield<int8_t>(object, field, int8_t(value->Vgetinteger())); return true;
    case EXTERN_ULONG:
    case EXTERN_UINT64:
    case EXTERN_SIZE_T: {
      // The helper takes its input as an interpreter value, so the object is wrapped in one; the
      // cast is needed because absrun_data holds a non-const pointer.
      absrun_data data{};
      data.obj = const_cast<t_idcommon*>(value);
      uint64_t bits;
      if (zlk_externfunc_bigunsigned(kr_nd_opaque, data, bits)) {
        writefield<uint64_t>(object, field, bits);
        return true;
      }
      // Reached when the helper gives no unsigned bits; the signed conversion then supplies the
      // value.
      writefield<int64_t>(object, field, int64_t(value->Vgetlonginteger()));
      return true;
    }
    case EXTERN_LONG:
    case EXTERN_INT64: writefield<int64_t>(object, field, int64_t(value->Vgetlonginteger())); return true;
    case EXTERN_DOUBLE: writefield<double>(object, field, value->Vgetdbl()); return true;
    case EXTERN_FLOAT: writefield<float>(object, field, float(value->Vgetdbl())); return true;
    default: return false;
  }
}

void t_extern_struct_type::display_type(FILE* f, const char* name) const {
  if (name && *name)
    fprintf(f, zlk_getmsginfo(104), zlk_getmsginfo(100), name);
  else
    fprintf(f, zlk_getmsginfo(97), zlk_getmsginfo(100));
  for (const t_externfunc_argtype& field : m_fields) {
    const bool nested = field.code == EXTERN_STRUCT && field.type;
    std::string type = getExternFuncArgType_string(field.code);
    if (nested && field.type->isnamed()) type += std::string(" ") + field.type->getName();
    // The depth counts array levels too, so only the levels beyond them become stars: depth 2 with
    // one array level of 4 elements prints as *name[4]. An array of several levels shows one
    // bracket with its total number of elements.
    const int pointers = field.depth - field.arraylevels;
    std::string decl = std::string(size_t(pointers > 0 ? pointers : 0), '*') + field.name;
    std::string dims;
    if (field.arraylevels > 0) dims = "[" + std::to_string(field.arrayelements) + "]";
    fprintf(f, zlk_getmsginfo(103), type.c_str(), "", decl.c_str(), dims.c_str());
  }
  fputs(zlk_getmsginfo(94), f);
}

// Reads at value + field.gap, so a caller showing a member of a nested structure must pass a
// record whose gap counts from value. False means that nothing was printed, and the callers then
// print message 95 instead.
bool t_extern_struct_type::display_valfield(FILE* f, const void* value, const t_externfunc_argtype& field) const {
  if (field.isref()) return false;
  switch (field.code) {
    case EXTERN_USHORT:
    case EXTERN_UINT16: fprintf(f, " %u ", unsigned(readfield<uint16_t>(value, field))); return true;
    case EXTERN_UINT:
    case EXTERN_UINT32: fprintf(f, " %u ", readfield<uint32_t>(value, field)); return true;
    case EXTERN_INT64:
    case EXTERN_LONG: fprintf(f, " %lld ", static_cast<long long>(readfield<int64_t>(value, field))); return true;
    case EXTERN_UINT64:
    case EXTERN_ULONG:
    case EXTERN_SIZE_T:
      fprintf(f, " %llu ", static_cast<unsigned long long>(readfield<uint64_t>(value, field)));
      return true;
    case EXTERN_DOUBLE: fprintf(f, " %23.16E ", readfield<double>(value, field)); return true;
    case EXTERN_FLOAT: fprintf(f, " %23.16E ", double(readfield<float>(value, field))); return true;
    case EXTERN_LONGDOUBLE: fprintf(f, " %23.16LE ", readfield<long double>(value, field)); return true;
    case EXTERN_CHAR: {
      const int c = readfield<int8_t>(value, field);
      fprintf(f, isprint(c) ? " '%c' " : " %d ", c);
      return true;
    }
    // A printable character is shown in quotes, any other as its number: 65 gives 'A' and 10 gives
    // 10.
    case EXTERN_UCHAR: {
      const int c = readfield<uint8_t>(value, field);
      fprintf(f, isprint(c) ? " '%c' " : " %d ", c);
      return true;
    }
    case EXTERN_INT:
    case EXTERN_INT32: fprintf(f, " %d ", readfield<int32_t>(value, field)); return true;
    case EXTERN_INT16:
    case EXTERN_SHORT: fprintf(f, " %d ", int(readfield<int16_t>(value, field))); return true;
    default: return false;
  }
}

namespace {
// Only a structure held by value counts as nested. A pointer to a structure or an array of
// structures is a plain field with one flag.
bool nestedfield(const t_externfunc_argtype& field) { return field.code == EXTERN_STRUCT && !field.isref(); }
int flagcount(const t_externfunc_argtype& field) {
  return nestedfield(field) ? field.type->getStruct_type()->getFlagstbl_size() : 1;
}
const char* nestedname(const t_externfunc_argtype& field) { return field.type ? field.type->getName() : ""; }
}  // namespace

// Walks the fields with k as the index of the current field's first flag, so flags needs
// getFlagstbl_size entries in the order of getFlagindex. A nested structure is shown by its type
// and name only, and a field whose flag is off is not read from value.
void t_extern_struct_type::display(FILE* f, const char* name, const void* value, const bool* flags) const {
  fprintf(f, zlk_getmsginfo(104), zlk_getmsginfo(100), name ? name : "");
  int k = 0;
  for (const t_externfunc_argtype& field : m_fields) {
    const char* code = getExternFuncArgType_string(field.code);
    if (nestedfield(field)) {
      fprintf(f, zlk_getmsginfo(103), code, (std::string(" ") + nestedname(field)).c_str(), field.name.c_str(), "");
    } else if (flags[k]) {
      fprintf(f, zlk_getmsginfo(101), code, field.name.c_str());
      if (display_valfield(f, value, field))
        fputs("\n", f);
      else
        fputs(zlk_getmsginfo(95), f);
    } else {
      fprintf(f, zlk_getmsginfo(103), code, "", field.name.c_str(), (std::string(" = ") + zlk_getmsginfo(96)).c_str());
    }
    // A nested structure moves k past all its flags: with an int, a structure of two ints and
    // another int, k takes the values 0, 1 and 3.
    k += flagcount(field);
  }
  fputs(zlk_getmsginfo(94), f);
}

void t_extern_struct_type::display_field(FILE* f, const char* label, const void* value, const bool* flags,
                                         const char* const* path) const {
  // getFlagindex goes first because it raises the error for an unknown name, which searchField
  // does not. The path is searched only once the index is known.
  const int index = getFlagindex(path);
  const t_extern_field found = index >= 0 ? searchField(path) : t_extern_field{};
  if (!found.field) return;
  const t_externfunc_argtype& field = *found.field;
  const char* code = getExternFuncArgType_string(field.code);
  if (nestedfield(field)) {
    fprintf(f, zlk_getmsginfo(181), label, code);
  } else if (flags[index]) {
    // display_valfield reads at the record's gap, which for a nested member counts from the inner
    // structure. The copy carries the offset from value instead, and the definition itself stays
    // unchanged.
    t_externfunc_argtype at = field;
    at.gap = found.offset;
    fprintf(f, zlk_getmsginfo(183), label, code);
    if (display_valfield(f, value, at))
      fputs("\n", f);
    else
      fputs(zlk_getmsginfo(95), f);
  } else {
    fprintf(f, zlk_getmsginfo(182), label, code, zlk_getmsginfo(96));
  }
}

// Each row must contain three column separators to match the four columns opened here. The nested,
// set and unset branches each write exactly three, so a change to one branch has to keep that
// count.
void t_extern_struct_type::display_tex(FILE* f, const char* name, const void* value, const bool* flags) const {
  fprintf(f, "%s ", zlk_getmsginfo(100));
  render_tex_unsafe(f, name ? name : "");
  fputs(" \\{ \\newline", f);
  render_tex_tabular_begin(f, 4);
  int k = 0;
  for (const t_externfunc_argtype& field : m_fields) {
    const char* code = getExternFuncArgType_string(field.code);
    if (nestedfield(field)) {
      fprintf(f, "%s  %s & %s & & ", code, nestedname(field), field.name.c_str());
    } else {
      fprintf(f, "%s &", code);
      render_tex_unsafe(f, field.name.c_str());
      fputs(" & ", f);
      if (flags[k]) {
        fputs("= &", f);
        if (!display_valfield(f, value, field)) fputs(zlk_getmsginfo(95), f);
      } else {
        fprintf(f, " & %s", zlk_getmsginfo(96));
      }
    }
    fputs("\\\\\n", f);
    k += flagcount(field);
  }
  render_tex_tabular_end(f);
  fputs("\\};\n\n", f);
}

void t_extern_struct_type::display_ml(FILE* f, const char* name, const void* value, const bool* flags) const {
  fprintf(f, "%s ", zlk_getmsginfo(100));
  render_ml_unsafe(f, name ? name : "");
  fputs("<br/><math><mrow><mo>{</mo><mtable>", f);
  int k = 0;
  for (const t_externfunc_argtype& field : m_fields) {
    const char* code = getExternFuncArgType_string(field.code);
    fputs("<mtr>\n", f);
    if (nestedfield(field)) {
      fprintf(f, "<mtd><mtext>%s %s</mtext></mtd><mtd><mtext>%s</mtext></mtd><mtd></mtd><mtd></mtd>", code,
              nestedname(field), field.name.c_str());
    } else {
      fprintf(f, "<mtd><mtext>%s</mtext></mtd><mtd><mtext>", code);
      render_ml_unsafe(f, field.name.c_str());
      fputs("</mtext></mtd>", f);
      if (flags[k]) {
        fputs("<mtd><mtext>=</mtext></mtd><mtd><mtext>", f);
        if (!display_valfield(f, value, field)) fputs(zlk_getmsginfo(95), f);
        fputs("</mtext></mtd>", f);
      } else {
        fprintf(f, "<mtd><mtext>%s</mtext></mtd>", zlk_getmsginfo(96));
      }
    }
    fputs("</mtr>\n", f);
    // Moves by the same count as in display, so that flags[k] belongs to the field of the next
    // row.
    k += flagcount(field);
  }
  fputs("</mtable></mrow></math>", f);
}

// ---- types ----

t_extern_type::t_extern_type(const char* name, e_extern_type_indic kind) : m_name(name ? name : ""), m_kind(kind) {}

// The kind is a structure even when the field list is empty or the layout failed, so users must
// still ask the definition whether it is defined and valid.
t_extern_type::t_extern_type(const char* name, externfunc_list_argtype fields)
    : m_name(name ? name : ""), m_kind(eEXTERN_TYPE_STRUCT),
      m_struct(std::make_unique<t_extern_struct_type>(name, std::move(fields))) {}

t_extern_type::t_extern_type(t_idclass_type* cls)
    : m_name(cls->getName()), m_kind(eEXTERN_TYPE_IDCLASS), m_class(cls) {}

t_extern_type::~t_extern_type() = default;

void t_extern_type::Vdisplay_std(FILE* f) const {
  if (m_class) m_class->Vdisplay_std(f);
}

// Gives null for built-in types and script structure classes, which have no kind text; a caller
// has to test for it before printing.
const char* t_extern_type::getType_indic_chaine() const {
  if (m_kind == eEXTERN_TYPE_OPAQUE) return zlk_getmsginfo(85);
  if (m_kind == eEXTERN_TYPE_STRUCT) return zlk_getmsginfo(86);
  return nullptr;
}

// The caller owns the result. A structure is built anew from its field list, so its layout is
// computed again and the copy has its own descriptor, while the types its fields name are shared
// with the original.
t_extern_type* t_extern_type::copy() const {
  if (m_struct) return new t_extern_type(getName(), m_struct->getFields());
  // a structure class belongs to the registry: a copy names it as an opaque type
  return new t_extern_type(getName(), m_kind == eEXTERN_TYPE_IDCLASS ? eEXTERN_TYPE_OPAQUE : m_kind);
}

void t_extern_type::display(FILE* f) const {
  switch (m_kind) {
    case eEXTERN_TYPE_STRUCT: m_struct->display_type(f, getName()); break;
    case eEXTERN_TYPE_IDCLASS: Vdisplay_std(f); break;
    case eEXTERN_TYPE_OPAQUE: fprintf(f, zlk_getmsginfo(84), getName(), zlk_getmsginfo(85)); break;
    default: break;
  }
}

// ---- the registry ----

namespace {

// The tree holds plain pointers that the registry owns until it moves them to kept. The built-in
// types live outside the tree, so a search by name does not see them; zlk_extern_type_find_builtin
// does.
struct t_registry {
  t_genarbre<t_extern_type*>* tree = nullptr;
  // the types the registry gave up, newest last; kept for those who still name them
  std::vector<std::unique_ptr<t_extern_type>> kept;
  std::unique_ptr<t_extern_type> idcommon, cctx, idelt;
};
// A static local is built at its first use, so the registry works whatever the order in which
// static objects of other files are set up.
t_registry& reg() {
  static t_registry r;
  return r;
}

// Takes ownership. A type must be passed once only and must have left the tree or its built-in
// slot, or it would have two owners.
void keep(t_extern_type* t) { reg().kept.emplace_back(t); }

void makebuiltins() {
  t_registry& r = reg();
  // The old built-in types are released into kept first; assigning over them would delete objects
  // that descriptors may still name.
  if (r.idcommon) keep(r.idcommon.release());
  if (r.cctx) keep(r.cctx.release());
  if (r.idelt) keep(r.idelt.release());
  r.idcommon = std::make_unique<t_extern_type>("t_idcommon", eEXTERN_TYPE_BUILTIN);
  r.cctx = std::make_unique<t_extern_type>("t_cctx", eEXTERN_TYPE_BUILTIN);
  r.idelt = std::make_unique<t_extern_type>("t_id_elt", eEXTERN_TYPE_BUILTIN_IDS);
}

// True for a text without white space, braces, semicolons or commas, so foo is a bare name and
// foo; is not. An empty text also passes, which zlk_extern_type_declare handles itself.
bool isbarename(const char* text) {
  for (const char* p = text; *p; ++p)
    if (strchr(" \t\n\r\v\f{;,", *p)) return false;
  return true;
}

}  // namespace

void zlk_extern_type_init() {
  // Makes repeated calls harmless: the built-in types are created only when there are none yet.
  if (!reg().idcommon) makebuiltins();
}

void zlk_extern_type_reset() {
  t_registry& r = reg();
  while (r.tree) {
    t_genarbre<t_extern_type*>* n = r.tree;
    // The type is read from the node before the node leaves the tree. Each removal updates r.tree,
    // so the loop takes the current root until none is left.
    t_extern_type* t = n->getData();
    zlk_genarbre_movefromarbre(&r.tree, n);
    keep(t);
  }
  makebuiltins();
}

// Ownership passes to the registry, so the caller must not delete the type afterwards.
void zlk_extern_type_keep(t_extern_type* type) { keep(type); }

t_extern_type* zlk_extern_type_find(const char* name) {
  if (!name) return nullptr;
  t_genarbre<t_extern_type*>* n = zlk_genarbre_find(name, reg().tree);
  return n ? n->getData() : nullptr;
}

// A name that is already known returns its type whatever its kind: asking for an opaque foo when a
// structure foo exists gives the structure. The kind applies only to a new entry.
t_extern_type* zlk_extern_type_dec(const char* name, e_extern_type_indic kind) {
  if (t_extern_type* t = zlk_extern_type_find(name)) return t;
  auto* t = new t_extern_type(name, kind);
  zlk_genarbre_insert(t, &reg().tree);
  return t;
}

// Takes ownership of the type and makes it the only one of its name. The older type leaves the
// tree before the new one enters and stays alive in kept.
void zlk_extern_type_declarestruct(t_extern_type* type) {
  t_registry& r = reg();
  if (t_genarbre<t_extern_type*>* n = zlk_genarbre_find(type->getName(), r.tree)) {
    // Without this test, declaring the same object twice would put it both in kept and in the
    // tree.
    if (n->getData() == type) return;
    t_extern_type* old = n->getData();
    zlk_genarbre_movefromarbre(&r.tree, n);
    keep(old);
  }
  zlk_genarbre_insert(type, &r.tree);
}

// Returns a renamed copy that is not entered in the registry; the caller owns it and has to
// declare it or dispose of it.
t_extern_type* zlk_extern_type_createtypedef(const char* newname, const char* existing) {
  t_extern_type* t = zlk_extern_type_find(existing);
  if (!t) {
    zlk_runerror(569, existing);
    return nullptr;
  }
  t_extern_type* c = t->copy();
  c->setName(newname);
  return c;
}

t_idclass_type* zlk_extern_type_find_idclass(const char* name) {
  t_extern_type* t = zlk_extern_type_find(name);
  return t && t->getType_indic() == eEXTERN_TYPE_IDCLASS ? t->getIdclass() : nullptr;
}

namespace {
// The tree is searched by name, so a search by flag has to visit the nodes one after another until
// one matches.
t_idclass_type* find_flag(t_genarbre<t_extern_type*>* n, short flag) {
  if (!n) return nullptr;
  t_extern_type* t = n->getData();
  if (t->getType_indic() == eEXTERN_TYPE_IDCLASS && t->getIdclass()->getFlag() == flag) return t->getIdclass();
  if (t_idclass_type* c = find_flag(n->left, flag)) return c;
  return find_flag(n->right, flag);
}
}  // namespace

t_idclass_type* zlk_extern_type_find_idclass(short flag) {
  if (t_idclass_type* c = find_flag(reg().tree, flag)) return c;
  // a replaced class whose objects still live
  const auto& kept = reg().kept;
  // Goes from the newest to the oldest, so that among replaced classes with the same flag the
  // latest wins.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    if ((*it)->getType_indic() == eEXTERN_TYPE_IDCLASS && (*it)->getIdclass()->getFlag() == flag)
      return (*it)->getIdclass();
  return nullptr;
}

t_extern_type* zlk_extern_type_find_builtin(const char* name) {
  // Creates the built-in types if needed, so a lookup does not depend on zlk_extern_type_init
  // having run before.
  zlk_extern_type_init();
  t_registry& r = reg();
  if (strcmp(name, "t_idcommon") == 0) return r.idcommon.get();
  if (strcmp(name, "t_cctx") == 0) return r.cctx.get();
  if (strcmp(name, "t_id_elt") == 0) return r.idelt.get();
  return nullptr;
}

void zlk_extern_type_display(FILE* f) {
  auto show = [f](t_extern_type* t) { t->display(f); };
  zlk_genarbre_forall(reg().tree, show);
}

// Returns the whole file with a closing zero in a buffer that the caller must free. The length
// leaves out that zero and is 0 on failure; an empty file gives an empty text, not null.
char* zlk_extern_type_load_Cheader(const char* path, size_t& length) {
  length = 0;
  FILE* f = fopen(path, "rb");
  if (!f) {
    zlk_runerror(507, path);
    return nullptr;
  }
  // A failed seek or tell becomes -1, so one test below covers it together with a file that is too
  // long.
  const long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  if (size < 0 || size > EXTERN_MAXHEADER || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    zlk_runerror(508, path);
    return nullptr;
  }
  char* text = static_cast<char*>(zlk_malloc(size_t(size) + 1, "SYSCHECKMALLOCSIZE"));
  const size_t got = fread(text, 1, size_t(size), f);
  const bool failed = got != size_t(size) || ferror(f);
  // The file is closed whether or not the read succeeded, because fclose stands first in the
  // condition. A short read counts as a failure and frees the buffer.
  if (fclose(f) != 0 || failed) {
    free(text);
    zlk_runerror(508, path);
    return nullptr;
  }
  text[size] = '\0';
  length = size_t(size);
  return text;
}

// A bare name is looked up or declared as an opaque type; any other text goes to the declaration
// scanner. Null is then returned even if the scan succeeded, so a null result alone does not mean
// an error.
t_extern_type* zlk_extern_type_declare(const char* text) {
  if (isbarename(text)) {
    if (!*text) {
      zlk_runerror(609, text);
      return nullptr;
    }
    return zlk_extern_type_dec(text, eEXTERN_TYPE_OPAQUE);
  }
  zlk_externfunc_scan_typec(text);
  return nullptr;
}

// The interpreter declares and finds script structure classes through this,
// from start-up on.
namespace {
// The table is static because its address is handed to zlk_idclass_setregistry. The first entry
// wraps each class in a new type, so declaring a class again under the same name sends the
// previous wrapper to kept, where the search by flag still finds it.
const t_idclass_registry s_registry = {
    [](t_idclass_type* type) { zlk_extern_type_declarestruct(new t_extern_type(type)); },
    [](const char* name) { return zlk_extern_type_find_idclass(name); },
    [](short flag) { return zlk_extern_type_find_idclass(flag); },
};
}  // namespace

void extern_type_register() { zlk_idclass_setregistry(&s_registry); }
