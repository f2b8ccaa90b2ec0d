// Script values into C values and back: numbers by call type, strings and
// numerical vectors into C arrays, structure values by their bytes, opaque
// values and kernel objects by their pointers.
#include <cstdlib>
#include <cstring>
#include <vector>
#include <gmp.h>
#include <string>
#include "coef/coef_numtypes.h"
#include "coef/coefcree.h"
#include "extern/extern_ffitype.h"
#include "extern/extern_type.h"
#include "extern/extern_value.h"
#include "extern/externfunc_call.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_numbers.h"
#include "language/interp/tree_run_operands.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

// Moves call arguments and results between script values, held as a tag with its data, and raw C
// memory described by a libffi type or an element code. Outgoing scalars are range-checked,
// converted in place and written to dst, while arrays pass through a numerical vector, a string or
// a table of structures. Incoming data takes the reverse path, starting from a value reset by
// absrun_setend. Script errors travel through the global error flag, so conversions test it after
// each step that may raise one, before using the result. Call types without a rule raise an
// internal error instead.
bool pending() { return zlk_errorflag() != 0; }

// Copies the bytes of v, so dst needs neither a matching declared type nor alignment. T alone
// decides how many bytes are written, which is why callers spell it out, as in put<int8_t>.
template <class T>
void put(void* dst, T v) {
  memcpy(dst, &v, sizeof v);
}
// The counterpart of put: reads sizeof(T) bytes from src, which may be unaligned, so T must match
// the C type stored there.
template <class T>
T get(const void* src) {
  T v;
  memcpy(&v, src, sizeof v);
  return v;
}

bool isobject(absrun_enum tag) { return tag == kr_opaque || tag == kr_nd_opaque; }

// The coefficient of a number value, or null.
const coef* numbercoef(absrun_enum tag, const absrun_data& value) {
  // The result points into value itself, so it is valid only while value is unchanged; a
  // conversion that rewrites value ends its use.
  if (tag == kr_coef || tag == kr_nd_coef) return &value.c;
  if (isobject(tag) && value.obj && value.obj->getFlag() == IDF_CONSTANTE)
    return static_cast<const t_constante*>(value.obj)->getpcoef();
  return nullptr;
}

// The value of a structure parameter: a structure value of the declared type.
const t_extern_idstruct* structvalue(t_cctx* cctx, absrun_enum& tag, absrun_data& value, const t_tree_loc& loc,
                                     const t_extern_type* xtype) {
  // Tag and value are converted in place, so the caller sees the object form afterwards. The
  // returned pointer refers to that object and does not outlive it.
  if (!isobject(tag)) tree_coef2opaque_run(cctx, &tag, &value);
  if (pending()) return nullptr;
  const t_idcommon* o = isobject(tag) ? value.obj : nullptr;
  const t_extern_idstruct* s = t_extern_idstruct::issametype(o) ? t_extern_idstruct::cast_const(o) : nullptr;
  // The type name and the byte size must both agree. The size test matters because the caller
  // copies the declared type's size out of this value, and a shorter one would be read past its
  // end.
  if (!s || !s->getType() || !s->getValue() || strcmp(s->getType()->getName(), xtype->getName()) != 0 ||
      s->getSize() != xtype->getStruct_type()->getSize()) {
    zlk_runlocerror(cctx, loc, 509);
    return nullptr;
  }
  return s;
}

// A structure type, or the internal error of a call type without a rule.
const t_extern_struct_type* structtype(const t_extern_type* xtype, const char* who) {
  // The null test comes first because the next line dereferences xtype; who names the calling
  // conversion in the internal error.
  if (!xtype) zlk_iceerror(1022, who);
  if (xtype->getType_indic() != eEXTERN_TYPE_STRUCT || !xtype->getStruct_type()) zlk_iceerror(1103, who);
  return xtype->getStruct_type();
}

