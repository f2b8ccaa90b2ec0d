// Structure layouts against the compiler's own: the offsets, sizes and
// alignments of C structures compiled here equal what their declarations give.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "extern/extern_type.h"
#include "language/interp/idclass.h"
#include "extern/langc.h"
#include "runtime/standin.h"

namespace {

// The same structures as C sees them.
struct s_p { char c; double d; };
// The 7 bytes after c are tail padding: the size is 16, not 9, so that d stays aligned in the next
// element of an array.
struct s_q { double d; char c; };
// Each wider type forces a gap. With an 8-byte long and a 16-byte long double the offsets are 0,
// 2, 4, 8, 16, 24, 32 and 48, and the lone tag brings the size to 64.
struct s_mixed { char c; short s; int i; long l; float f; double d; long double ld; char tag; };
struct s_unsigned { unsigned short a; unsigned char b; size_t n; unsigned int u; unsigned long ul; };
// An array aligns as its element does: v starts at 8, not at a multiple of its 24 bytes, and s
// follows at 32.
struct s_array { char c; double v[3]; short s; };
// Both dimensions count in the size: 6 ints from offset 4 give 28 bytes.
struct s_matrix { char c; int m[2][3]; };
struct s_pointers { char c; char* p; int i; double** pp; int* ap[2]; };
// in takes the alignment of its widest member and keeps its tail padding: it fills 8 to 23, and d
// comes at 24 rather than in the padding.
struct s_nested { char c; s_q in; char d; };
// A complex number aligns as one of its two parts, so z starts at 8 and the size is 24.
struct s_cplx { char c; double _Complex z; };
// The pointer takes 8 bytes whatever it points to; the 16-byte alignment of the structure comes
// from ld.
struct s_quad { char c; __float128* q; long double ld; };
// No member is wider than 2 bytes, so the size is rounded up to 6 only.
struct s_shorts { char a; short b; char c; };

// One declaration with what the compiler gives for its twin above. offsets has one entry for each
// declared member, in order; an array or a nested structure counts as one.
struct t_layout {
  const char* decl;
  const char* name;
  size_t size;
  size_t align;
  std::vector<size_t> offsets;
};

#define OFF(T, f) offsetof(T, f)

// A numeric value as a field write reads it.
struct t_number : t_standin {
  long long v;
  explicit t_number(long long x) : t_standin(nullptr, 3), v(x) {}
  // Narrowed to int, so a test value beyond that range would reach a reader of this method
  // changed.
  int Vgetinteger() const override { return int(v); }
  long long Vgetlonginteger() const override { return v; }
  double Vgetdbl() const override { return double(v); }
};

class ExternLayout : public ::testing::Test {
 protected:
  void SetUp() override { zlk_extern_type_init(); }
  // Declares a type and returns its structure record, or null when the name is not found
  // afterwards. A failed declaration is only recorded here, so callers check the result before
  // using it.
  t_extern_struct_type* declared(const char* decl, const char* name) {
    EXPECT_TRUE(quiet([&] { zlk_extern_type_declare(decl); })) << decl;
    t_extern_type* t = zlk_extern_type_find(name);
    return t ? t->getStruct_type() : nullptr;
  }
};

TEST_F(ExternLayout, OffsetsSizesAndAlignmentsAreTheCompilers) {
  // The order matters: lnested names struct lq, which an earlier row must already have declared.
  const t_layout cases[] = {
      {"struct lp {char c; double d;};", "lp", sizeof(s_p), alignof(s_p), {OFF(s_p, c), OFF(s_p, d)}},
      {"struct lq { double d; char c; };", "lq", sizeof(s_q), alignof(s_q), {OFF(s_q, d), OFF(s_q, c)}},
      {"struct lmixed { char c; short s; int i; long l; float f; double d; long double ld; char tag; };", "lmixed",
       sizeof(s_mixed), alignof(s_mixed),
       {OFF(s_mixed, c), OFF(s_mixed, s), OFF(s_mixed, i), OFF(s_mixed, l), OFF(s_mixed, f), OFF(s_mixed, d),
        OFF(s_mixed, ld), OFF(s_mixed, tag)}},
      {"struct lunsigned { unsigned short a; unsigned char b; size_t n; unsigned u; unsigned long ul; };",
       "lunsigned", sizeof(s_unsigned), alignof(s_unsigned),
       {OFF(s_unsigned, a), OFF(s_unsigned, b), OFF(s_unsigned, n), OFF(s_unsigned, u), OFF(s_unsigned, ul)}},
      {"struct larray { char c; double v[3]; short s; };", "larray", sizeof(s_array), alignof(s_array),
       {OFF(s_array, c), OFF(s_array, v), OFF(s_array, s)}},
      {"struct lmatrix { char c; int m[2][3]; };", "lmatrix", sizeof(s_matrix), alignof(s_matrix),
       {OFF(s_matrix, c), OFF(s_matrix, m)}},
      {"struct lpointers { char c; char *p; int i; double **pp; int *ap[2]; };", "lpointers", sizeof(s_pointers),
       alignof(s_pointers),
       {OFF(s_pointers, c), OFF(s_pointers, p), OFF(s_pointers, i), OFF(s_pointers, pp), OFF(s_pointers, ap)}},
      {"struct lnested { char c; struct lq in; char d; };", "lnested", sizeof(s_nested), alignof(s_nested),
       {OFF(s_nested, c), OFF(s_nested, in), OFF(s_nested, d)}},
      {"struct lcplx { char c; double _Complex z; };", "lcplx", sizeof(s_cplx), alignof(s_cplx),
       {OFF(s_cplx, c), OFF(s_cplx, z)}},
      {"struct lquad { char c; __float128 *q; long double ld; };", "lquad", sizeof(s_quad), alignof(s_quad),
       {OFF(s_quad, c), OFF(s_quad, q), OFF(s_quad, ld)}},
      {"typedef struct { char a; short b; char c; } lshorts;", "lshorts", sizeof(s_shorts), alignof(s_shorts),
       {OFF(s_shorts, a), OFF(s_shorts, b), OFF(s_shorts, c)}},
  };
  for (const t_layout& c : cases) {
    t_extern_struct_type* s = declared(c.decl, c.name);
    ASSERT_NE(s, nullptr) << c.decl;
    EXPECT_EQ(s->getSize(), c.size) << c.decl;
    EXPECT_EQ(s->getAlignment(), c.align) << c.decl;
    // Stops the test on a different count, because the loop below indexes both lists by the same
    // k.
    ASSERT_EQ(s->getFields().size(), c.offsets.size()) << c.decl;
    for (size_t k = 0; k < c.offsets.size(); ++k)
      EXPECT_EQ(s->getFields()[k].gap, c.offsets[k]) << c.decl << " field " << k;
    // an array of two structures steps by the size, as libffi and C step
    ffi_type* t = s->get_ffi_type();
    ffi_type* pair_elements[] = {t, t, nullptr};
    // Size and alignment start at 0 for libffi to fill in from the null-terminated element list.
    // The second offset is then the step between array elements, 16 for lq.
    ffi_type pair{0, 0, FFI_TYPE_STRUCT, pair_elements};
    size_t offsets[2];
    ASSERT_EQ(ffi_get_struct_offsets(FFI_DEFAULT_ABI, &pair, offsets), FFI_OK);
    EXPECT_EQ(offsets[1], c.size) << c.decl;
  }
  // a standalone value of the nested type keeps its offsets from 0
  t_extern_struct_type* q = zlk_extern_type_find("lq")->getStruct_type();
  EXPECT_EQ(q->getFields()[0].gap, 0u);
  EXPECT_EQ(q->getFields()[1].gap, 8u);
  // naming a nested structure field addresses its first field, from the outer start
  t_extern_struct_type* n = zlk_extern_type_find("lnested")->getStruct_type();
  t_extern_field in = n->searchField("in");
  ASSERT_NE(in.field, nullptr);
  EXPECT_EQ(in.field->name, "d");
  // With in at 8 this is 8 + 0; the path to in.c below gives 8 + 8 = 16.
  EXPECT_EQ(in.offset, OFF(s_nested, in) + OFF(s_q, d));
  const char* path[] = {"in", "c", nullptr};
  EXPECT_EQ(n->searchField(path).offset, OFF(s_nested, in) + OFF(s_q, c));
  const char* last[] = {"d", nullptr};
  EXPECT_EQ(n->getFlagindex(last), 3);  // c, in.d, in.c before it
}

// The sign word and the fixed-width names of stdint.h give the records of
// the widths they name, laid out as the compiler lays them.
TEST_F(ExternLayout, SignedAndFixedWidthNamesAreTheirWidths) {
  // The order mixes widths so that padding shows: b is at 4, c at 8, the two single bytes at 16
  // and 17, h at 24, and the size is 48.
  struct s_w {
    signed char a;
    signed b;
    long signed c;
    int8_t d;
    uint8_t e;
    int16_t f;
    uint16_t g;
    int32_t h;
    uint32_t i;
    int64_t j;
    uint64_t k;
  };
  t_extern_struct_type* s = declared(
      "struct lw { signed char a; signed b; long signed c; int8_t d; uint8_t e; int16_t f; uint16_t g; int32_t h; "
      "uint32_t i; int64_t j; uint64_t k; };",
      "lw");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getSize(), sizeof(s_w));
  // Codes follow the name as well as the width: signed gives EXTERN_INT while int32_t gives
  // EXTERN_INT32, though both are 4 bytes; signed char and int8_t share EXTERN_CHAR.
  const struct {
    const char* name;
    int32_t code;
    size_t offset;
  } want[] = {{"a", EXTERN_CHAR, OFF(s_w, a)},    {"b", EXTERN_INT, OFF(s_w, b)},     {"c", EXTERN_LONG, OFF(s_w, c)},
              {"d", EXTERN_CHAR, OFF(s_w, d)},    {"e", EXTERN_UCHAR, OFF(s_w, e)},   {"f", EXTERN_INT16, OFF(s_w, f)},
              {"g", EXTERN_UINT16, OFF(s_w, g)},  {"h", EXTERN_INT32, OFF(s_w, h)},   {"i", EXTERN_UINT32, OFF(s_w, i)},
              {"j", EXTERN_INT64, OFF(s_w, j)},   {"k", EXTERN_UINT64, OFF(s_w, k)}};
  for (const auto& w : want) {
    const t_extern_field f = s->searchField(w.name);
    ASSERT_NE(f.field, nullptr) << w.name;
    EXPECT_EQ(f.field->code, w.code) << w.name;
    EXPECT_EQ(f.offset, w.offset) << w.name;
  }
}

