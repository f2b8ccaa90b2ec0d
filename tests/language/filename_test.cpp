// File-name values, the file-name argument of commands, and unary minus of a slot.
#include <climits>
#include <cmath>
#include <cstring>
#include "interp_testing.h"
#include "language/interp/tree_include.h"
#include "language/interp/tree_nodes.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include <unistd.h>
#include <string>
#include "../runtime/standin.h"

namespace {

// Fixture with the string and file-name kinds registered and a path set, which is what turning a
// slot into a file name needs.
struct FileName : InterpWorld {
  void SetUp() override {
    InterpWorld::SetUp();
    // Registered apart from strings, as at start-up (127: not registered yet).
    zlk_test_ensurekind<t_chaine>(chaine_vtable_init, 148);
    zlk_test_ensurekind<t_filename>(filename_vtable_init, 152);
    // Ends with a slash, as buildfrom adds none when it joins two parts: "dir" and "f" give "dirf"
    // further down.
    ctx.setPath("/dir/");
  }
  // Gives the file name held in a slot. For an object of another kind checktype raises error 2 and
  // returns null, so the slot must already have been converted.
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
  // The original goes before the copy is read, so the copy has to own its text and its split into
  // directory and relative part.
  f->Vdelete();
  const t_filename* g = t_filename::checktype(static_cast<const t_idcommon*>(c));
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->getfilenameaschar(), "/a/b/c.t");
  EXPECT_STREQ(g->getrelativefilename(), "c.t");
  c->Vdelete();
  // Without a directory the whole name is the relative part.
  t_filename* bare = t_filename::buildfrom(nullptr, "x.t");
  EXPECT_STREQ(bare->getrelativefilename(), "x.t");
  bare->Vdelete();
  t_chaine s(nullptr, 0, strdup("x"));
  EXPECT_TRUE(raises(2, [&] { EXPECT_EQ(t_filename::checktype(&s), nullptr); }));
}

TEST(FileNameDeathTest, AbsoluteNameHasNoRelativePart) {
  // In this style the child process starts the test program afresh and runs only this test,
  // instead of carrying on from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The last argument marks the name as absolute. Asking such a name for its relative part ends
  // the program with status 1, not with an ordinary error.
  t_filename f(nullptr, "/abs/x.t", true);
  EXPECT_EXIT(f.getrelativefilename(), testing::ExitedWithCode(1), "getrelativefilename");
}

