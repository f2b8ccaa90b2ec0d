// String values: repetition, concatenation, order, extraction, user formats and
// the formatted messages of the "msg" family.
#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "coef/coefcree.h"
#include "language/interp/macroarg.h"
#include "language/interp/msgfmt_an.h"
#include "language/interp_testing.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include <unistd.h>
#include "runtime/messages/messages.h"
#include "series/values/values.h"
#include "../../runtime/standin.h"

namespace {

// Catalogue message n with its conversions filled in order.
std::string errtext(int n, std::vector<std::string> args = {}) {
  // Conversions left over once the arguments run out are copied as they stand.
  std::string f = zlk_getmsgerror(n), r;
  size_t k = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == '%') {
      // Copies one percent sign; this increment and the loop's own step over the pair, so "%%"
      // becomes "%" and uses up no argument.
      r += f[i++];
    } else if (f[i] == '%' && k < args.size()) {
      // Jumps to the conversion letter, so a width or length mark before it disappears too; the
      // loop then steps past the letter.
      i = f.find_first_of("dsc", i);
      r += args[k++];
    } else {
      r += f[i];
    }
  }
  return r;
}

class StringValue : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    // Must run before a test builds a string, since the tests call its virtual operations.
    zlk_test_ensurekind<t_chaine>(chaine_vtable_init, 148);
  }
  static t_constante* num(double x) { return new t_constante(nullptr, coef_dbl2coef(x)); }
  // Gives the string its own heap copy. A null argument makes a string with no buffer at all,
  // which the tests below keep apart from an empty one.
  static t_chaine* str(const char* s) { return new t_chaine(nullptr, 0, s ? strdup(s) : nullptr); }
  static std::string text(const t_idcommon* o) {
    EXPECT_TRUE(t_chaine::issametype(o));
    const char* b = t_chaine::cast_const(o)->getBuffer();
    return b ? b : "<none>";
  }
};

TEST_F(StringValue, RepetitionCountsAndErrors) {
  // A count of 0 and an empty text both give a string without a buffer, not "". A negative count
  // is error 481, a fractional one 482.
  struct {
    const char* s;
    double n;
    const char* want;  // null: an error and no result
    int err;
  } const cases[] = {
      {"ab", 3, "ababab", 0},    {"ab", 1, "ab", 0},       {"ab", 0, "<none>", 0}, {"", 4, "<none>", 0},
      {nullptr, 2, "<none>", 0}, {"ab", -1, nullptr, 481}, {"ab", 1.5, nullptr, 482},
  };
  for (const auto& c : cases) {
    for (int swapped = 0; swapped <= 1; ++swapped) {
      SCOPED_TRACE(std::string(c.s ? c.s : "(none)") + " * " + std::to_string(c.n) + (swapped ? " swapped" : ""));
      t_chaine* s = str(c.s);
      t_constante* k = num(c.n);
      t_idcommon* r = nullptr;
      // The 0 after each operand marks it as not temporary, so the product must leave both to the
      // test, which deletes them at the end of each pass.
      auto run = [&] { r = swapped ? zlk_id_mul(&ctx, k, 0, s, 0) : zlk_id_mul(&ctx, s, 0, k, 0); };
      if (c.want) {
        EXPECT_TRUE(quiet(run));
        ASSERT_NE(r, nullptr);
        // Holds for a count of 1 as well: the result is a new object even when its text equals the
        // operand's.
        EXPECT_NE(r, s);
        EXPECT_EQ(text(r), c.want);
        r->Vdelete();
      } else {
        EXPECT_TRUE(raises(c.err, run));
        EXPECT_EQ(r, nullptr);
      }
      EXPECT_EQ(text(s), c.s ? c.s : "<none>");  // operands that are not temporaries stay
      s->Vdelete();
      k->Vdelete();
    }
  }
}

// A temporary string receives the repeated text itself; the temporary constant
// goes, also when the repetition fails (the sanitizer sees a leak otherwise).
TEST_F(StringValue, RepetitionConsumesTemporaries) {
  t_chaine* s = str("xy");
  t_idcommon* r = zlk_id_mul(&ctx, s, 1, num(2), 1);
  // The result is the temporary operand itself, so the single Vdelete below releases both.
  EXPECT_EQ(r, s);
  EXPECT_EQ(text(r), "xyxy");
  r->Vdelete();
  // The operands are created inside the call and no pointer to them is kept, so only the
  // multiplication can release them on its error path.
  EXPECT_TRUE(raises(481, [&] { EXPECT_EQ(zlk_id_mul(&ctx, num(-2), 1, str("xy"), 1), nullptr); }));
  // 20 letters times 1e18 is 2e19, above 2^64, which is about 1.84e19.
  EXPECT_TRUE(raises(375, [&] { EXPECT_EQ(zlk_id_mul(&ctx, str("abcdefghijklmnopqrst"), 1, num(1e18), 1), nullptr); }));
}