TEST_F(ExternLayout, FieldsAreReadAndWrittenByTheirSignAndSize) {
  t_extern_struct_type* s =
      declared("struct lrw { char c; short s; unsigned short us; int i; long l; unsigned long ul; float f; double d; };",
               "lrw");
  ASSERT_NE(s, nullptr);
  std::vector<unsigned char> mem(s->getSize(), 0);
  // Copies the field record found by name. The pointer is not checked, so the name must be one
  // declared in lrw.
  auto field = [&](const char* name) { return *s->searchField(name).field; };
  // Writes v into the field, deletes v, and reads the field back into tag and data. The caller
  // hands over a new object and must not use it again.
  auto roundtrip = [&](const char* name, t_idcommon* v, absrun_enum& tag, absrun_data& data) {
    EXPECT_TRUE(s->setTo_mem(mem.data(), v, field(name))) << name;
    v->Vdelete();
    return s->getFrom_mem(tag, data, mem.data(), field(name));
  };
  // tag tells which member of data the read has filled: i for kr_entier, l for kr_entierlong, obj
  // for kr_opaque.
  absrun_enum tag;
  absrun_data data;
  ASSERT_TRUE(roundtrip("s", new t_number(-1), tag, data));
  EXPECT_EQ(tag, kr_entier);
  EXPECT_EQ(data.i, -1);
  ASSERT_TRUE(roundtrip("c", new t_number(-1), tag, data));
  EXPECT_EQ(data.i, -1);
  // The same 16 bits that s holds for -1; only the field's unsigned type makes them read as 65535.
  ASSERT_TRUE(roundtrip("us", new t_number(65535), tag, data));
  EXPECT_EQ(data.i, 65535);
  // a value the field cannot hold is refused, naming the field: nothing wraps
  t_number* wide = new t_number(65537);
  // 65537 is 65536 + 1, so cutting it to 16 bits would store 1. The object is deleted by hand,
  // since this write does not go through roundtrip.
  EXPECT_TRUE(raises(962, [&] { EXPECT_FALSE(s->setTo_mem(mem.data(), wide, field("s"))); }));
  wide->Vdelete();
  ASSERT_TRUE(s->getFrom_mem(tag, data, mem.data(), field("s")));
  EXPECT_EQ(data.i, -1);  // the field keeps what it held
  ASSERT_TRUE(roundtrip("i", new t_number(-7), tag, data));
  EXPECT_EQ(data.i, -7);
  // a long is 64 bits wide
  const int64_t big = 5000000000LL;
  // The bytes are placed directly, so this checks the read alone. The value needs more than 32
  // bits, and a read of 4 bytes would lose its upper part.
  memcpy(mem.data() + field("l").gap, &big, 8);
  ASSERT_TRUE(s->getFrom_mem(tag, data, mem.data(), field("l")));
  EXPECT_EQ(tag, kr_entierlong);
  EXPECT_EQ(data.l, big);
  // Between the largest signed 64-bit value, about 9.22e18, and the unsigned limit, about 1.84e19.
  const uint64_t ubig = 18000000000000000000ULL;
  memcpy(mem.data() + field("ul").gap, &ubig, 8);
  // above the signed range: the number its digits give as a literal
  ASSERT_TRUE(s->getFrom_mem(tag, data, mem.data(), field("ul")));
  ASSERT_EQ(tag, kr_opaque);
  // Exact equality is sound, because this number is a multiple of a large power of two and fits a
  // double without rounding.
  EXPECT_EQ(data.obj->Vgetdbl(), 18000000000000000000.0);
  // The read made a new object for this value, and the caller has to delete it.
  data.obj->Vdelete();
  // 1.5 has an exact binary form, so widening the float to double changes nothing.
  const float f = 1.5f;
  memcpy(mem.data() + field("f").gap, &f, 4);
  ASSERT_TRUE(s->getFrom_mem(tag, data, mem.data(), field("f")));
  EXPECT_EQ(data.d, 1.5);
}

