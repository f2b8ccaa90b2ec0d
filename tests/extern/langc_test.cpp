// The C declaration language: the codes, levels and counts of the records it
// makes, the dialects, and what declarations refuse.
#include <gtest/gtest.h>
#include <string>
#include "extern/extern_type.h"
#include "language/interp/idclass.h"
#include "extern/externfunc.h"
#include "extern/langc.h"
#include "runtime/standin.h"
#include "test_folders.h"

namespace {

const std::string LIB = std::string(test_build_dir()) + "/tests/extern/libzelkexterntest.so";

// The trees a script's declarations fill, freed with the fixture.
class Langc : public ::testing::Test {
 protected:
  t_externlib_tree* libs = nullptr;
  t_externfunc_tree* funcs = nullptr;
  void SetUp() override { zlk_extern_type_init(); }
  void TearDown() override {
    zlk_genarbre_destroy(funcs);
    zlk_genarbre_destroy(libs);
  }
  int declare(const char* proto, const char* modes = nullptr, bool internal = false) {
    return zlk_externfunc_registerfunc(&libs, LIB.c_str(), &funcs, proto, modes, internal);
  }
  t_externfunc* probe() { return zlk_externfunc_find(funcs, "probe"); }
};

TEST_F(Langc, SpecifiersAndDeclaratorsGiveTheirCodesLevelsAndCounts) {
  struct t_case {
    const char* param;
    int32_t code;
    int32_t depth;
    int32_t count;
  } cases[] = {
      {"unsigned short a", EXTERN_USHORT, 0, 1},
      {"unsigned long a", EXTERN_ULONG, 0, 1},
      {"unsigned a", EXTERN_UINT, 0, 1},
      {"unsigned int a", EXTERN_UINT, 0, 1},
      {"unsigned char a", EXTERN_UCHAR, 0, 1},
      {"char unsigned a", EXTERN_UCHAR, 0, 1},
      {"short unsigned a", EXTERN_USHORT, 0, 1},
      {"char a", EXTERN_CHAR, 0, 1},
      {"long double a", EXTERN_LONGDOUBLE, 0, 1},
      {"long long a", EXTERN_LONG, 0, 1},
      {"short double a", EXTERN_FLOAT, 0, 1},
      {"short a", EXTERN_SHORT, 0, 1},
      {"size_t n", EXTERN_SIZE_T, 0, 1},
      {"double _Complex *z", EXTERN_DOUBLE_COMPLEX, 1, 1},
      {"__float128 _Complex *z", EXTERN_FLOAT128_COMPLEX, 1, 1},
      {"__float128 *q", EXTERN_FLOAT128, 1, 1},
      // the inner pair merges first: long and double _Complex give long
      {"long double _Complex *z", EXTERN_LONG, 1, 1},
      {"int *const *p", EXTERN_INT, 2, 1},
      {"int **p", EXTERN_INT, 2, 1},
      {"const char *s", EXTERN_CHAR, 1, 1},
      {"double m[3][4]", EXTERN_DOUBLE, 2, 4},
      {"double v[]", EXTERN_DOUBLE, 1, -1},
      {"double v[0x10]", EXTERN_DOUBLE, 1, 16},  // a C constant in its own base
      {"double v[010]", EXTERN_DOUBLE, 1, 8},
      {"double *[5]", EXTERN_DOUBLE, 2, 5},
      {"int", EXTERN_INT, 0, 1},
      {"float /* a comment */ x", EXTERN_FLOAT, 0, 1},
  };
  for (const t_case& c : cases) {
    const std::string proto = std::string("void probe(") + c.param + ");";
    ASSERT_TRUE(quiet([&] { EXPECT_EQ(declare(proto.c_str()), 1) << proto; })) << proto;
    const t_externfunc* f = probe();
    ASSERT_NE(f, nullptr) << proto;
    ASSERT_EQ(f->getargs().size(), 1u) << proto;
    const t_externfunc_argtype& a = f->getargs()[0];
    EXPECT_EQ(a.code, c.code) << proto;
    EXPECT_EQ(a.depth, c.depth) << proto;
    EXPECT_EQ(a.count, c.count) << proto;
    EXPECT_EQ(a.isref(), c.depth > 0) << proto;
    EXPECT_STREQ(f->getproto(), proto.c_str());
  }
}

TEST_F(Langc, ParametersNamesResultsAndCounts) {
  ASSERT_TRUE(quiet([&] { declare("double *probe(int n, double x[], char *s);"); }));
  const t_externfunc* f = probe();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getreturn().code, EXTERN_DOUBLE);
  EXPECT_EQ(f->getreturn().depth, 1);
  ASSERT_EQ(f->getnbargs_kernel(), 3);
  EXPECT_EQ(f->getnbargs_user(), 3);
  EXPECT_EQ(f->getargs()[0].name, "n");
  EXPECT_EQ(f->getargs()[1].name, "x");
  EXPECT_EQ(f->getargs()[2].name, "s");
  EXPECT_FALSE(f->isellipsis());
  // '(void)' is no parameter; a redeclaration replaces the only overload
  ASSERT_TRUE(quiet([&] { declare("int probe(void);"); }));
  EXPECT_EQ(probe()->getnbargs_kernel(), 0);
  EXPECT_EQ(static_cast<t_externfunc_polymorphic*>(zlk_genarbre_find("probe", funcs)->getData())->size(), 1);
}

