// The type records of the C declaration language and how specifiers and
// declarators combine.
#include "extern/extern_argtype.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include "runtime/errors/errors.h"

// The two kind constants are caught before the code is stored, so they never end up in the code
// field. Any other number is stored as given, in a value record of count 1 and depth 0.
t_externfunc_argtype zlk_externfunc_argtype_new(int32_t c) {
  t_externfunc_argtype r;
  if (c == EXTERN_KIND_VALUE) return r;
  if (c == EXTERN_KIND_REF) {
    r.kind = EXTERN_KIND_REF;
    r.depth = 1;
    return r;
  }
  r.code = c;
  return r;
}

namespace {

// Combines the code read so far with the next specifier's. "unsigned long" arrives as 17 and 256
// and gives 257, while "long int" falls to the default and stays long.
int32_t merged_code(int32_t a, int32_t b) {
  switch (b) {
    case EXTERN_INT16:
    case EXTERN_INT32:
    case EXTERN_INT64:
    case EXTERN_LONG:
    case EXTERN_SHORT:
      // Signed codes are even, so adding 1 sets the unsigned bit.
      return a == EXTERN_UINT ? b + 1 : b;
    case EXTERN_DOUBLE:
      return a == EXTERN_LONG ? EXTERN_LONGDOUBLE : a == EXTERN_SHORT ? EXTERN_FLOAT : a;
    case EXTERN_CHAR:
      return a == EXTERN_UINT ? EXTERN_UCHAR : b;
    case EXTERN_UINT:
      // "char unsigned", "short unsigned": the sign word after the size
      return a == EXTERN_CHAR ? EXTERN_UCHAR
             : a == EXTERN_INT16 || a == EXTERN_INT32 || a == EXTERN_INT64 || a == EXTERN_LONG || a == EXTERN_SHORT
                 ? a + 1
                 : a;
    case EXTERN_FLOAT:
    case EXTERN_LONGDOUBLE:
    case EXTERN_VOID:
      return b;
    case EXTERN_COMPLEX:
      return a == EXTERN_DOUBLE       ? EXTERN_DOUBLE_COMPLEX
             : a == EXTERN_LONGDOUBLE ? EXTERN_LONGDOUBLE_COMPLEX
             : a == EXTERN_FLOAT128   ? EXTERN_FLOAT128_COMPLEX
                                      : a;
    default:
      return a;
  }
}

}  // namespace

// Levels add up and element counts multiply, so the parts of one declarator can be merged step by
// step. Both arguments are non-const because the one that gives the name loses it.
t_externfunc_argtype zlk_externfunc_argtype_merge(t_externfunc_argtype& a, t_externfunc_argtype& b) {
  t_externfunc_argtype r;
  r.kind = a.isref() || b.isref() ? EXTERN_KIND_REF : EXTERN_KIND_VALUE;
  // An unknown code on the left is replaced outright; merged_code only sees a known left part.
  r.code = a.code == EXTERN_UNKNOWN ? b.code : merged_code(a.code, b.code);
  r.depth = a.depth + b.depth;
  r.arraylevels = a.arraylevels + b.arraylevels;
  r.arrayelements = a.arrayelements * b.arrayelements;
  // Capping after each product keeps the next one within 64 bits and leaves a value that is
  // recognisably too large: 2048 * 1024 elements become 1048577, one above the limit.
  if (r.arrayelements > uint64_t(EXTERN_MAXCOUNT)) r.arrayelements = uint64_t(EXTERN_MAXCOUNT) + 1;
  // An unspecified size wins over any other. Otherwise the larger count is kept, so a scalar's 1
  // merged with an array's 10 gives 10, except that 0 with 1 gives 0.
  if (a.count == -1 || b.count == -1)
    r.count = -1;
  else if ((a.count == 0 && b.count == 1) || (a.count == 1 && b.count == 0))
    r.count = 0;
  else
    r.count = a.count > b.count ? a.count : b.count;
  // types belong to the registry or to the parse that made them: both parts
  // may name one
  r.type = a.type ? a.type : b.type;
  t_externfunc_argtype& named = a.name.empty() ? b : a;
  r.name = std::move(named.name);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  named.name.clear();
  return r;
}