// A bare name, a string and a file name become file names on the path; the file
// name is kept as it is.
TEST_F(FileName, ArgumentsBecomeFileNamesOnThePath) {
  tag(0) = kr_id_elt_tab_nom;
  value(0).elt = new t_id_elt(t_identificateur_syntaxe("bare.t", nullptr, nullptr));
  // Converts the slot in place: the bare name is replaced by a file name object that the slot
  // owns.
  tree_file_name_run(&ctx, &tag(0), &value(0));
  EXPECT_STREQ(slot_file(0)->getfilenameaschar(), "/dir/bare.t");
  EXPECT_STREQ(slot_file(0)->getrelativefilename(), "bare.t");

  t_chaine text(nullptr, 0, strdup("s.t"));
  // Marks the string as borrowed. It lives on the stack, so neither the conversion nor the
  // cleaning of the slot may free it.
  tag(1) = kr_nd_opaque;
  value(1).obj = &text;
  tree_file_name_run(&ctx, &tag(1), &value(1));
  EXPECT_STREQ(slot_file(1)->getfilenameaschar(), "/dir/s.t");
  EXPECT_STREQ(text.getBuffer(), "s.t");  // a borrowed string is left alone
  // An absolute name is not put under the path.
  t_chaine abs(nullptr, 0, strdup("/data/abs.t"));
  tag(3) = kr_nd_opaque;
  value(3).obj = &abs;
  tree_file_name_run(&ctx, &tag(3), &value(3));
  EXPECT_STREQ(slot_file(3)->getfilenameaschar(), "/data/abs.t");
  EXPECT_TRUE(slot_file(3)->isabsolute());
  // Slot 3 is cleaned by itself. Slots 0 to 2 are still needed and are cleaned together further
  // down.
  tree_run_ncleanres(&tag(3), &value(3), 1);

  t_idcommon* kept = value(0).obj;
  tree_file_name_nopath_run(&ctx, &tag(0), &value(0));
  // The slot already holds a file name, so the very same object must remain, with no copy made.
  EXPECT_EQ(value(0).obj, kept);
  tag(2) = kr_nd_opaque;
  value(2).obj = &text;
  tree_file_name_nopath_run(&ctx, &tag(2), &value(2));
  // This variant leaves out the path: the same string gave /dir/s.t above.
  EXPECT_STREQ(slot_file(2)->getfilenameaschar(), "s.t");
  tree_run_ncleanres(&tag(0), &value(0), 3);

  tag(0) = kr_entier;
  value(0).i = 3;
  // A number cannot name a file. The error also empties the slot, and a slot that is empty from
  // the start gives the same error.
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
  // The smallest 32-bit integer is -2147483648. Its negation, 2147483648, is one above the
  // largest, so the slot has to change to the 64-bit type.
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
      // Needed besides the comparison of values, because 0.0 and -0.0 compare equal.
      EXPECT_EQ(std::signbit(value(0).d), std::signbit(c.outd)) << c.d;
    }
  }
  // 0.0 gives -0.0: only the sign bit changes.
  tag(0) = kr_double;
  value(0).d = 0.0;
  tree_neg_run(&ctx, &tag(0), &value(0));
  EXPECT_TRUE(std::signbit(value(0).d));
  tag(0) = kr_end;
  // Negating an empty slot is error 102, the code that abs gives for a missing operand.
  EXPECT_TRUE(raises(102, [&] { tree_neg_run(&ctx, &tag(0), &value(0)); }));
}

std::string text_of(const t_idcommon* v) {
  if (t_filename::issametype(v)) return t_filename::cast_const(v)->getfilenameaschar();
  const char* b = t_chaine::issametype(v) ? t_chaine::cast_const(v)->getBuffer() : nullptr;
  return b ? b : "<none>";
}