// An opaque or kernel pointer parameter.
bool pointer2ffi(t_cctx* cctx, void* dst, absrun_enum& tag, absrun_data& value, const t_tree_loc& loc,
                 const t_extern_type* xtype) {
  // Works in two stages: a value that is not yet an object is converted according to the declared
  // kind, then the resulting tag decides which pointer goes to dst. False means that an error was
  // raised and dst was not written.
  const e_extern_type_indic kind = xtype->getType_indic();
  if (!isobject(tag)) {
    // These three tags refer to a table element rather than carrying a value. For BUILTIN_IDS such
    // a reference stays unevaluated, since the element's own pointer is what the call receives.
    const bool reference = tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd || tag == kr_id_elt_tab_nom;
    if (kind == eEXTERN_TYPE_BUILTIN)
      tree_operande2opaque_run(cctx, &tag, &value);
    else if (reference && kind != eEXTERN_TYPE_BUILTIN_IDS)
      tree_symboleval_run(cctx, &tag, &value);
    else if (!reference)
      tree_coef2opaque_run(cctx, &tag, &value);
    if (pending()) return false;
  }
  if (!isobject(tag)) {
    // Computed again because the conversions above received the tag by address and may have
    // changed it.
    const bool reference = tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd || tag == kr_id_elt_tab_nom;
    if (kind != eEXTERN_TYPE_BUILTIN_IDS || !reference) {
      zlk_runlocerror(cctx, loc, 494);
      return false;
    }
    // Reached only by an unevaluated reference given to a BUILTIN_IDS parameter: the address of
    // the element is passed, so the C side works on the script's own element.
    put<void*>(dst, value.elt);
    return true;
  }
  switch (kind) {
    case eEXTERN_TYPE_OPAQUE: {
      const t_idcommon* o = value.obj;
      // The dynamic type name must equal the declared one, so two opaque types are not
      // interchangeable even though both hold a bare pointer.
      if (!t_idopac::issametype(o) || strcmp(o->Vgettypename(), xtype->getName()) != 0) {
        zlk_runlocerror(cctx, loc, 500);
        return false;
      }
      // Passes the pointer stored inside the opaque object, whereas the t_idcommon case below
      // passes the address of the script object itself.
      put<void*>(dst, t_idopac::cast_const(o)->getValue());
      return true;
    }
    case eEXTERN_TYPE_BUILTIN:
      if (strcmp(xtype->getName(), "t_idcommon") != 0) {
        zlk_runlocerror(cctx, loc, 500);
        return false;
      }
      put<void*>(dst, value.obj);
      return true;
    // Any object given where an element reference is expected arrives in C as a null pointer,
    // without an error.
    case eEXTERN_TYPE_BUILTIN_IDS: put<void*>(dst, nullptr); return true;
    default: zlk_iceerror(1103, "zlk_externfunc_zelk2ffi", int(kind));
  }
}

// A numerical vector of the current mode's kind, real or complex, of n elements.
t_vecnum* newvector(t_cctx* cctx, bool complex, uint64_t n) {
  // The count is tested before anything is allocated; a refused count gives null, which callers
  // must check.
  if (!zlk_vecnum_countok(n)) return nullptr;
  // The numeric mode in force in the context chooses the vector class through the vtable index, so
  // the same C data can produce different vector kinds in different modes.
  const short kind = complex ? modenum_gettabnumcompl(cctx) : modenum_gettabnumreel(cctx);
  return g_zlk_vecnum_vtable[kind].new_vecnum(nullptr, n);
}

bool iscomplexcode(int32_t code) { return code == EXTERN_DOUBLE_COMPLEX || code == EXTERN_FLOAT128_COMPLEX; }

