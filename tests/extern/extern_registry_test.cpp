// The registries: declared types by name, loaded libraries, and the forms of a
// function's name that a library is searched for.
#include <gtest/gtest.h>
#include <string>
#include "extern/extern_type.h"
#include "language/interp/idclass.h"
#include "extern/externfunc.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "test_folders.h"

namespace {

const std::string LIB = std::string(test_build_dir()) + "/tests/extern/libzelkexterntest.so";

TEST(ExternRegistry, TypesAreFoundByNameAndReplacedTypesStayAlive) {
  zlk_extern_type_init();
  t_extern_type* h = zlk_extern_type_declare("RHANDLE");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->getType_indic(), eEXTERN_TYPE_OPAQUE);
  EXPECT_EQ(zlk_extern_type_declare("RHANDLE"), h) << "declaring it again gives the same type";
  EXPECT_EQ(zlk_extern_type_find("RHANDLE"), h);

  ASSERT_TRUE(quiet([] { zlk_extern_type_declare("struct rpt { double x; char tag; };"); }));
  t_extern_type* first = zlk_extern_type_find("rpt");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(quiet([] { zlk_extern_type_declare("struct rpt { int a; int b; int c; };"); }));
  t_extern_type* second = zlk_extern_type_find("rpt");
  ASSERT_NE(second, first);
  EXPECT_EQ(second->getStruct_type()->getNbfields(), 3);
  // the replaced type is still whole for whoever names it
  EXPECT_EQ(first->getStruct_type()->getNbfields(), 2);
  EXPECT_EQ(first->getStruct_type()->getSize(), 16u);
  // 'struct rpt;' names the registered type and changes nothing
  ASSERT_TRUE(quiet([] { zlk_extern_type_declare("struct rpt;"); }));
  EXPECT_EQ(zlk_extern_type_find("rpt"), second);
  // a typedef copies the registered type under the new name, with its own layout
  ASSERT_TRUE(quiet([] { zlk_extern_type_declare("typedef struct rpt rpt2;"); }));
  t_extern_type* copy = zlk_extern_type_find("rpt2");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->getStruct_type(), second->getStruct_type());
  EXPECT_EQ(copy->getStruct_type()->getSize(), 12u);

  // script structure classes share the registry, found by name and by flag
  auto* cls = new t_idclass_type("RCLASS");
  cls->setFlag(321);
  zlk_extern_type_declarestruct(new t_extern_type(cls));
  EXPECT_EQ(zlk_extern_type_find_idclass("RCLASS"), cls);
  EXPECT_EQ(zlk_extern_type_find_idclass(short(321)), cls);
  EXPECT_EQ(zlk_extern_type_find_idclass("rpt"), nullptr);
  auto* cls2 = new t_idclass_type("RCLASS");
  cls2->setFlag(322);
  zlk_extern_type_declarestruct(new t_extern_type(cls2));
  EXPECT_EQ(zlk_extern_type_find_idclass("RCLASS"), cls2);
  EXPECT_EQ(zlk_extern_type_find_idclass(short(321)), cls) << "objects of the old class still find it";

  // a reset empties the registry; what it held stays alive
  zlk_extern_type_reset();
  EXPECT_EQ(zlk_extern_type_find("RHANDLE"), nullptr);
  EXPECT_EQ(zlk_extern_type_find("rpt"), nullptr);
  EXPECT_EQ(second->getStruct_type()->getNbfields(), 3);
  EXPECT_STREQ(zlk_extern_type_find_builtin("t_cctx")->getName(), "t_cctx");
  EXPECT_EQ(zlk_extern_type_find_builtin("t_id_elt")->getType_indic(), eEXTERN_TYPE_BUILTIN_IDS);
}

