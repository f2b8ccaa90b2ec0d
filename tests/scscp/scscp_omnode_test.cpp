// The node tree of received objects and its cursor readers, over both decoders.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "scscp/om_capture.h"

namespace {

// Decodes small objects, given as literal XML or produced by the writers, and walks the resulting
// nodes with a cursor passed by address to each reader. A reader that returns 1 has moved the
// cursor on, so calls follow the order of the elements. After a 0 the cursor may stay, move or
// become null, depending on the reader and the failure, so the tests check it or set it again.
// Strings from SCSCP_omnode_getrawstring belong to the caller, who frees them.
TEST(OpenMathTree, ReadersOfEachElement) {
  t_omdecoded d(
      "<OMOBJ><OMA><OMS cd=\"arith1\" name=\"plus\" id=\"s\"/><OMSTR></OMSTR><OMI>2147483648</OMI>"
      "<OMF hex=\"3FF0000000000000\"/><OMV name=\"x\"/><OMR href=\"#r\"/><OMI> -12xyz</OMI></OMA></OMOBJ>");
  ASSERT_TRUE(d.ok()) << d.code();
  // The cursor starts on the OMS, the first child of the OMA, not on the OMA itself.
  SCSCP_omnode_t* c = d.inside();
  // a symbol keeps its three attributes in order
  std::string names;
  for (SCSCP_omattr* a = SCSCP_xmlnode_getattr(c); a; a = SCSCP_xmlattr_getnext(a)) names += std::string(a->name) + ",";
  EXPECT_EQ(names, "cd,name,id,");
  const char *cd = nullptr, *name = nullptr, *text = nullptr;
  EXPECT_EQ(SCSCP_xmlnode_readOMS(&c, &cd, &name), 1);
  EXPECT_STREQ(cd, "arith1");
  SCSCP_omnode_t* at = c;
  EXPECT_EQ(SCSCP_xmlnode_readOMSTR(&c, &text), 0);  // no text: it stays put
  EXPECT_EQ(c, at);
  // The failed read did not move the cursor, so the empty OMSTR is stepped over by hand.
  c = c->next;
  int i = 0;
  size_t z = 0;
  at = c;
  // 2147483648 is 2^31, one more than a 32-bit int holds.
  EXPECT_EQ(SCSCP_xmlnode_readOMIint(&c, &i), 0);  // out of range; the cursor moves all the same
  EXPECT_EQ(c, at->next);
  c = at;
  EXPECT_EQ(SCSCP_xmlnode_readOMIsizet(&c, &z), 1);
  EXPECT_EQ(z, 2147483648u);
  double f = 0;
  // Sign 0, exponent 3FF (the bias, so 2^0) and a zero fraction give exactly 1.0.
  EXPECT_EQ(SCSCP_xmlnode_readOMFdouble(&c, &f), 1);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(SCSCP_xmlnode_readOMV(&c, &name), 1);
  EXPECT_STREQ(name, "x");
  EXPECT_EQ(SCSCP_xmlnode_readOMR(&c, &text), 1);
  EXPECT_STREQ(text, "#r");
  // Leading blanks are skipped and reading stops at the first character that is no digit, so "
  // -12xyz" gives -12.
  EXPECT_EQ(SCSCP_xmlnode_readOMIint(&c, &i), 1);
  EXPECT_EQ(i, -12);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(SCSCP_xmlnode_readOMIint(&c, &i), 0);  // past the end
}

TEST(OpenMathTree, BinaryValues) {
  const std::string obj = om_object(
      [](SCSCP_stFileclient** s) {
        SCSCP_io_writeOMIint(s, -1, nullptr, nullptr);
        SCSCP_io_writeOMSTR(s, "", nullptr, nullptr);
        SCSCP_io_writeOMIstr(s, "123456789012", nullptr, nullptr);
        SCSCP_io_writeOMFdouble(s, -0.75, "f", nullptr);  // the binary form carries no id
      },
      SCSCP_encodingtype_Binary);
  t_omdecoded d(obj);
  ASSERT_TRUE(d.ok()) << d.code();
  EXPECT_EQ(d.stream()->lastencoding, 1);
  SCSCP_omnode_t* c = d.inside();
  size_t z = 0;
  EXPECT_EQ(SCSCP_xmlnode_readOMIsizet(&c, &z), 1);
  // The -1 is not refused: it wraps to 2^64 - 1 and the reader still returns 1.
  EXPECT_EQ(z, 18446744073709551615u);
  const char* text = nullptr;
  EXPECT_EQ(SCSCP_xmlnode_readOMSTR(&c, &text), 0);
  c = c->next;
  int i = 0;
  EXPECT_EQ(c->kind, 2);
  EXPECT_EQ(SCSCP_xmlnode_readOMIstr(&c, &text), 1);
  // The integer was written without a sign; the binary decoder adds the "+", so comparisons with
  // the written text must allow for it.
  EXPECT_STREQ(text, "+123456789012");
  double f = 0;
  // The decoder stores the double as its hex bits: -0.75 is -1.5 * 2^-1, so sign and exponent give
  // BFE and the fraction .5 gives 8.
  EXPECT_STREQ(SCSCP_xmlnode_findattr(c, "hex"), "BFE8000000000000");
  EXPECT_EQ(SCSCP_xmlnode_readOMFdouble(&c, &f), 1);
  EXPECT_EQ(f, -0.75);
  EXPECT_EQ(SCSCP_xmlnode_readOMIint(&c, &i), 0);
}

// Raw text is the subtree as XML, with its texts escaped again (libxml2 has
// decoded the entities of what it read).
TEST(OpenMathTree, RawText) {
  t_omdecoded d("<OMOBJ><OMA><OMS cd=\"arith1\" name=\"plus\"/><OMI>1</OMI><OMSTR>a&lt;b&amp;c</OMSTR>"
                "<OMV name=\"q&quot;&lt;\"/></OMA></OMOBJ>");
  ASSERT_TRUE(d.ok());
  SCSCP_omnode_t* c = d.inside();
  const char* want[] = {"<OMS cd=\"arith1\" name=\"plus\"/>", "<OMI>1</OMI>", "<OMSTR>a&lt;b&amp;c</OMSTR>",
                        "<OMV name=\"q&quot;&lt;\"/>"};
  for (const char* w : want) {
    char* raw = SCSCP_omnode_getrawstring(c, nullptr);
    EXPECT_STREQ(raw, w);
    // The computed size leaves out the terminating zero.
    EXPECT_EQ(strlen(raw), SCSCP_omnode_getrawstring_computesize(c));
    free(raw);
    c = c->next;
  }
  // The loop ran the cursor off the last sibling, so it starts again, at the third child.
  c = d.inside()->next->next;
  const char* text = nullptr;
  EXPECT_EQ(SCSCP_xmlnode_readOMSTR(&c, &text), 1);
  EXPECT_STREQ(text, "a<b&c");
  // A null node gives an allocated empty string, not null, so it is freed like the others.
  char* empty = SCSCP_omnode_getrawstring(nullptr, nullptr);
  EXPECT_STREQ(empty, "");
  free(empty);
}

// The string "a<b&c" written, received and read back, in both encodings.
TEST(OpenMathTree, MarkupInAStringTravels) {
  const std::string xml = om_written([](auto s) { SCSCP_io_writeOMSTR(s, "a<b&c", nullptr, nullptr); });
  EXPECT_EQ(xml, "<OMSTR>a&lt;b&amp;c</OMSTR>");
  for (SCSCP_encodingtype e : {SCSCP_encodingtype_XML, SCSCP_encodingtype_Binary}) {
    t_omdecoded d(om_object([](auto s) { SCSCP_io_writeOMSTR(s, "a<b&c", nullptr, nullptr); }, e));
    ASSERT_TRUE(d.ok()) << e;
    SCSCP_omnode_t* c = d.inside();
    const char* text = nullptr;
    ASSERT_EQ(SCSCP_xmlnode_readOMSTR(&c, &text), 1);
    EXPECT_STREQ(text, "a<b&c");
    // Reading moved c past the only element, hence the fresh start; raw text is XML even when the
    // object came in binary.
    char* raw = SCSCP_omnode_getrawstring(d.inside(), nullptr);
    EXPECT_STREQ(raw, "<OMSTR>a&lt;b&amp;c</OMSTR>");
    free(raw);
  }
}

TEST(OpenMathTree, Searching) {
  {
    t_omdecoded d("<OMOBJ><OMA><OMS cd=\"a\" name=\"f\"/><OMI>1</OMI></OMA></OMOBJ>");
    SCSCP_omnode_t* c = d.root();
    // On success the cursor lands on the first child of the OMA found.
    EXPECT_EQ(SCSCP_xmlnode_readbeginOMA(&c), 1);
    EXPECT_EQ(SCSCP_omnode_getname(c), std::string("OMS"));
  }
  {
    // only first children are searched
    t_omdecoded d("<OMOBJ><OMATTR><OMATP><OMS cd=\"a\" name=\"k\"/><OMI>2</OMI></OMATP><OMA><OMS cd=\"a\" "
                  "name=\"f\"/></OMA></OMATTR></OMOBJ>");
    SCSCP_omnode_t* c = d.root();
    // The OMA is the second child of OMATTR, behind OMATP, so the search misses it and leaves the
    // cursor at the root.
    EXPECT_EQ(SCSCP_xmlnode_readbeginOMA(&c), 0);
    EXPECT_EQ(c, d.root());
    c = d.root();
    ASSERT_EQ(SCSCP_xmlnode_readbeginOMATP(&c), 1);
    int v = 0;
    EXPECT_EQ(SCSCP_xmlnode_readpairOMSOMIint(&c, "a", "k", &v), 1);
    EXPECT_EQ(v, 2);
    c = d.root()->children->children->children;
    EXPECT_EQ(SCSCP_xmlnode_readcheckOMS(&c, "a", "nothing"), 0);
    // A symbol that does not match leaves the cursor null although an OMI follows it; keep a copy
    // to try another name.
    EXPECT_EQ(c, nullptr);
  }
}

// A request too large for a block gets one of its own; the next small one
// starts a new block of 64000 bytes.
TEST(OpenMathTree, StorageBlocks) {
  SCSCP_omdoc* doc = SCSCP_omdoc_init();
  ASSERT_NE(SCSCP_omdoc_allocateinnode(doc, 10), nullptr);
  SCSCP_buffer_list* first = doc->blocks;
  EXPECT_EQ(first->capacity + sizeof(SCSCP_buffer_list), 64000u);
  ASSERT_NE(SCSCP_omdoc_allocateinnode(doc, 63960), nullptr);
  EXPECT_NE(doc->blocks, first);
  // An oversized block holds just the request and 2 bytes more, which leaves no room for the 8
  // bytes asked for next.
  EXPECT_EQ(doc->blocks->capacity, 63960u + 2);
  EXPECT_EQ(doc->blocks->previous, first);
  ASSERT_NE(SCSCP_omdoc_allocateinnode(doc, 8), nullptr);
  EXPECT_EQ(doc->blocks->capacity + sizeof(SCSCP_buffer_list), 64000u);
  EXPECT_EQ(SCSCP_omdoc_allocateinnode(doc, size_t(1) << 62), nullptr);  // refused before allocating
  SCSCP_omdoc_clear(doc);
}

TEST(OpenMathTree, KindsByName) {
  // The prefixes "om:" and "OM:" are ignored, but the element name is case-sensitive; an unknown
  // name gives 0.
  EXPECT_EQ(SCSCP_omnode_typefromname("om:OMA"), 16);
  EXPECT_EQ(SCSCP_omnode_typefromname("OM:OMOBJ"), 24);
  EXPECT_EQ(SCSCP_omnode_typefromname("OMR"), 30);
  EXPECT_EQ(SCSCP_omnode_typefromname("oma"), 0);
  EXPECT_STREQ(SCSCP_omnode_namefromtype(2), "OMI");
  EXPECT_EQ(SCSCP_omnode_namefromtype(99), nullptr);
}

}  // namespace