// Elements of the vector into C elements of the code at dst.
void vector2c(const t_vecnum* v, int32_t code, void* dst, uint64_t n) {
  // Codes sharing a case share one element width and signedness; long and size_t are handled as
  // 64-bit. The caller must ensure that dst has room for n elements, and twice as many __float128
  // for the binary128 complex code.
  switch (code) {
    case EXTERN_INT:
    case EXTERN_INT32: v->Vcopyto_sint(static_cast<int*>(dst), n); break;
    case EXTERN_UINT:
    case EXTERN_UINT32: v->Vcopyto_uint(static_cast<unsigned*>(dst), n); break;
    case EXTERN_INT16:
    case EXTERN_SHORT: v->Vcopyto_sint16(static_cast<short*>(dst), n); break;
    case EXTERN_UINT16:
    case EXTERN_USHORT: v->Vcopyto_uint16(static_cast<unsigned short*>(dst), n); break;
    case EXTERN_INT64:
    case EXTERN_LONG: v->Vcopyto_sint64(static_cast<long long*>(dst), n); break;
    case EXTERN_UINT64:
    case EXTERN_ULONG:
    case EXTERN_SIZE_T: v->Vcopyto_uint64(static_cast<unsigned long long*>(dst), n); break;
    case EXTERN_DOUBLE: v->Vcopyto_double(static_cast<double*>(dst), n); break;
    case EXTERN_FLOAT: v->Vcopyto_float(static_cast<float*>(dst), n); break;
    case EXTERN_LONGDOUBLE: v->Vcopyto_longdouble(static_cast<long double*>(dst), n); break;
    case EXTERN_FLOAT128: {
      // each double is exactly a binary128
      auto* q = static_cast<__float128*>(dst);
      // The copy goes through a temporary array of doubles, so the result carries double precision
      // only. An empty vector still requests one element, which avoids a zero-byte allocation.
      double* d = static_cast<double*>(zlk_malloc(size_t(n ? n : 1) * sizeof(double)));
      v->Vcopyto_double(d, n);
      for (uint64_t k = 0; k < n; ++k) q[k] = d[k];
      free(d);
      break;
    }
    case EXTERN_DOUBLE_COMPLEX: v->Vcopyto_doubleComplex(static_cast<complexe*>(dst), n); break;
    case EXTERN_FLOAT128_COMPLEX: {
      auto* q = static_cast<__float128*>(dst);
      complexe* z = static_cast<complexe*>(zlk_malloc(size_t(n ? n : 1) * sizeof(complexe)));
      v->Vcopyto_doubleComplex(z, n);
      for (uint64_t k = 0; k < n; ++k) {
        // Real and imaginary parts are interleaved: element 1 fills q[2] and q[3], so dst takes 2
        // * n binary128 values.
        q[2 * k] = z[k].re;
        q[2 * k + 1] = z[k].im;
      }
      free(z);
      break;
    }
    default: zlk_iceerror(1022, "zlk_externfunc_zelk2ffi_array", int(code));
  }
}

// C elements of the code at src into the vector's n elements.
void c2vector(t_vecnum* v, int32_t code, const void* src, uint64_t n) {
  // Mirrors vector2c case by case, so a code added to one needs its match in the other. The vector
  // must already hold n elements, and src must supply them.
  switch (code) {
    case EXTERN_INT:
    case EXTERN_INT32: v->Vcopyfrom_sint(static_cast<const int*>(src), n); break;
    case EXTERN_UINT:
    case EXTERN_UINT32: v->Vcopyfrom_uint(static_cast<const unsigned*>(src), n); break;
    case EXTERN_INT16:
    case EXTERN_SHORT: v->Vcopyfrom_sint16(static_cast<const short*>(src), n); break;
    case EXTERN_UINT16:
    case EXTERN_USHORT: v->Vcopyfrom_uint16(static_cast<const unsigned short*>(src), n); break;
    case EXTERN_INT64:
    case EXTERN_LONG: v->Vcopyfrom_sint64(static_cast<const long long*>(src), n); break;
    case EXTERN_UINT64:
    case EXTERN_ULONG:
    case EXTERN_SIZE_T: v->Vcopyfrom_uint64(static_cast<const unsigned long long*>(src), n); break;
    case EXTERN_DOUBLE: v->Vcopyfrom_double(static_cast<const double*>(src), n); break;
    case EXTERN_FLOAT: v->Vcopyfrom_float(static_cast<const float*>(src), n); break;
    case EXTERN_LONGDOUBLE: v->Vcopyfrom_longdouble(static_cast<const long double*>(src), n); break;
    case EXTERN_FLOAT128: {
      // each binary128 rounded to a double
      const auto* q = static_cast<const __float128*>(src);
      double* d = static_cast<double*>(zlk_malloc(size_t(n ? n : 1) * sizeof(double)));
      // Narrowing happens before the vector sees the data, so digits beyond double precision are
      // lost whatever the vector's kind.
      for (uint64_t k = 0; k < n; ++k) d[k] = double(q[k]);
      v->Vcopyfrom_double(d, n);
      free(d);
      break;
    }
    case EXTERN_DOUBLE_COMPLEX: v->Vcopyfrom_doubleComplex(static_cast<const complexe*>(src), n); break;
    case EXTERN_FLOAT128_COMPLEX: {
      const auto* q = static_cast<const __float128*>(src);
      complexe* z = static_cast<complexe*>(zlk_malloc(size_t(n ? n : 1) * sizeof(complexe)));
      // Reads the interleaved layout written by vector2c: z[1] is built from q[2] and q[3].
      for (uint64_t k = 0; k < n; ++k) z[k] = {double(q[2 * k]), double(q[2 * k + 1])};
      v->Vcopyfrom_doubleComplex(z, n);
      free(z);
      break;
    }
    default: zlk_iceerror(1022, "zlk_externfunc_ffi2zelk_array", int(code));
  }
}

