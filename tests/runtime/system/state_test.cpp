/*
 * Checks the process-wide settings of the runtime: output streams, language, limits on settings
 * and the choice of renderer, along with the small text helpers beside them. Streams, language and
 * environment variables outlive a test, so the tests that change them save the old value or return
 * to a known one before they end. The language tests finish on "fr". Message texts belong to the
 * calling thread, and renderers are shared between contexts, so those tests compare pointers as
 * well as contents.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "runtime/renderers/render.h"
#include "runtime/objects/cctx.h"
#include "runtime/records/setting_ranges.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/messages/zlk_language.h"
#include "startup/zlk_startup.h"
#include "runtime/system/zlk_state.h"

TEST(State, StreamSaveAndRestore) {
  FILE* out0 = zlk_getstdout();
  FILE *a = tmpfile(), *b = tmpfile();
  zlk_pushstdout(a);
  zlk_pushstdout(b);  // one slot: this save overwrites the first
  EXPECT_EQ(zlk_popstdout(), a);
  EXPECT_EQ(zlk_popstdout(), a);
  // Both pops returned a, so the slot no longer holds the stream saved at the start. It has to be
  // set by hand, before a and b are closed below.
  zlk_setstdout(out0);

  FILE *err0 = zlk_getstderr(), *warn0 = zlk_getstdwarn();
  EXPECT_EQ(zlk_pushstderr(a), a);
  EXPECT_EQ(zlk_getstderr(), a);
  EXPECT_EQ(zlk_getstdwarn(), a);  // warnings follow errors
  // The pop returns the warning stream, and the next line finds the error stream back too: one
  // push saves both.
  EXPECT_EQ(zlk_popstderr(), warn0);
  EXPECT_EQ(zlk_getstderr(), err0);
  fclose(a);
  fclose(b);
}

TEST(State, NumberTexts) {
  struct Case {
    int v, digits;
    const char* text;
  } cases[] = {{0, 1, "0"},       {-5, 2, "-5"},           {9, 1, "9"},
               {10, 2, "10"},     {2147483647, 10, "2147483647"}, {INT_MIN, 11, "-2147483648"}};
  for (const Case& c : cases) {
    // The count includes the minus sign: -5 gives 2, and INT_MIN gives 10 digits plus the sign,
    // 11. INT_MIN also has no positive counterpart in an int.
    EXPECT_EQ(donne_nb_chiffre(c.v), c.digits) << c.v;
    char* t = num_char(c.v);
    EXPECT_STREQ(t, c.text);
    free(t);
  }
  struct Url {
    const char *in, *out;
  } urls[] = {{"", ""}, {"   ", "%20%20%20"}, {"a b/c d", "a%20b/c%20d"}};
  for (const Url& u : urls) {
    char* t = strtourl(u.in);
    // Each space grows from one character to three while the slash stays, so the 7 characters of
    // "a b/c d" become 11.
    EXPECT_STREQ(t, u.out);
    free(t);
  }
}

TEST(State, SettingLimits) {
  int32_t v = 7;
  EXPECT_EQ(set_check_varglobale(&v, 1, 9, 1), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(set_check_varglobale(&v, 1, 9, 9), 1);
  EXPECT_EQ(set_check_varglobale(&v, 1, 9, 0), 0);
  EXPECT_EQ(set_check_varglobale(&v, 1, 9, 10), 0);
  // Both bounds are accepted, and the refused 0 and 10 left the last good value in place.
  EXPECT_EQ(v, 9);
  uint64_t s = 5;
  EXPECT_EQ(set_check_varglobale_sizet(&s, 0, 10, 0), 1);
  EXPECT_EQ(set_check_varglobale_sizet(&s, 1, 0xFFFFFFFFFFFull, 0x100000000000ull), 0);
  // The refused value is one above the upper bound. The stored 0 stays although it is below this
  // call's lower bound of 1, as only the new value is checked.
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(table_varglobal_int[ZLK_RANGE_affc][0], 1);
  EXPECT_EQ(table_varglobal_int[ZLK_RANGE_affc][1], 9);
  EXPECT_EQ(table_varglobal_sizet[ZLK_RANGE_memhomog][1], 0xFFFFFFFFFFFull);
}

TEST(Language, Choice) {
  ASSERT_EQ(set_language("fr", 1), 1);
  EXPECT_EQ(zlk_getlanguageext(), nullptr);
  zlk_seterrorflag(0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(set_language("EN", 0), 0);  // case counts for a change
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZELK[ 1 ] : la langue 'EN' n'est pas disponible\n");
  zlk_seterrorflag(0);
  EXPECT_STREQ(zlk_get_Language(), "fr");
  EXPECT_EQ(set_language("en", 1), 1);
  EXPECT_EQ(set_language("EN", 1), 1);  // same language ignoring case: nothing changes
  EXPECT_STREQ(zlk_getlanguageext(), "en");
  EXPECT_EQ(set_language("de", 1), 0);
  EXPECT_STREQ(zlk_get_Language(), "en");
  set_language("fr", 1);
}

// LANG, then LC_MESSAGES, taking their first two letters; "C" has one letter only.
TEST(Language, DefaultFromEnvironment) {
  struct Case {
    const char *lang, *messages, *want;
  } cases[] = {
      {"en_US.UTF-8", "fr", "en"}, {"fr_FR", "en", "fr"}, {"C", "en_GB", "en"}, {"C", "fr_FR", "fr"},
      {"de_DE", "fr", "fr"},       {"de_DE", nullptr, "en"}, {nullptr, nullptr, "en"}, {"fr", nullptr, "fr"},
  };
  const char* saved[2] = {getenv("LANG"), getenv("LC_MESSAGES")};
  // Copies are needed because setenv and unsetenv may invalidate what getenv returned; the saved
  // pointers serve afterwards only to tell unset from empty.
  std::string keep[2] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};
  unsetenv("LC_ALL");
  for (const Case& c : cases) {
    // Starting from "fr" shows that a result of "en" was really chosen and not left over from the
    // previous case.
    set_language("fr", 1);
    if (c.lang) setenv("LANG", c.lang, 1); else unsetenv("LANG");
    if (c.messages) setenv("LC_MESSAGES", c.messages, 1); else unsetenv("LC_MESSAGES");
    zlk_setdefaultlanguage();
    EXPECT_STREQ(zlk_get_Language(), c.want) << (c.lang ? c.lang : "-") << " " << (c.messages ? c.messages : "-");
  }
  if (saved[0]) setenv("LANG", keep[0].c_str(), 1); else unsetenv("LANG");
  if (saved[1]) setenv("LC_MESSAGES", keep[1].c_str(), 1); else unsetenv("LC_MESSAGES");
  set_language("fr", 1);
}

// Each thread has ten slots: a text stays valid for ten further lookups.
TEST(Language, MessageRing) {
  zlk_nl_catd cat = zlk_getlanguagemsg(0);
  ASSERT_NE(cat, ZLK_CATD_FAILURE);
  const char* first = zlk_getlanguage_catgets(cat, 2, 302, "");
  std::string kept = first;
  const char* slots[10] = {first};
  for (int k = 1; k < 10; ++k) slots[k] = zlk_getlanguage_catgets(cat, 2, 291, "");
  EXPECT_EQ(kept, first);  // nine more lookups leave it alone
  const char* eleventh = zlk_getlanguage_catgets(cat, 2, 291, "");
  // The first lookup and the nine in the loop filled the ten slots, so this one reuses the first,
  // and the text behind first is overwritten.
  EXPECT_EQ(eleventh, slots[0]);
  const char* other = nullptr;
  std::thread([&] { other = zlk_getlanguage_catgets(cat, 2, 302, ""); }).join();
  // Only addresses are compared: the thread has ended, so the text behind other must not be read.
  for (const char* s : slots) EXPECT_NE(other, s);
  // A default longer than a slot is cut, not written past it.
  std::string big(3000, 'x');
  EXPECT_EQ(strlen(zlk_getlanguage_catgets(cat, 2, 99999, big.c_str())), 1023u);
}

TEST(State, RendererChoice) {
  struct Case {
    int setting, kind;
  } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 4}, {7, 0}, {-1, 0}};
  t_cctx ctx;
  for (const Case& c : cases) {
    zlk_setrender(&ctx, c.setting);
    ASSERT_NE(ctx.getRender(), nullptr);
    EXPECT_EQ(ctx.getRender()->getkind(), c.kind) << c.setting;
  }
  // one renderer per kind, shared by the contexts that chose it: a change of
  // renderer neither leaks the old one nor frees one still in use
  t_cctx other;
  zlk_setrender(&other, 4);
  zlk_setrender(&ctx, 2);
  zlk_setrender(&ctx, 4);
  EXPECT_EQ(ctx.getRender(), other.getRender());
  t_cctx::setLocalCctx(&ctx);
  zlk_setrender(nullptr, 2);  // null: the current context
  EXPECT_EQ(ctx.getRender()->getkind(), 2);
  // ctx is a local object, so it must stop being the current context before it goes away. The next
  // call then has neither an argument nor a current context and yields an empty text.
  t_cctx::setLocalCctx(nullptr);
  EXPECT_STREQ(zlk_get_chemin_history(nullptr), "");
}