// length * count past 2^64 is error 375 with -1; the session goes on and a named
// string keeps its text.
TEST_F(StringValue, RepetitionSizeOverflowIsARunTimeError) {
  t_chaine named(strdup("v"), 0, strdup("abcdefghijklmnopqrst"));
  t_constante* k = num(1e18);
  // Starts as a non-null pointer, so the null checked below must come from the call.
  t_idcommon* r = k;
  const auto errs = reported_while([&] { r = zlk_id_mul(&ctx, &named, 0, k, 0); }).texts;
  EXPECT_EQ(r, nullptr);
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_EQ(errs[0], errtext(375, {"-1"}));
  EXPECT_STREQ(named.getBuffer(), "abcdefghijklmnopqrst");
  k->Vdelete();
  named.deleteName();
}

TEST_F(StringValue, ConcatenationAndOrder) {
  // The order column holds the sign of the comparison. A string without a buffer sorts before an
  // empty one, and two without a buffer are equal. Joining a missing text to "" gives "", but
  // joining two missing texts gives no buffer.
  struct {
    const char *a, *b, *sum;
    int order;
  } const cases[] = {
      {"ab", "cd", "abcd", -1}, {"cd", "ab", "cdab", 1}, {"ab", "ab", "abab", 0},  {"", "x", "x", -1},
      {nullptr, "", "", -1},    {"", nullptr, "", 1},    {nullptr, nullptr, "<none>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(none)") + " , " + (c.b ? c.b : "(none)"));
    t_chaine* a = str(c.a);
    t_chaine* b = str(c.b);
    t_idcommon* s = zlk_id_add(&ctx, a, 0, b, 0);
    EXPECT_EQ(text(s), c.sum);
    s->Vdelete();
    EXPECT_EQ(zlk_id_cmpeq<bool>(a, b), c.order == 0);
    EXPECT_EQ(zlk_id_cmpne<bool>(a, b), c.order != 0);
    EXPECT_EQ(zlk_id_cmplt<bool>(a, b), c.order < 0);
    EXPECT_EQ(zlk_id_cmple<bool>(a, b), c.order <= 0);
    EXPECT_EQ(zlk_id_cmpgt<bool>(a, b), c.order > 0);
    EXPECT_EQ(zlk_id_cmpge<bool>(a, b), c.order >= 0);
    // A switch case matches exactly when the strings compare equal; the string "1" below does not
    // match the number 1, as no conversion takes place.
    EXPECT_EQ(a->Vswitchcase(b), c.order == 0);
    a->Vdelete();
    b->Vdelete();
  }
  t_chaine* s = str("1");
  t_constante* one = num(1);
  EXPECT_FALSE(s->Vswitchcase(one));
  EXPECT_TRUE(raises(82, [&] { EXPECT_EQ(zlk_id_mul(&ctx, s, 0, s, 0), nullptr); }));
  one->Vdelete();
  s->Vdelete();
}