// A number given to an integer parameter is one that its code holds exactly;
// else error 1571, naming the parameter and its range. Values that are no
// number are left to the conversion, which refuses them.
bool param_holds(t_cctx* cctx, absrun_enum tag, const absrun_data& value, const t_tree_loc& loc,
                 const t_extern_param& param) {
  // The bounds are 128 bits wide so that both signed minimums and the unsigned 64-bit maximum fit
  // in one type.
  __int128 lo, hi;
  // A code without an integer range, such as a floating one, passes untested.
  if (!zlk_extern_integer_range(param.code, lo, hi)) return true;
  bool holds;
  // Tests the number in its original form, before conversion. The casts made later would otherwise
  // wrap silently: 300 for an unsigned 8-bit parameter would become 44, but here it is refused
  // against the range 0 to 255.
  if (tag == kr_entier) holds = zlk_extern_integer_holds(int64_t(value.i), param.code);
  else if (tag == kr_entierlong) holds = zlk_extern_integer_holds(int64_t(value.l), param.code);
  else if (tag == kr_double) holds = zlk_extern_integer_holds(value.d, param.code);
  else if (const coef* c = numbercoef(tag, value)) holds = zlk_extern_integer_holds(*c, param.code);
  else return true;
  if (!holds)
    zlk_runlocerror(cctx, loc, 1571, param.position, param.function, getExternFuncArgType_string(param.code),
                    zlk_extern_int128_text(lo).c_str(), zlk_extern_int128_text(hi).c_str());
  return holds;
}

}  // namespace

// Recognises whole numbers from 2^63 up to 2^64 - 1 and stores them in bits. False only means that
// the value is outside this band or not a suitable number; no error is raised, and the caller goes
// on with the signed conversion.
bool zlk_externfunc_bigunsigned(absrun_enum tag, const absrun_data& value, uint64_t& bits) {
  constexpr double TWO63 = 9223372036854775808.0, TWO64 = 18446744073709551616.0;
  double d = 0;
  if (tag == kr_double) {
    d = value.d;
  } else if (const coef* c = numbercoef(tag, value)) {
    if (c->flag == BH_INTMP) {
      const __mpz_struct* z = intmpof(*c);
      // Requires a positive integer of exactly 64 bits. 2^63 - 1 has 63 bits and is left to the
      // signed path, 2^63 has 64 and is taken, and 2^64 no longer fits an unsigned long.
      if (mpz_sgn(z) <= 0 || !mpz_fits_ulong_p(z) || mpz_sizeinbase(z, 2) < 64) return false;
      bits = mpz_get_ui(z);
      return true;
    }
    if (!iscoefadbl(*c)) return false;
    d = coef2dbl(*c);
  } else {
    return false;
  }
  // The negated range test also rejects NaN, and it must come before the cast, since converting an
  // out-of-range double to uint64_t is undefined. For 2^63 the test passes and bits gets only its
  // top bit set.
  if (!(d >= TWO63 && d < TWO64) || d != double(uint64_t(d))) return false;
  bits = uint64_t(d);
  return true;
}

