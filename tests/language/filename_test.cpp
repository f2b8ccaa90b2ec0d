// File-name values, the file-name argument of commands, and unary minus of a slot.
#include <climits>
#include <cmath>
#include <cstring>
#include "interp_testing.h"
#include "language/interp/tree_include.h"
#include "language/interp/tree_nodes.h"
#include "runtime/chaine.h"
#include "runtime/filename.h"
#include "runtime/id_elt.h"
#include "../runtime/standin.h"

namespace {

struct FileName : InterpWorld {
  void SetUp() override {
    InterpWorld::SetUp();
    // Registered apart from strings, as at start-up (127: not registered yet).
    if (t_chaine::getregisteredflag() == 127) chaine_vtable_init();
    if (t_filename::getregisteredflag() == 127) filename_vtable_init();
    ctx.setPath("/dir/");
  }
  const t_filename* slot_file(int i) {
    EXPECT_EQ(tag(i), kr_opaque);
    return t_filename::checktype(static_cast<const t_idcommon*>(value(i).obj));
  }
};

TEST_F(FileName, RelativePartAndCopy) {
  t_filename* f = t_filename::buildfrom("/a/b/", "c.t");
  EXPECT_STREQ(f->getfilenameaschar(), "/a/b/c.t");
  EXPECT_STREQ(f->getrelativefilename(), "c.t");
  EXPECT_FALSE(f->isabsolute());
  t_idcommon* c = f->Vcopy();
  f->Vdelete();
  const t_filename* g = t_filename::checktype(static_cast<const t_idcommon*>(c));
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->getfilenameaschar(), "/a/b/c.t");
  EXPECT_STREQ(g->getrelativefilename(), "c.t");
  c->Vdelete();
  t_filename* bare = t_filename::buildfrom(nullptr, "x.t");
  EXPECT_STREQ(bare->getrelativefilename(), "x.t");
  bare->Vdelete();
  t_chaine s(nullptr, 0, strdup("x"));
  EXPECT_TRUE(raises(2, [&] { EXPECT_EQ(t_filename::checktype(&s), nullptr); }));
}

TEST(FileNameDeathTest, AbsoluteNameHasNoRelativePart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  t_filename f(nullptr, "/abs/x.t", true);
  EXPECT_EXIT(f.getrelativefilename(), testing::ExitedWithCode(1), "getrelativefilename");
}

// A bare name, a string and a file name become file names on the path; the file
// name is kept as it is.
TEST_F(FileName, ArgumentsBecomeFileNamesOnThePath) {
  tag(0) = kr_id_elt_tab_nom;
  value(0).elt = new t_id_elt(t_identificateur_syntaxe("bare.t", nullptr, nullptr));
  tree_file_name_run(&ctx, &tag(0), &value(0));
  EXPECT_STREQ(slot_file(0)->getfilenameaschar(), "/dir/bare.t");
  EXPECT_STREQ(slot_file(0)->getrelativefilename(), "bare.t");

  t_chaine text(nullptr, 0, strdup("s.t"));
  tag(1) = kr_nd_opaque;
  value(1).obj = &text;
  tree_file_name_run(&ctx, &tag(1), &value(1));
  EXPECT_STREQ(slot_file(1)->getfilenameaschar(), "/dir/s.t");
  EXPECT_STREQ(text.getBuffer(), "s.t");  // a borrowed string is left alone

  t_idcommon* kept = value(0).obj;
  tree_file_name_nopath_run(&ctx, &tag(0), &value(0));
  EXPECT_EQ(value(0).obj, kept);
  tag(2) = kr_nd_opaque;
  value(2).obj = &text;
  tree_file_name_nopath_run(&ctx, &tag(2), &value(2));
  EXPECT_STREQ(slot_file(2)->getfilenameaschar(), "s.t");
  tree_run_ncleanres(&tag(0), &value(0), 3);

  tag(0) = kr_entier;
  value(0).i = 3;
  EXPECT_TRUE(raises(2, [&] { tree_file_name_run(&ctx, &tag(0), &value(0)); }));
  EXPECT_EQ(tag(0), kr_end);
  tag(0) = kr_end;
  EXPECT_TRUE(raises(2, [&] { tree_file_name_run(&ctx, &tag(0), &value(0)); }));
}

TEST_F(FileName, UnaryMinusOfNumbersInPlace) {
  struct t_case {
    absrun_enum tag;
    double d;
    long long l;
    absrun_enum out;
    double outd;
    long long outl;
  };
  const t_case cases[] = {
      {kr_entier, 0, 5, kr_entier, 0, -5},
      {kr_entier, 0, -7, kr_entier, 0, 7},
      {kr_entier, 0, INT32_MIN, kr_entierlong, 0, 2147483648LL},  // does not fit in 32 bits
      {kr_entierlong, 0, 1LL << 40, kr_entierlong, 0, -(1LL << 40)},
      {kr_double, 2.5, 0, kr_double, -2.5, 0},
      {kr_double, -0.0, 0, kr_double, 0.0, 0},
  };
  for (const t_case& c : cases) {
    tag(0) = c.tag;
    if (c.tag == kr_double) value(0).d = c.d;
    else if (c.tag == kr_entier) value(0).i = int32_t(c.l);
    else value(0).l = c.l;
    EXPECT_TRUE(quiet([&] { tree_neg_run(&ctx, &tag(0), &value(0)); })) << c.l << " " << c.d;
    ASSERT_EQ(tag(0), c.out) << c.l << " " << c.d;
    if (c.out == kr_entier) { EXPECT_EQ(value(0).i, c.outl); }
    if (c.out == kr_entierlong) { EXPECT_EQ(value(0).l, c.outl); }
    if (c.out == kr_double) {
      EXPECT_EQ(value(0).d, c.outd);
      EXPECT_EQ(std::signbit(value(0).d), std::signbit(c.outd)) << c.d;
    }
  }
  // 0.0 gives -0.0: only the sign bit changes.
  tag(0) = kr_double;
  value(0).d = 0.0;
  tree_neg_run(&ctx, &tag(0), &value(0));
  EXPECT_TRUE(std::signbit(value(0).d));
  tag(0) = kr_end;
  EXPECT_TRUE(raises(102, [&] { tree_neg_run(&ctx, &tag(0), &value(0)); }));
}

}  // namespace
