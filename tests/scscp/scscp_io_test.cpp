// The OpenMath writers, byte for byte, in both encodings.
#include <gtest/gtest.h>
#include <string>
#include "scscp/om_capture.h"

namespace {

using W = std::function<void(SCSCP_stFileclient**)>;
// Turns bytes into upper-case hexadecimal with one space between them, so the tables can hold
// expected bytes as readable text and a mismatch prints legibly. The two bytes 0x01 0x7F become
// "01 7F"; an empty string stays empty.
const std::string hexed(const std::string& s) {
  std::string out;
  // Room for two digits, the space and the terminating zero that snprintf adds.
  char b[4];
  // The loop variable has to be unsigned: where char is signed, the byte 0x80 would be promoted to
  // a negative int and print as FFFFFF80, cut to the buffer, instead of 80.
  for (unsigned char c : s) {
    snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  // The loop leaves a space after the last byte. The test for empty matters because pop_back on an
  // empty string is undefined.
  if (!out.empty()) out.pop_back();
  return out;
}

// The rows sit on both sides of each change of form. In the first byte, 0x80 added to the token
// marks four-byte sizes and 0x40 marks an id: 127 is 01 7F but 128 is 81 00 00 00 80, and a
// variable with an id starts with 45 instead of 05. An integer beyond 32 bits goes out as decimal
// text with its sign, and a null string as a single space.
TEST(OpenMathWriter, BinaryTokens) {
  // 256 is the first length that no longer fits in one byte, so it forces the long form of a
  // symbol; 300 is 0x12C, seen in the row as 00 00 01 2C.
  const std::string name256(256, 'n'), text300(300, 's');
  const struct {
    const char* what;
    W write;
    std::string bytes;  // hexadecimal, or the start of them
    // When true, only the start of the output is compared. The two long rows use it, since their
    // header is the point and the hundreds of repeated letters after it are not.
    bool prefix;
  } cases[] = {
      {"127", [](auto s) { SCSCP_io_writeOMIint(s, 127, nullptr, nullptr); }, "01 7F", false},
      {"-128", [](auto s) { SCSCP_io_writeOMIint(s, -128, nullptr, nullptr); }, "01 80", false},
      {"128", [](auto s) { SCSCP_io_writeOMIint(s, 128, nullptr, nullptr); }, "81 00 00 00 80", false},
      {"-129", [](auto s) { SCSCP_io_writeOMIint(s, -129, nullptr, nullptr); }, "81 FF FF FF 7F", false},
      {"long long 2^40", [](auto s) { SCSCP_io_writeOMIlonglong(s, 1LL << 40, nullptr, nullptr); },
       hexed(std::string("\x02\x0D+1099511627776")), false},
      {"size 2147483648", [](auto s) { SCSCP_io_writeOMIsizet(s, 2147483648ULL, nullptr); },
       hexed(std::string("\x02\x0A+2147483648")), false},
      {"text -5", [](auto s) { SCSCP_io_writeOMIstr(s, "-5", nullptr, nullptr); }, "02 01 2D 35", false},
      {"text 5", [](auto s) { SCSCP_io_writeOMIstr(s, "5", nullptr, nullptr); }, "02 01 2B 35", false},
      {"string of 300", [&](auto s) { SCSCP_io_writeOMSTR(s, text300.c_str(), nullptr, nullptr); },
       "86 00 00 01 2C", true},
      {"null string", [](auto s) { SCSCP_io_writeOMSTR(s, nullptr, nullptr, nullptr); }, "06 01 20", false},
      {"symbol", [](auto s) { SCSCP_io_writeOMS(s, "a", "bc", nullptr, nullptr); }, "08 01 02 61 62 63", false},
      {"symbol with a long name", [&](auto s) { SCSCP_io_writeOMS(s, "a", name256.c_str(), nullptr, nullptr); },
       "88 00 00 00 01 00 00 01 00 61 6E", true},
      {"variable with id", [](auto s) { SCSCP_io_writeOMV(s, "x", "i", nullptr); }, "45 01 01 78 69", false},
      {"OMA with id a1", [](auto s) { SCSCP_io_writebeginOMA(s, "a1", nullptr); }, "50 02 61 31", false},
      {"float 1", [](auto s) { SCSCP_io_writeOMFdouble(s, 1.0, nullptr, nullptr); },
       "03 3F F0 00 00 00 00 00 00", false},
      {"float text", [](auto s) { SCSCP_io_writeOMFstr(s, "-2", nullptr, nullptr); }, "03 C0 00 00 00 00 00 00 00",
       false},
      {"reference", [](auto s) { SCSCP_io_writeOMR(s, "r", nullptr); }, "1F 01 72", false},
      {"object", [](auto s) { SCSCP_io_writebeginOMOBJ(s, nullptr), SCSCP_io_writeendOMOBJ(s, nullptr); }, "18 19",
       false},
  };
  for (const auto& c : cases) {
    const std::string got = hexed(om_written(c.write, SCSCP_encodingtype_Binary));
    // The cut is made on the hexadecimal text, by the length of the expected text. Output shorter
    // than that is returned whole by substr, so the comparison fails instead of throwing.
    if (c.prefix) EXPECT_EQ(got.substr(0, c.bytes.size()), c.bytes) << c.what;
    else EXPECT_EQ(got, c.bytes) << c.what;
  }
}

// The expected texts are exact, down to the double space in a float with an id. Doubles carry 17
// significant digits, enough to read the same value back, which is why -0.1 appears as
// -1.0000000000000001E-01. A null string loses its id even when one is given.
TEST(OpenMathWriter, XmlElements) {
  const struct {
    const char* what;
    W write;
    std::string text;
  } cases[] = {
      {"float", [](auto s) { SCSCP_io_writeOMFdouble(s, 1.0, nullptr, nullptr); },
       "<OMF dec=\"+1.0000000000000000E+00\" />"},
      {"float with id", [](auto s) { SCSCP_io_writeOMFdouble(s, -0.1, "f", nullptr); },
       "<OMF  id=\"f\" dec=\"-1.0000000000000001E-01\" />"},
      {"null string", [](auto s) { SCSCP_io_writeOMSTR(s, nullptr, "i", nullptr); }, "<OMSTR></OMSTR>"},
      {"string with id", [](auto s) { SCSCP_io_writeOMSTR(s, "t", "i", nullptr); }, "<OMSTR id=\"i\" >t</OMSTR>"},
      {"symbol", [](auto s) { SCSCP_io_writeOMS(s, "arith1", "plus", nullptr, nullptr); },
       "<OMS cd=\"arith1\" name=\"plus\" />"},
      {"symbol with id", [](auto s) { SCSCP_io_writeOMS(s, "a", "b", "c", nullptr); },
       "<OMS cd=\"a\" name=\"b\" id=\"c\" />"},
      {"OMA with id a1", [](auto s) { SCSCP_io_writebeginOMA(s, "a1", nullptr); }, "<OMA id=\"a1\" >"},
      {"integers", [](auto s) {
         // Several writes in one row share a stream, so their elements follow each other in the
         // expected text with nothing between them.
         SCSCP_io_writeOMIint(s, -7, nullptr, nullptr);
         SCSCP_io_writeOMIlonglong(s, -(1LL << 40), "k", nullptr);
         // The largest 64-bit value, 2^64 - 1: passed through a signed type it would come out as
         // -1.
         SCSCP_io_writeOMIsizet(s, 18446744073709551615ULL, nullptr);
       },
       "<OMI>-7</OMI><OMI id=\"k\" >-1099511627776</OMI><OMI>18446744073709551615</OMI>"},
      {"error", [](auto s) { SCSCP_io_writeOMEwithOMSOMSTR(s, "scscp1", "error_memory", "m", nullptr); },
       "<OME><OMS cd=\"scscp1\" name=\"error_memory\" /><OMSTR>m</OMSTR></OME>"},
      {"reference", [](auto s) { SCSCP_io_writeOMR(s, "#r1", nullptr); }, "<OMR href=\"#r1\" />"},
      {"framing", [](auto s) {
         // The object is written without a line end, so the newline before the end instruction in
         // the expected text comes from the framing writers.
         SCSCP_io_writeSCSCPSTART(s, nullptr);
         SCSCP_io_write(s, "<OMOBJ/>", nullptr);
         SCSCP_io_writeSCSCPEND(s, nullptr);
       },
       "<?scscp start ?>\n<OMOBJ/>\n<?scscp end ?>\n"},
      // markup in a text or an attribute value is escaped; the raw writers keep theirs
      {"escaped string", [](auto s) { SCSCP_io_writeOMSTR(s, "a<b&c>\"", nullptr, nullptr); },
       "<OMSTR>a&lt;b&amp;c&gt;\"</OMSTR>"},
      {"escaped attributes", [](auto s) { SCSCP_io_writeOMV(s, "x\"/><OMI>1</OMI><OMV name=\"y", "&", nullptr); },
       "<OMV name=\"x&quot;/>&lt;OMI>1&lt;/OMI>&lt;OMV name=&quot;y\" id=\"&amp;\" />"},
      {"raw", [](auto s) { SCSCP_io_writef(s, nullptr, "<OMI>", "1", "</OMI>", nullptr); }, "<OMI>1</OMI>"},
  };
  for (const auto& c : cases) EXPECT_EQ(om_written(c.write), c.text) << c.what;
  // OMFOREIGN has no binary form: nothing is written and no code is set
  SCSCP_status st = SCSCP_status_getinitializer();
  // The status is captured by reference, so what the writer left in it can still be checked after
  // the stream is gone.
  std::string bin = om_written(
      [&](auto s) { EXPECT_EQ(SCSCP_io_writebeginOMFOREIGN(s, nullptr, &st), 0); }, SCSCP_encodingtype_Binary);
  EXPECT_EQ(bin, "");
  // A caller therefore learns of this refusal from the return value alone, not from the status.
  EXPECT_EQ(st.code, 0);
}

}  // namespace