// Values up to 9223372036854775807 stay machine integers. From 9223372036854775808 on, the decimal
// text is turned into a coefficient wrapped in a constant object, because the signed field cannot
// hold them.
void zlk_externfunc_uint64tozelk(uint64_t v, absrun_enum& tag, absrun_data& value) {
  if (v <= uint64_t(INT64_MAX)) {
    value.l = int64_t(v);
    tag = kr_entierlong;
    return;
  }
  value.obj = new t_constante(nullptr, strentierlong2coef(std::to_string(v).c_str()));
  tag = kr_opaque;
}

bool zlk_externfunc_zelk2ffi(t_cctx* cctx, ffi_type* type, void* dst, absrun_enum& tag, absrun_data& value,
                             const t_tree_loc& loc, const t_extern_type* xtype, const t_extern_param& param) {
  // Pointers are settled first, before the integer range test. For a type that
  // zlk_externfunc_isKnownType accepts, nothing is written to dst here.
  if (type == &ffi_type_pointer) {
    if (!zlk_externfunc_isKnownType(xtype)) pointer2ffi(cctx, dst, tag, value, loc, xtype);
    return !pending();
  }
  if (type == &ffi_type_void) return true;
  if (!param_holds(cctx, tag, value, loc, param)) return false;
  if (type == &ffi_type_sint8 || type == &ffi_type_uint8 || type == &ffi_type_sint16 || type == &ffi_type_uint16 ||
      type == &ffi_type_sint32) {
    // All types up to 32 signed bits share one conversion to int and are then narrowed. The
    // narrowing keeps the value because param_holds has already compared it with the parameter's
    // range.
    tree_check_entier_locrun(cctx, &tag, &value, &loc);
    if (pending()) return false;
    if (type == &ffi_type_sint8) put<int8_t>(dst, int8_t(value.i));
    else if (type == &ffi_type_uint8) put<uint8_t>(dst, uint8_t(value.i));
    else if (type == &ffi_type_sint16) put<int16_t>(dst, int16_t(value.i));
    else if (type == &ffi_type_uint16) put<uint16_t>(dst, uint16_t(value.i));
    else put<int32_t>(dst, value.i);
    return true;
  }
  // An unsigned 32-bit value needs the long path as well: 4000000000 does not fit a signed int.
  if (type == &ffi_type_uint32 || type == &ffi_type_sint64 || type == &ffi_type_uint64) {
    uint64_t bits;
    // the upper half of the unsigned range, which no signed value holds
    if (type == &ffi_type_uint64 && zlk_externfunc_bigunsigned(tag, value, bits)) {
      // This path bypasses the checking conversion, so it disposes of the operand itself. The nd
      // tags are left alone, and the value is then marked as consumed so that it is not released
      // twice.
      if (tag == kr_coef) annulcoef(&value.c);
      else if (tag == kr_opaque) value.obj->Vdelete();
      absrun_setend(tag, value);
      put<uint64_t>(dst, bits);
      return true;
    }
    tree_check_entierlong_locrun(cctx, &tag, &value, &loc);
    if (pending()) return false;
    if (type == &ffi_type_uint32) put<uint32_t>(dst, uint32_t(value.l));
    else put<int64_t>(dst, value.l);
    return true;
  }
  // All floating types pass through double: float loses precision here, and long double gains
  // none.
  if (type == &ffi_type_double || type == &ffi_type_float || type == &ffi_type_longdouble) {
    tree_check_double_run(cctx, &tag, &value, &loc);
    if (pending()) return false;
    if (type == &ffi_type_double) put<double>(dst, value.d);
    else if (type == &ffi_type_float) put<float>(dst, float(value.d));
    else put<long double>(dst, static_cast<long double>(value.d));
    return true;
  }
  if (type && type->type == FFI_TYPE_STRUCT) {
    const t_extern_struct_type* st = structtype(xtype, "zlk_externfunc_zelk2ffi");
    const t_extern_idstruct* s = structvalue(cctx, tag, value, loc, xtype);
    // Copies the raw bytes of the structure; pointers inside it are copied as they are, not what
    // they point to. structvalue has already matched the size.
    if (s) memcpy(dst, s->getValue(), size_t(st->getSize()));
    return !pending();
  }
  zlk_iceerror(1022, "zlk_externfunc_zelk2ffi", type ? int(type->type) : -1);
}

