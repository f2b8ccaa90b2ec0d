// Structure values shown field by field, and C headers read whole.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include "extern/extern_type.h"
#include "extern/externfunc.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "test_folders.h"

namespace {

// Both headers of the second test are registered against this library; the display test does not
// use it.
const std::string LIB = std::string(test_build_dir()) + "/tests/extern/libzelkexterntest.so";

// Runs f on a temporary file and returns the bytes it wrote. f must leave the stream at its end,
// since the position there is taken as the length.
template <class F>
std::string captured(F f) {
  FILE* out = tmpfile();
  f(out);
  const long n = ftell(out);
  std::string s(size_t(n), '\0');
  // C requires a repositioning between writing and reading one stream, and the length has to be
  // taken before this sets the position back to 0.
  rewind(out);
  EXPECT_EQ(fread(s.data(), 1, s.size(), out), s.size());
  fclose(out);
  return s;
}

TEST(ExternDisplay, AValueShowsItsGivenFieldsAndMarksTheOthers) {
  zlk_extern_type_init();
  ASSERT_TRUE(quiet([] { zlk_extern_type_declare("struct dinner { double d; char c; };"); }));
  ASSERT_TRUE(quiet([] {
    zlk_extern_type_declare("struct dshow { char c; short s; struct dinner in; double d; unsigned int u; };");
  }));
  const t_extern_struct_type* s = zlk_extern_type_find("dshow")->getStruct_type();
  // One flag for each elementary field, the nested structure flattened in place: c, s, in.d, in.c,
  // d, u.
  ASSERT_EQ(s->getFlagstbl_size(), 6);
  std::vector<unsigned char> mem(s->getSize(), 0);
  // Offsets count from the start of dshow: c 0, s 2, in 8 to 23, d 24, u 32. n must be the field's
  // own size, as nothing here checks it.
  auto put = [&](const char* name, const void* v, size_t n) { memcpy(mem.data() + s->searchField(name).offset, v, n); };
  const char c = 'A';
  const int16_t sh = -1;
  const double d = 1.5;
  // Above 2147483647, so a display through a signed int would give -294967296.
  const uint32_t u = 4000000000u;
  put("c", &c, 1);
  put("s", &sh, 2);
  put("d", &d, 8);
  put("u", &u, 4);
  // Only s is marked as not given. Its bytes still hold -1, so the number's absence below is due
  // to the flag and not to empty memory.
  const bool flags[6] = {true, false, true, true, true, true};
  const std::string text = captured([&](FILE* f) { s->display(f, "v", mem.data(), flags); });
  EXPECT_NE(text.find(" 'A' "), std::string::npos) << text;
  EXPECT_EQ(text.find(" -1 "), std::string::npos) << "a field not given shows no value:\n" << text;
  EXPECT_NE(text.find(zlk_getmsginfo(96)), std::string::npos) << text;
  EXPECT_NE(text.find("1.5000000000000000E+00"), std::string::npos) << text;
  EXPECT_NE(text.find(" 4000000000 "), std::string::npos) << text;
  EXPECT_NE(text.find("dinner in"), std::string::npos) << text;

  const std::string tex = captured([&](FILE* f) { s->display_tex(f, "v_1", mem.data(), flags); });
  EXPECT_NE(tex.find("v\\_1"), std::string::npos) << tex;
  // The literal is two backslashes and a newline, the end of a TeX row.
  EXPECT_NE(tex.find("\\\\\n"), std::string::npos) << tex;
  const std::string ml = captured([&](FILE* f) { s->display_ml(f, "a<b", mem.data(), flags); });
  EXPECT_NE(ml.find("a&#60;b"), std::string::npos) << ml;
  EXPECT_NE(ml.find("<mtext> 'A' </mtext>"), std::string::npos) << ml;

  // one field through a nested structure, under a label
  const char* path[] = {"in", "c", nullptr};
  const char inner = 'z';
  // in starts at 8 and its c lies 8 further, so the byte goes to offset 16. Its flag, index 3, is
  // true.
  memcpy(mem.data() + s->searchField(path).offset, &inner, 1);
  const std::string one = captured([&](FILE* f) { s->display_field(f, "v.in.c", mem.data(), flags, path); });
  EXPECT_NE(one.find(" 'z' "), std::string::npos) << one;
  const char* missing[] = {"nosuch", nullptr};
  EXPECT_TRUE(raises(513, [&] { captured([&](FILE* f) { s->display_field(f, "v", mem.data(), flags, missing); }); }));
}

TEST(ExternDisplay, AHeaderDeclaresItsPrototypesOrNamesTheLineThatFails) {
  const std::string good = testing::TempDir() + "zelk_extern_good.h";
  const std::string bad = testing::TempDir() + "zelk_extern_bad.h";
  // The unnamed stream is destroyed at the end of the statement, which closes the file before the
  // registration reads it.
  std::ofstream(good) << "/* two functions */\ndouble twice(double x);\nint foo(int n);\n";
  // The last prototype lacks its semicolon, so the error text is expected to carry the line number
  // 3.
  std::ofstream(bad) << "double twice(double x);\n\nint foo(int n)\n";
  t_externlib_tree* libs = nullptr;
  t_externfunc_tree* funcs = nullptr;
  t_externfunc* last = nullptr;
  // The result is the last function of the header, here foo; twice has to be looked up in the
  // tree.
  ASSERT_TRUE(quiet([&] { last = zlk_externfunc_registerheader(&libs, &funcs, good.c_str(), LIB.c_str()); }));
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->getName(), "foo");
  EXPECT_NE(zlk_externfunc_find(funcs, "twice"), nullptr);
  EXPECT_TRUE(raises(515, [&] { zlk_externfunc_registerheader(&libs, &funcs, bad.c_str(), LIB.c_str()); }));
  EXPECT_NE(last_error_text().find('3'), std::string::npos) << last_error_text();
  EXPECT_TRUE(raises(507, [&] { zlk_externfunc_registerheader(&libs, &funcs, "/no/such/header.h", LIB.c_str()); }));
  size_t n = 0;
  // The text comes back null-terminated with its length in n, and the caller releases it with
  // free.
  char* text = zlk_extern_type_load_Cheader(good.c_str(), n);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(n, strlen(text));
  free(text);
  zlk_genarbre_destroy(funcs);
  zlk_genarbre_destroy(libs);
  remove(good.c_str());
  remove(bad.c_str());
}

}  // namespace