TEST_F(StringValue, ExtractionBounds) {
  t_chaine s(nullptr, 0, strdup("abc"));
  // Bounds count from 1 and include both ends: 3 to 3 of "abc" is "c". INT32_MIN leaves a side
  // open, so 2 to open gives "bc" and open to 2 gives "ab". Past the end is error 392, below 1 is
  // 393, reversed bounds are 156 and a step of 2 is 537.
  struct {
    int first, last, step;
    const char* want;
    int err;
  } const cases[] = {
      {3, 3, 1, "c", 0},         {2, INT32_MIN, 1, "bc", 0}, {INT32_MIN, 2, 1, "ab", 0}, {4, 4, 1, nullptr, 392},
      {0, 0, 1, nullptr, 393},   {3, 2, 1, nullptr, 156},    {1, 3, 2, nullptr, 537},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ":" + std::to_string(c.last));
    bool isnew = false;
    t_idcommon* r = nullptr;
    auto run = [&] { r = s.Vextract_multiplevalues(&ctx, tabnum_borne{c.first, c.last, c.step, 1}, isnew); };
    t_accessor acc;
    // The same bounds go through the accessor, so that the check made by Vsupport_extract and the
    // extraction itself must agree, down to the error number.
    acc.setBorne(tabnum_borne{c.first, c.last, c.step, 1});
    if (c.want) {
      EXPECT_TRUE(quiet(run));
      EXPECT_EQ(text(r), c.want);
      EXPECT_TRUE(isnew);
      r->Vdelete();
      EXPECT_TRUE(quiet([&] { EXPECT_TRUE(s.Vsupport_extract(&ctx, &acc, 1)); }));
    } else {
      EXPECT_TRUE(raises(c.err, run));
      EXPECT_EQ(r, nullptr);
      EXPECT_TRUE(raises(c.err, [&] { EXPECT_FALSE(s.Vsupport_extract(&ctx, &acc, 1)); }));
    }
  }
  // The message carries the bound asked for, 4, and then the length of "abc", 3.
  EXPECT_EQ(reported_while([&] { s.Extract(4, 4); }).texts, std::vector<std::string>{errtext(392, {"4", "3"})});
  t_chaine none(nullptr, 0, nullptr);
  // A string with no buffer has its own error, raised even for bounds that would suit a one-letter
  // text.
  EXPECT_TRUE(raises(391, [&] { EXPECT_EQ(none.Extract(1, 1), nullptr); }));
  EXPECT_EQ(s.Vsize(0, 0), 3);
  // Only dimension 0 has a size; another one raises error 22 and yields -1.
  EXPECT_TRUE(raises(22, [&] { EXPECT_EQ(s.Vsize(1, 0), -1); }));
}

TEST_F(StringValue, TextEditing) {
  t_chaine s(nullptr, 0, nullptr);
  EXPECT_FALSE(s.cmpeq(""));
  // The result counts the bytes produced, not those of the format: "100% sure" has 9. The
  // zlk_fputs call after it appends its text uninterpreted, so "%d" stays in the buffer.
  EXPECT_EQ(zlk_fprintf(&s, "100%% sure"), 9);
  EXPECT_EQ(zlk_fputs(" %d", &s), 3);
  EXPECT_STREQ(s.getBuffer(), "100% sure %d");
  s = "ok";
  const char* kept = s.getBuffer();
  s = "o";
  EXPECT_EQ(s.getBuffer(), kept);  // a shorter text reuses the buffer
  EXPECT_TRUE(s.cmpeq("o"));
  s.FormatSet("<%s|%s>", "a", "bc");
  EXPECT_STREQ(s.getBuffer(), "<a|bc>");
  t_chaine* f = t_chaine::Format(-42);
  EXPECT_STREQ(f->getBuffer(), "-42");
  f->Vdelete();
}