bool zlk_externfunc_zelk2ffi_array(t_cctx* cctx, int32_t code, void* dst, absrun_enum& tag, absrun_data& value,
                                   int64_t& length, const t_tree_loc& loc, const t_extern_type* xtype,
                                   void** owned) {
  // On entry, length >= 0 is the capacity or count of the storage at dst, while a negative length
  // asks for a new block whose address is written to dst. In that second case length returns as
  // minus the element count, and *owned, when given, receives the block for later release.
  switch (code) {
    case EXTERN_OPAQUE:
    case EXTERN_BUILTIN:
    case EXTERN_BUILTIN_IDS: return true;  // arrays of pointers are not filled
    case EXTERN_VOID:
    case EXTERN_UNKNOWN: zlk_runlocerror(cctx, loc, 531); return false;
    case EXTERN_CHAR:
    case EXTERN_UCHAR: {
      tree_operation_chaine_locrun(cctx, &tag, &value, &loc);
      if (pending()) return false;
      const t_chaine* s = t_chaine::cast_const(value.obj);
      const char* text = s->getBuffer() ? s->getBuffer() : "";
      const size_t n = strlen(text);
      // The new block has room for the terminator, but length leaves it out: "abc" allocates 4
      // bytes and returns -3.
      if (length < 0) {
        char* copy = static_cast<char*>(zlk_malloc(n + 1));
        memcpy(copy, text, n + 1);
        put<char*>(dst, copy);
        if (owned) *owned = copy;
        length = -int64_t(n);
      } else if (length > 0) {
        // at most length bytes, the last one a zero
        const size_t m = n < size_t(length) ? n : size_t(length);
        memcpy(dst, text, m);
        static_cast<char*>(dst)[length - 1] = '\0';
        if (m < size_t(length)) static_cast<char*>(dst)[m] = '\0';
      }
      return true;
    }
    case EXTERN_STRUCT: {
      const t_extern_struct_type* st = structtype(xtype, "zlk_externfunc_zelk2ffi_array");
      if (!isobject(tag)) tree_coef2opaque_run(cctx, &tag, &value);
      if (pending()) return false;
      t_tableau* a = isobject(tag) && value.obj && value.obj->getFlag() == IDF_TABLEAU
                         ? static_cast<t_tableau*>(value.obj)
                         : nullptr;
      // An empty table is refused like a value of the wrong kind.
      if (!a || a->getSize() <= 0) {
        zlk_runlocerror(cctx, loc, 509);
        return false;
      }
      const int64_t n = a->getSize();
      // A fixed length must match the table exactly; unlike strings, structures are neither cut
      // nor padded.
      if (length >= 0 && length != n) {
        zlk_runlocerror(cctx, loc, 950, static_cast<long long>(length));
        return false;
      }
      const uint64_t size = st->getSize();
      // Every element is checked and collected before any byte is written, so a wrong element
      // leaves dst untouched and no block allocated.
      std::vector<const t_extern_idstruct*> elts;
      for (int64_t i = 0; i < n; ++i) {
        const t_idcommon* e = a->getelt(int32_t(i))->data;
        const t_extern_idstruct* s = t_extern_idstruct::issametype(e) ? t_extern_idstruct::cast_const(e) : nullptr;
        if (!s || !s->getType() || !s->getValue() || strcmp(s->getType()->getName(), xtype->getName()) != 0 ||
            s->getSize() != size) {
          zlk_runlocerror(cctx, loc, 509);
          return false;
        }
        elts.push_back(s);
      }
      char* out = static_cast<char*>(dst);
      if (length < 0) {
        out = static_cast<char*>(zlk_requestcalloc(uint64_t(n), size ? size : 1));
        if (!out) return false;
        put<char*>(dst, out);
        if (owned) *owned = out;
        length = -n;
      }
      // Elements are packed at a stride of the declared size: with size 24, element 2 starts at
      // byte 48.
      for (int64_t i = 0; i < n; ++i) memcpy(out + uint64_t(i) * size, elts[size_t(i)]->getValue(), size_t(size));
      return true;
    }
    default: break;
  }
  // Rejects codes without an element size before the operand is converted. The later allocation
  // also relies on that size being positive.
  if (zlk_externfunc_elementsize(t_externfunc_argtype{.code = code}) <= 0)
    zlk_iceerror(1022, "zlk_externfunc_zelk2ffi_array", int(code));
  if (iscomplexcode(code))
    tree_operation_tabnum_compl_run(cctx, &tag, &value);
  else
    tree_operation_tabnum_reel_run(cctx, &tag, &value);
  if (pending()) return false;
  // The cast relies on the conversion above, which leaves a numerical vector in value once no
  // error is pending.
  const t_vecnum* v = static_cast<const t_vecnum*>(value.obj);
  const int64_t n = v->getSize();
  void* out = dst;
  if (length < 0) {
    const int64_t e = zlk_externfunc_elementsize(t_externfunc_argtype{.code = code});
    // An empty vector still gets a block of one element, so C receives a real address while length
    // becomes 0.
    out = zlk_vecnum_tryallocblock(uint64_t(n ? n : 1), uint64_t(e), 0);
    if (!out) return false;
    put<void*>(dst, out);
    if (owned) *owned = out;
    length = -n;
  } else if (length != n) {
    zlk_runlocerror(cctx, loc, 376, static_cast<long long>(length));
    return false;
  }
  vector2c(v, code, out, uint64_t(n));
  return !pending();
}