TEST_F(Langc, TheKernelDialectKnowsTheEllipsisAndTheBuiltInTypes) {
  // in a script's text "..." is an identifier: the prototype does not parse
  EXPECT_TRUE(raises(511, [&] { declare("int probe(int a, ...);"); }));
  EXPECT_EQ(probe(), nullptr);
  ASSERT_TRUE(quiet([&] { declare("int probe(int a, ...);", nullptr, true); }));
  ASSERT_NE(probe(), nullptr);
  EXPECT_TRUE(probe()->isellipsis());
  EXPECT_EQ(probe()->getnbargs_user(), 1);
  // the hidden context: one script argument less, its direction still listed
  ASSERT_TRUE(quiet([&] { declare("t_idcommon *probe(t_cctx *c, t_id_elt *e);", "in,inout", true); }));
  const t_externfunc* f = probe();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->havecctx());
  EXPECT_EQ(f->getnbargs_kernel(), 2);
  EXPECT_EQ(f->getnbargs_user(), 1);
  EXPECT_EQ(f->getargs()[0].code, EXTERN_BUILTIN);
  EXPECT_EQ(f->getargs()[1].code, EXTERN_BUILTIN_IDS);
  EXPECT_EQ(f->getdirections()[1], EXTERN_DIR_IN | EXTERN_DIR_OUT);
  EXPECT_EQ(f->getreturntype(), zlk_extern_type_find_builtin("t_idcommon"));
  // the built-in names are plain identifiers for scripts
  EXPECT_TRUE(raises(511, [&] { declare("int probe(t_cctx *c);"); }));
}

TEST_F(Langc, DeclarationsThatAreRefusedNameTheirFault) {
  t_extern_type* cls = new t_extern_type(new t_idclass_type("SCRIPTCLASS"));
  zlk_extern_type_declarestruct(cls);
  struct t_case {
    const char* proto;
    int error;
  } cases[] = {
      {"double probe(double,double)", 511},        // no semicolon
      {"static int probe(int a);", 511},           // a keyword outside the language
      {"int x;", 512},                             // neither a function nor a structure
      {"double probe(__float128 x);", 499},        // binary128 crosses only by pointer
      {"__float128 probe(void);", 499},
      {"void probe(double _Complex z);", 499},     // scalar complex values have no conversion
      {"void probe(_Complex x);", 373},            // the complex marker alone has no call type
      {"void probe(void x, int y);", 373},
      {"SCRIPTCLASS *probe(void);", 373},          // a script class has no C form
      {"void probe(SCRIPTCLASS *s);", 373},
      {"void probe(struct nosuch *s);", 511},      // not a declared type: no parse
      {"int nosuchfunction(int);", 372},
      {"void probe(double v[0]);", 960},
      {"void probe(double v[1.5]);", 960},
      {"void probe(double v[2000000]);", 960},
  };
  for (const t_case& c : cases) {
    EXPECT_TRUE(raises(c.error, [&] { EXPECT_EQ(declare(c.proto), 0) << c.proto; })) << c.proto;
    EXPECT_EQ(probe(), nullptr) << c.proto;
  }
  // more pointer levels than a declaration may have
  const std::string deep = "void probe(int " + std::string(EXTERN_MAXDEPTH + 1, '*') + "p);";
  EXPECT_TRUE(raises(961, [&] { declare(deep.c_str()); }));
  const std::string deepest = "void probe(int " + std::string(EXTERN_MAXDEPTH, '*') + "p);";
  EXPECT_TRUE(quiet([&] { declare(deepest.c_str()); }));
}

TEST_F(Langc, DirectionListsAreReadArgumentByArgument) {
  struct t_case {
    const char* proto;
    const char* modes;
    int error;  // 0: accepted
  } cases[] = {
      {"void probe(double *a, double *b);", "in , out", 0},
      {"void probe(double *a, double *b);", " inout,in ", 0},
      {"void probe(double *a);", "in,in", 377},
      {"void probe(double *a, double *b);", "in", 378},
      {"void probe(double *a, double *b);", "in out", 378},
      {"void probe(double *a);", "sideways", 377},
      {"void probe(double a[]);", "out", 379},
      {"void probe(double a[]);", "inout", 0},
      {"void probe(double a);", "out", 963},  // a value cannot come back
  };
  for (const t_case& c : cases) {
    if (c.error == 0) {
      EXPECT_TRUE(quiet([&] { EXPECT_EQ(declare(c.proto, c.modes), 1); })) << c.proto << " " << c.modes;
      EXPECT_NE(probe(), nullptr) << c.modes;
    } else {
      EXPECT_TRUE(raises(c.error, [&] { EXPECT_EQ(declare(c.proto, c.modes), 0); })) << c.proto << " " << c.modes;
      EXPECT_EQ(probe(), nullptr) << "a wrong list leaves no entry: " << c.modes;
    }
  }
  ASSERT_TRUE(quiet([&] { declare("void probe(double *a, double *b, double *c);", "in , out,inout"); }));
  const std::vector<int32_t>& d = probe()->getdirections();
  EXPECT_EQ(d, (std::vector<int32_t>{EXTERN_DIR_IN, EXTERN_DIR_OUT, EXTERN_DIR_IN | EXTERN_DIR_OUT}));
  // error 378 names the argument the list lacks
  EXPECT_TRUE(raises(378, [&] { declare("void probe(double *a, double *b);", "in"); }));
  EXPECT_NE(last_error_text().find("2"), std::string::npos) << "[" << last_error_text() << "]";
}

}  // namespace