// A file name behaves as its path for sums, equality, length and indexing.
TEST_F(FileName, BehavesAsItsPath) {
  t_filename* dir = t_filename::buildfrom("dir/", "f");
  EXPECT_STREQ(dir->getfilenameaschar(), "dir/f");
  EXPECT_STREQ(dir->getrelativefilename(), "f");
  t_filename* glued = t_filename::buildfrom("dir", "f");
  EXPECT_STREQ(glued->getfilenameaschar(), "dirf");
  t_chaine* ext = new t_chaine(nullptr, 0, strdup(".t"));
  t_chaine* same = new t_chaine(nullptr, 0, strdup("dir/f"));

  struct {
    t_idcommon *a, *b;
    bool isfilename;
    const char* sum;
  } const sums[] = {
      {dir, ext, true, "dir/f.t"}, {ext, dir, false, ".tdir/f"}, {dir, glued, false, "dir/fdirf"}};
  for (const auto& c : sums) {
    // The operands serve again in later rows and in the comparisons, so the sum must be a new
    // object, and it is the only one freed here.
    t_idcommon* r = zlk_id_add(&ctx, c.a, 0, c.b, 0);
    // A file name plus a string stays a file name. A string plus a file name, or two file names,
    // give a plain string.
    EXPECT_EQ(t_filename::issametype(r), c.isfilename) << c.sum;
    EXPECT_EQ(t_chaine::issametype(r), !c.isfilename) << c.sum;
    EXPECT_EQ(text_of(r), c.sum);
    r->Vdelete();
  }
  struct {
    t_idcommon *a, *b;
    bool equal;
  } const cmps[] = {{dir, same, true}, {same, dir, true}, {dir, ext, false}, {dir, glued, false}, {dir, dir, true}};
  for (const auto& c : cmps) {
    // The table has the mixed pair in both orders, since the comparison is chosen by the kinds of
    // both operands.
    EXPECT_EQ(zlk_id_cmpeq<bool>(c.a, c.b), c.equal) << text_of(c.a) << " " << text_of(c.b);
    EXPECT_EQ(zlk_id_cmpne<bool>(c.a, c.b), !c.equal) << text_of(c.a) << " " << text_of(c.b);
  }
  EXPECT_EQ(dir->Vsize(0, 0), 5);
  bool isnew = false;
  // Characters 2 to 3 of "dir/f", counted from 1 with both ends included, are "ir". The part is a
  // string, as it no longer names a file.
  t_idcommon* part = dir->Vextract_multiplevalues(&ctx, tabnum_borne{2, 3, 1, 1}, isnew);
  EXPECT_TRUE(t_chaine::issametype(part));
  EXPECT_EQ(text_of(part), "ir");
  part->Vdelete();
  t_accessor acc;
  // The length is 5, so a range ending at 6 goes one past the end and must be refused.
  acc.setBorne(tabnum_borne{5, 6, 1, 1});
  EXPECT_TRUE(raises(392, [&] { EXPECT_FALSE(dir->Vsupport_extract(&ctx, &acc, 1)); }));
  for (t_idcommon* o : {static_cast<t_idcommon*>(dir), static_cast<t_idcommon*>(glued), static_cast<t_idcommon*>(ext),
                        static_cast<t_idcommon*>(same)})
    o->Vdelete();
}

// Copies share one stream: closing through one closes it for all.
TEST_F(FileName, OpenFilesShareTheirStream) {
  zlk_test_ensurekind<t_fileio>(fileio_vtable_init, 151);
  char path[] = "/tmp/zelk_fileio_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // mkstemp is used only to get a unique existing file. Its descriptor is closed because the file
  // is opened again by name.
  close(fd);
  t_fileio* f = filerw_openwrite(path);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isopenwrite());
  t_idcommon* copy = f->Vcopy();
  EXPECT_NE(filerw_getwritestream(f), nullptr);
  // Closed through the copy, after which f must report the closed state too: no stream to write
  // to, and a second close is refused.
  EXPECT_EQ(filerw_close(copy), 1);
  EXPECT_STREQ(f->getStatusname(), zlk_getmsginfo(78));
  EXPECT_TRUE(raises(72, [&] { EXPECT_EQ(filerw_getwritestream(f), nullptr); }));
  EXPECT_TRUE(raises(70, [&] { EXPECT_EQ(filerw_close(f), 0); }));
  // Closing ends the stream but not the objects, so both still have to be deleted.
  copy->Vdelete();
  f->Vdelete();

  t_fileio* r = filerw_openread(path);
  ASSERT_NE(r, nullptr);
  // The file is open, but for reading, so this is another error than the 72 given for a closed
  // one.
  EXPECT_TRUE(raises(491, [&] { EXPECT_EQ(filerw_getwritestream(r), nullptr); }));
  r->Vdelete();
  unlink(path);
  // The file has just been removed, so opening it for reading fails with an error and a null
  // result.
  EXPECT_TRUE(raises(254, [&] { EXPECT_EQ(filerw_openread(path), nullptr); }));
  t_chaine s(nullptr, 0, strdup("x"));
  EXPECT_TRUE(raises(490, [&] { EXPECT_EQ(filerw_close(&s), 0); }));
  // An object without a name must still give an allocated, empty details text, which the caller
  // frees.
  t_fileio bare(static_cast<char*>(nullptr));
  const char *name, *type;
  char* details = nullptr;
  bare.Vinspect(&name, &type, &details);
  EXPECT_STREQ(details, "");
  free(details);
}

}  // namespace