// Called once per bracket pair. For [3] and then [4], depth and arraylevels grow by 2, count ends
// as 4 and arrayelements is multiplied by 12. The level is added before the constant is checked,
// so r is already changed when the result is false.
bool zlk_externfunc_argtype_mergearray(t_externfunc_argtype& r, const char* constant) {
  r.kind = EXTERN_KIND_REF;
  ++r.depth;
  ++r.arraylevels;
  if (!constant) {
    r.count = -1;
    // Zero is absorbing: sized levels added later leave the product at 0.
    r.arrayelements = 0;
    return true;
  }
  // a C integer constant in its own base (0x10 is sixteen, 010 eight), with
  // its u and l suffixes
  errno = 0;
  // Base 0 selects the C prefixes. The preceding reset of errno is needed because strtoll does not
  // clear it on success.
  char* end = nullptr;
  const long long n = strtoll(constant, &end, 0);
  while (end && *end && strchr("uUlL", *end)) ++end;
  // Rejects overflow through errno, text without digits, trailing characters as in 12x, and values
  // outside the range, such as 0 or -3.
  if (errno != 0 || end == constant || !end || *end != '\0' || n < 1 || n > EXTERN_MAXCOUNT) {
    zlk_runerror(960, constant, EXTERN_MAXCOUNT);
    return false;
  }
  r.count = static_cast<int32_t>(n);
  r.arrayelements *= uint64_t(n);
  if (r.arrayelements > uint64_t(EXTERN_MAXCOUNT)) r.arrayelements = uint64_t(EXTERN_MAXCOUNT) + 1;
  return true;
}

namespace {
struct t_codetext {
  int32_t code;
  const char* text;
};
// Searched in both directions, so codes and texts must each stay unique. The bare complex code and
// the ellipsis have no entry and display as the unknown text.
constexpr t_codetext s_texts[] = {
    {EXTERN_UNSIGNED, "unsigned"},
    {EXTERN_INT, "int"},
    {EXTERN_UINT, "unsigned int"},
    {EXTERN_INT16, "int16"},
    {EXTERN_UINT16, "unsigned int16"},
    {EXTERN_INT32, "int32"},
    {EXTERN_UINT32, "unsigned int32"},
    {EXTERN_INT64, "int64"},
    {EXTERN_UINT64, "unsigned int64"},
    {EXTERN_LONG, "long"},
    {EXTERN_ULONG, "unsigned long"},
    {EXTERN_DOUBLE, "double"},
    {EXTERN_FLOAT, "float"},
    {EXTERN_LONGDOUBLE, "long double"},
    {EXTERN_OPAQUE, "OPAQUE"},
    {EXTERN_STRUCT, "STRUCTURE EXTERNE"},
    {EXTERN_BUILTIN, "BUILTIN"},
    {EXTERN_BUILTIN_IDS, "BUILTIN IDS"},
    {EXTERN_CHAR, "char"},
    {EXTERN_UCHAR, "unsigned char"},
    {EXTERN_SHORT, "short"},
    {EXTERN_USHORT, "unsigned short"},
    {EXTERN_VOID, "void"},
    {EXTERN_SIZE_T, "size_t"},
    {EXTERN_DOUBLE_COMPLEX, "double _Complex"},
    {EXTERN_LONGDOUBLE_COMPLEX, "long double _Complex"},
    {EXTERN_FLOAT128, "__float128"},
    {EXTERN_FLOAT128_COMPLEX, "__float128 _Complex"},
};
constexpr const char* UNKNOWN_TEXT = "unknown type";
}  // namespace

const char* getExternFuncArgType_string(int32_t code) {
  for (const t_codetext& t : s_texts)
    if (t.code == code) return t.text;
  return UNKNOWN_TEXT;
}

// The match is exact in case and spacing. The two extra spellings are accepted only on input:
// "opac" gives the opaque code, which displays as "OPAQUE". Null and unlisted texts give the
// unknown code without an error.
int32_t getExternFuncArgType_fromString(const char* text) {
  if (!text) return EXTERN_UNKNOWN;
  for (const t_codetext& t : s_texts)
    if (strcmp(t.text, text) == 0) return t.code;
  if (strcmp(text, "opac") == 0) return EXTERN_OPAQUE;
  if (strcmp(text, "struct") == 0) return EXTERN_STRUCT;
  return EXTERN_UNKNOWN;
}