void zlk_externfunc_ffi2zelk(t_cctx*, ffi_type* type, const void* src, absrun_enum& tag, absrun_data& value,
                             const t_extern_type* xtype, bool copy) {
  // Clears the result first, so the early returns below leave it without a value.
  absrun_setend(tag, value);
  if (type == &ffi_type_void) return;
  if (type == &ffi_type_sint32) {
    value.i = get<int32_t>(src);
    tag = kr_entier;
  } else if (type == &ffi_type_uint32) {
    // Uses the long field because values above 2147483647 do not fit the int one; the narrower
    // unsigned types do fit it.
    value.l = get<uint32_t>(src);
    tag = kr_entierlong;
  } else if (type == &ffi_type_sint16) {
    value.i = get<int16_t>(src);
    tag = kr_entier;
  } else if (type == &ffi_type_uint16) {
    value.i = get<uint16_t>(src);
    tag = kr_entier;
  } else if (type == &ffi_type_sint8) {
    value.i = get<int8_t>(src);
    tag = kr_entier;
  } else if (type == &ffi_type_uint8) {
    value.i = get<uint8_t>(src);
    tag = kr_entier;
  } else if (type == &ffi_type_double) {
    value.d = get<double>(src);
    tag = kr_double;
  } else if (type == &ffi_type_float) {
    value.d = get<float>(src);
    tag = kr_double;
  } else if (type == &ffi_type_pointer) {
    // src is the place holding the pointer, not the pointed-to data, so one level is read before
    // xtype decides how to present it.
    void* p = get<void*>(src);
    if (!xtype) return;  // a pointer to a plain C type gives no value
    switch (xtype->getType_indic()) {
      // Opaque and structure pointers are wrapped even when null, while the two built-in kinds
      // give no value for null. The structure wrapper is built with copy false, whatever the
      // caller passed.
      case eEXTERN_TYPE_OPAQUE: value.obj = new t_idopac(nullptr, xtype->copy(), p); break;
      case eEXTERN_TYPE_STRUCT: value.obj = new t_extern_idstruct(nullptr, xtype->copy(), p, false); break;
      case eEXTERN_TYPE_BUILTIN:
        // a context is no script value
        if (!p || strcmp(xtype->getName(), "t_idcommon") != 0) return;
        // No wrapper is made: the address returned by C becomes the script value itself, so it
        // must point to a live kernel object.
        value.obj = static_cast<t_idcommon*>(p);
        break;
      case eEXTERN_TYPE_BUILTIN_IDS:
        if (!p) return;
        value.elt = static_cast<t_id_elt*>(p);
        tag = kr_id_elt_tab;
        return;
      default: zlk_iceerror(1103, "zlk_externfunc_ffi2zelk", int(xtype->getType_indic()));
    }
    tag = kr_opaque;
  } else if (type == &ffi_type_sint64) {
    value.l = get<int64_t>(src);
    tag = kr_entierlong;
  } else if (type == &ffi_type_uint64) {
    zlk_externfunc_uint64tozelk(get<uint64_t>(src), tag, value);
  } else if (type == &ffi_type_longdouble) {
    // The long double is rounded to double before it becomes a coefficient.
    value.c = quadstack2coef(double(get<long double>(src)));
    tag = kr_coef;
  } else {
    // Whatever remains must be a structure; structtype is called only for its check, before xtype
    // is used.
    structtype(xtype, "zlk_externfunc_ffi2zelk");
    value.obj = new t_extern_idstruct(nullptr, xtype->copy(), src, copy);
    tag = kr_opaque;
  }
}