TEST(ExternRegistry, ALibraryIsOpenedOnceAndTheSearchPathPutBack) {
  t_externlib_tree* libs = nullptr;
  const std::string before = zlk_ltdl_searchpath();
  t_externlib* a = nullptr;
  ASSERT_TRUE(quiet([&] { a = zlk_externlib_load(&libs, LIB.c_str()); }));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(zlk_externlib_load(&libs, LIB.c_str()), a);
  EXPECT_EQ(zlk_ltdl_searchpath(), before);
  int count = 0;
  auto counter = [&](t_externlib_base*) { ++count; };
  zlk_genarbre_forall(libs, counter);
  EXPECT_EQ(count, 1);

  // the forms of a name: FOO_ for foo and FOO, bar_ for BAR, the name itself first
  EXPECT_NE(zlk_externlib_locatefunc("foo", a), nullptr);
  EXPECT_EQ(zlk_externlib_locatefunc("foo", a), zlk_externlib_locatefunc("FOO", a));
  EXPECT_NE(zlk_externlib_locatefunc("BAR", a), nullptr);
  EXPECT_NE(zlk_externlib_locatefunc("twice", a), nullptr);
  EXPECT_EQ(zlk_externlib_locatefunc("nosuch", a), nullptr);

  // a library that is not there, and an empty name, are error 307
  EXPECT_TRUE(raises(307, [&] { EXPECT_EQ(zlk_externlib_load(&libs, "libno_such_zelk.so"), nullptr); }));
  EXPECT_TRUE(raises(307, [&] { EXPECT_EQ(zlk_externlib_load(&libs, ""), nullptr); }));
  EXPECT_EQ(zlk_ltdl_searchpath(), before);
  zlk_genarbre_destroy(libs);
}

TEST(ExternRegistry, AnAdoptedFileAnswersToItsNameWithoutASearch) {
  t_externlib_tree* libs = nullptr;
  const std::string before = zlk_ltdl_searchpath();
  // a name that no folder holds a library of: only the adopted file answers
  t_externlib* a = nullptr;
  ASSERT_TRUE(quiet([&] { a = zlk_externlib_adopt(&libs, "zelkadopted", LIB.c_str()); }));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(quiet([&] { EXPECT_EQ(zlk_externlib_load(&libs, "zelkadopted"), a); }));
  EXPECT_NE(zlk_externlib_locatefunc("foo", a), nullptr);
  EXPECT_EQ(zlk_ltdl_searchpath(), before);
  // the name keeps its library; a file that cannot be opened is refused,
  // reporting nothing, so that the caller may still search by name
  EXPECT_TRUE(quiet([&] { EXPECT_EQ(zlk_externlib_adopt(&libs, "zelkadopted", "/no/such/libzelk.so"), a); }));
  EXPECT_TRUE(quiet([&] { EXPECT_EQ(zlk_externlib_adopt(&libs, "zelkother", "/no/such/libzelk.so"), nullptr); }));
  EXPECT_TRUE(quiet([&] { EXPECT_EQ(zlk_externlib_adopt(&libs, "zelkother", ""), nullptr); }));
  EXPECT_TRUE(raises(307, [&] { EXPECT_EQ(zlk_externlib_load(&libs, "zelkother"), nullptr); }));
  zlk_genarbre_destroy(libs);
}

TEST(ExternRegistry, OverloadsAreChosenByTheirScriptArgumentCount) {
  t_externlib_tree* libs = nullptr;
  t_externfunc_tree* funcs = nullptr;
  ASSERT_TRUE(quiet([&] { zlk_externfunc_registerfunc(&libs, LIB.c_str(), &funcs, "int foo(int n);", nullptr, false); }));
  ASSERT_TRUE(quiet([&] {
    zlk_externfunc_registerfunc(&libs, LIB.c_str(), &funcs, "int bar(int n, ...);", nullptr, true);
  }));
  EXPECT_EQ(zlk_externfunc_find(funcs, "foo", 1), zlk_externfunc_find(funcs, "foo"));
  EXPECT_EQ(zlk_externfunc_find(funcs, "foo", 2), nullptr);
  EXPECT_NE(zlk_externfunc_find(funcs, "bar", 3), nullptr) << "a variadic member takes more";
  EXPECT_EQ(zlk_externfunc_find(funcs, "bar", 0), nullptr);
  EXPECT_EQ(zlk_externfunc_find_minarg(funcs, "bar"), 1);
  EXPECT_EQ(zlk_externfunc_find_minarg(funcs, "nosuch"), 0);
  EXPECT_EQ(zlk_externfunc_find(funcs, "foo")->getaddress(),
            zlk_externlib_locatefunc("FOO_", static_cast<t_externlib*>(libs->getData())));
  zlk_genarbre_destroy(funcs);
  zlk_genarbre_destroy(libs);
}

}  // namespace