// The splitter: "%%" pairs from the left, escapes are replaced in every piece.
TEST(FormatCutting, Pieces) {
  // The first piece is the text before the first conversion, empty when the format starts with
  // one; each later piece starts at its conversion and runs up to the next. "%%%d" pairs its first
  // two signs, leaving "%d" as a piece. An unknown escape such as \q is kept, and a lone backslash
  // at the end is dropped.
  struct {
    const char* format;
    std::vector<std::string> pieces;
  } const cases[] = {
      {"", {""}},
      {"plain %% text", {"plain %% text"}},
      {"%g", {"", "%g"}},
      {"x=%g y=%5.2f\\n", {"x=", "%g y=", "%5.2f\n"}},
      {"%%%%d\\n", {"%%%%d\n"}},
      {"%%%d", {"%%", "%d"}},
      {"abc%%%", {"abc%%", "%"}},
      {"a\\\\n\\tb\\", {"a\\n\tb"}},
      {"\\q%d\\r", {"\\q", "%d\r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    filenum_write_format* l = filenum_extract_format(c.format);
    std::vector<std::string> got;
    // Each piece is copied into a std::string, so the list can be freed before the comparison.
    for (filenum_write_format* p = l; p; p = p->next) got.push_back(p->str);
    filenum_write_format_free(l);
    EXPECT_EQ(got, c.pieces);
  }
}

TEST_F(StringValue, UserFormatOfOneValue) {
  t_constante* x = num(1.5);
  t_chaine* s = t_chaine::Format("x=%g!", x);
  EXPECT_STREQ(s->getBuffer(), "x=1.5!");
  s->Vdelete();
  EXPECT_TRUE(raises(530, [&] {
    // One value fills only the first conversion. The text up to the second is kept, and a string
    // is still returned along with error 530, so it has to be deleted here.
    t_chaine* t = t_chaine::Format("%g and %g", x);
    EXPECT_STREQ(t->getBuffer(), "1.5 and ");
    t->Vdelete();
  }));
  x->Vdelete();
}

// The "msg" driver on a string target, with its errors in order.
TEST_F(StringValue, FormattedMessages) {
  // The errors column is compared whole, so both number and order count. In "%%%%d" all the signs
  // pair up, leaving 0 conversions for 1 value. The lone last sign of "abc%%%" counts as a
  // conversion, so one value passes the count check; "abc%" is written before errors 529 and 429
  // follow. Error 429 gives the first value position 2.
  struct {
    const char* format;
    std::vector<double> numbers;
    bool stringarg;
    const char* want;
    std::vector<std::string> errors;
  } const cases[] = {
      {"x=%g y=%g\\n", {1.5, 2}, false, "x=1.5 y=2\n", {}},
      // checked before a byte is written: the counts, then each value
      {"x=%g y=%g\\n", {1.5}, false, "", {errtext(1607, {"msg", "2", "1"})}},
      {"x=%g\\n", {}, true, "", {errtext(429, {"2", "msg"})}},
      {"%%%%d\\n", {5}, false, "", {errtext(1607, {"msg", "0", "1"})}},
      {"%%%%d\\n", {}, false, "%%d\n", {}},
      {"%%%d\\n", {5}, false, "%5\n", {}},
      {"abc%%%", {5}, false, "abc%",
       {errtext(529, {"?"}), errtext(429, {"2", "msg"})}},
      {"no conversion %%", {1, 2}, false, "", {errtext(1607, {"msg", "0", "2"})}},
      {"no conversion %%", {}, false, "no conversion %", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // Sized to the exact number of values, because this size is what the driver compares with the
    // conversions of the format.
    t_vectorptr<t_macroarg*> args(c.numbers.size() + (c.stringarg ? 1 : 0));
    uint64_t k = 0;
    // The string takes slot 0, ahead of any numbers, and so meets the first conversion.
    if (c.stringarg) args[k++] = new t_macroarg(nullptr, static_cast<t_idcommon*>(str("s")));
    for (double d : c.numbers) args[k++] = new t_macroarg(nullptr, static_cast<t_idcommon*>(num(d)));
    t_chaine out(nullptr, 0, nullptr);
    const auto errs = reported_while([&] { msgfmt(&out, c.format, args, "msg"); }).texts;
    // A message refused before writing leaves no buffer, which is read here as an empty text.
    EXPECT_STREQ(out.getBuffer() ? out.getBuffer() : "", c.want);
    EXPECT_EQ(errs, c.errors);
  }
}

// Into a file: the message lands on the stream while it is open for writing.
TEST_F(StringValue, FormattedMessagesIntoFiles) {
  zlk_test_ensurekind<t_fileio>(fileio_vtable_init, 151);
  char path[] = "/tmp/zelk_msgfmt_XXXXXX";
  // Rewrites the X's in place, which is why path is a writable array. Only the name is needed, so
  // the descriptor is closed before the file is opened again by path.
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  t_vectorptr<t_macroarg*> args(1);
  args[0] = new t_macroarg(nullptr, static_cast<t_idcommon*>(num(2.5)));
  t_fileio* f = filerw_openwrite(path);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(quiet([&] { filerw_msgfmt(f, "v=%g\\n", args); }));
  filerw_close(f);
  // Closing ends the stream but not the object, so f can still be passed: writing to it is error
  // 72, and it needs its own Vdelete.
  EXPECT_TRUE(raises(72, [&] { filerw_msgfmt(f, "v=%g\\n", args); }));
  f->Vdelete();
  // Read back only after filerw_close, when the buffered text has reached the file.
  FILE* in = fopen(path, "r");
  char line[32] = {0};
  ASSERT_NE(fgets(line, sizeof line, in), nullptr);
  fclose(in);
  EXPECT_STREQ(line, "v=2.5\n");
  t_fileio* r = filerw_openread(path);
  // An open stream is not enough: one opened for reading is refused with 491, not with the 72 of a
  // closed one.
  EXPECT_TRUE(raises(491, [&] { filerw_msgfmt(r, "v=%g", args); }));
  r->Vdelete();
  unlink(path);
}

}  // namespace