bool zlk_externfunc_ffi2zelk_array(t_cctx* cctx, int32_t code, const void* src, absrun_enum& tag,
                                   absrun_data& value, int64_t n, const t_extern_type* xtype, bool copy) {
  absrun_setend(tag, value);
  if (n < 0) n = 0;
  switch (code) {
    case EXTERN_OPAQUE:
    case EXTERN_BUILTIN:
    case EXTERN_BUILTIN_IDS: return true;
    case EXTERN_VOID:
    case EXTERN_UNKNOWN: zlk_runerror(cctx, 531); return false;
    case EXTERN_CHAR:
    case EXTERN_UCHAR: {
      // The extra byte holds the terminator added below, so the n source characters need not end
      // in a zero.
      char* text = static_cast<char*>(zlk_malloc(size_t(n) + 1));
      if (src) memcpy(text, src, size_t(n));
      text[n] = '\0';
      value.obj = new t_chaine(nullptr, 0, text);
      tag = kr_opaque;
      return true;
    }
    case EXTERN_STRUCT: {
      const t_extern_struct_type* st = structtype(xtype, "zlk_externfunc_ffi2zelk_array");
      // Table sizes and indexes are 32-bit, so a larger count is refused before the casts could
      // truncate it.
      if (n > int64_t(INT32_MAX)) {
        zlk_runerror(cctx, 375, static_cast<long long>(n));
        return false;
      }
      t_tableau* a = creeinit_tab(int32_t(n));
      if (!a) return false;
      // Each element gets its own copy of the type and the address of its bytes, i times the
      // structure size from src; copy is handed on to each one.
      for (int64_t i = 0; i < n; ++i)
        init_elt_tab_idc(a, new t_extern_idstruct(nullptr, xtype->copy(),
                                                  static_cast<const char*>(src) + uint64_t(i) * st->getSize(), copy),
                         int32_t(i));
      value.obj = a;
      tag = kr_opaque;
      return true;
    }
    default: break;
  }
  t_vecnum* v = newvector(cctx, iscomplexcode(code), uint64_t(n));
  if (!v) return false;
  // Skipped for an empty array, so src is not read then and may be null.
  if (n > 0) c2vector(v, code, src, uint64_t(n));
  value.obj = v;
  tag = kr_opaque;
  // The vector is already stored in value at this point, so a false result from a pending error
  // can still come with an object in place.
  return !pending();
}