TEST_F(ExternLayout, FieldsWithoutACLayoutKeepTheStructureOut) {
  // Both names are made known first, so that the rows using them fail for the kind of field and
  // not for an unknown name.
  zlk_extern_type_declarestruct(new t_extern_type(new t_idclass_type("LAYOUTCLASS")));
  zlk_extern_type_declare("LHANDLE");
  struct t_case {
    const char* decl;
    const char* name;
    int error;
  } cases[] = {
      {"struct lbad1 { double d; __float128 q; };", "lbad1", 499},
      {"struct lbad2 { double d; __float128 _Complex q; };", "lbad2", 499},
      {"struct lbad3 { LHANDLE h; };", "lbad3", 499},
      {"struct lbad4 { _Complex z; };", "lbad4", 514},
      {"struct lbad5 { LAYOUTCLASS *c; };", "lbad5", 514},
      {"struct lbad6 { double v[]; };", "lbad6", 514},
      {"struct lbad7 { void v; };", "lbad7", 514},
      {"struct lbad8 { char big[1048576]; char more[1048576]; };", "lbad8", 514},
      {"struct lbad9 x;", "lbad9", 609},  // an undeclared structure does not parse
  };
  for (const t_case& c : cases) {
    EXPECT_TRUE(raises(c.error, [&] { zlk_extern_type_declare(c.decl); })) << c.decl;
    // A refused declaration must leave nothing behind under its name.
    EXPECT_EQ(zlk_extern_type_find(c.name), nullptr) << c.decl;
  }
  // pointers to them are one pointer each
  EXPECT_TRUE(quiet([&] { zlk_extern_type_declare("struct lgood { __float128 *q; LHANDLE *h; void *v; };"); }));
  ASSERT_NE(zlk_extern_type_find("lgood"), nullptr);
  // Three pointers of 8 bytes, with no padding.
  EXPECT_EQ(zlk_extern_type_find("lgood")->getStruct_type()->getSize(), 24u);
}

}  // namespace
