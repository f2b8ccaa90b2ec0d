// OpenMath writers. Every byte goes through the write channel's buffer; a
// message normally leaves in one send, at the flush before its end instruction.
#include "scscp/protocol/scscp_io.h"
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "scscp/protocol/scscp_omnode.h"

namespace {

// Writes OpenMath elements and the framing instructions of a message onto a stream, as XML text or
// as binary tokens. The small helpers at the top feed bytes to the stream's write channel and
// record a failure as SCSCP_STATUS_ERRNO; the element writers check the stream pointer first, then
// pick the form from writeencoding. No nesting is tracked, so the caller must pair begin and end
// writers and keep the encoding unchanged inside an element. A writer gives 1 on success and 0 on
// failure, and a failed one may already have put part of its element.
bool binary(SCSCP_stFileclient** stream) { return (*stream)->writeencoding == SCSCP_encodingtype_Binary; }

// Dereferences the stream without a test, so the public writers call SCSCP_io_checkNULL before
// they come here.
int put(SCSCP_stFileclient** stream, const void* data, size_t length, SCSCP_status* status) {
  if (SCSCP_fileio_write(&(*stream)->write, data, length)) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  return 0;
}

int puts_(SCSCP_stFileclient** stream, const char* text, SCSCP_status* status) {
  return put(stream, text, strlen(text), status);
}

int putbyte(SCSCP_stFileclient** stream, int byte, SCSCP_status* status) {
  const unsigned char b = (unsigned char)byte;
  return put(stream, &b, 1, status);
}

// The shifts put the most significant byte first whatever the host's byte order: 300 goes out as
// 00 00 01 2C.
int putbe32(SCSCP_stFileclient** stream, uint32_t v, SCSCP_status* status) {
  const unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                              (unsigned char)v};
  return put(stream, b, 4, status);
}

// The text escaped as element text or as an attribute value, written in spans.
int putescaped(SCSCP_stFileclient** stream, const char* text, bool attribute, SCSCP_status* status) {
  // A null text counts as empty and succeeds, so a missing name gives an empty attribute value
  // rather than a failure.
  if (!text) return 1;
  // The quote needs escaping just in attribute values, which the writers here delimit with double
  // quotes.
  const char* special = attribute ? "&<\"" : "&<>";
  while (*text) {
    // The span up to the next special character goes out in one piece. For x&y that is x, then the
    // escape of the ampersand, then y.
    const size_t plain = strcspn(text, special);
    if (plain && !put(stream, text, plain, status)) return 0;
    text += plain;
    // strcspn also stops at the terminator, which must not reach the escaper.
    if (!*text) break;
    char esc[8];
    char* e = SCSCP_xmlescape(esc, text, 1, attribute);
    if (!put(stream, esc, size_t(e - esc), status)) return 0;
    ++text;
  }
  return 1;
}

const char* nonull(const char* s) { return s ? s : ""; }

}  // namespace

// Both levels are tested, the address and the pointer behind it, so a stream not yet connected is
// reported instead of dereferenced.
int SCSCP_io_checkNULL(SCSCP_stFileclient** stream, SCSCP_status* status) {
  if (stream && *stream) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_STREAMOBJECTNULL);
  return 0;
}

int SCSCP_io_write(SCSCP_stFileclient** stream, const char* text, SCSCP_status* status) {
  return SCSCP_io_checkNULL(stream, status) && puts_(stream, nonull(text), status);
}

// Takes a length instead of stopping at a terminator, so the data may hold zero bytes.
int SCSCP_io_writelen(SCSCP_stFileclient** stream, const void* data, size_t length, SCSCP_status* status) {
  return SCSCP_io_checkNULL(stream, status) && put(stream, data, length, status);
}

int SCSCP_io_writef(SCSCP_stFileclient** stream, SCSCP_status* status, ...) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  va_list ap;
  va_start(ap, status);
  int ok = 1;
  // The end is known by a null pointer alone, so the caller must pass one of pointer type last. A
  // null text in the middle ends the list early and the rest is not written.
  while (const char* t = va_arg(ap, const char*))
    if (!puts_(stream, t, status)) {
      // Leaves the loop rather than the function, since va_end must run on this path too.
      ok = 0;
      break;
    }
  va_end(ap);
  return ok;
}

int SCSCP_io_flush(SCSCP_stFileclient** stream, SCSCP_status* status) {
  // The line feed goes in first so that it leaves with the data; a peer that reads by line, as
  // SCSCP_io_ReadPI does, needs it. If it cannot be put, the channel is not flushed.
  if (!SCSCP_io_checkNULL(stream, status) || !puts_(stream, "\n", status)) return 0;
  if (SCSCP_fileio_flush(&(*stream)->write)) return 1;
  SCSCP_status_seterror(status, SCSCP_STATUS_ERRNO);
  return 0;
}

// The id is escaped and the name is not, so the name must be a ready element name.
int SCSCP_io_write_XMLbegin(SCSCP_stFileclient** stream, const char* name, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  if (!id) return puts_(stream, "<", status) && puts_(stream, name, status) && puts_(stream, ">", status);
  return puts_(stream, "<", status) && puts_(stream, name, status) && puts_(stream, " id=\"", status) &&
         putescaped(stream, id, true, status) && puts_(stream, "\" >", status);
}

// An id changes the token: 0x40 is added for a one-byte length, 0xC0 for a four-byte one. OMA is
// 16, so an id of 3 bytes gives 80, 3 and the id, while an id of 300 bytes gives 208, four length
// bytes and the id.
int SCSCP_io_write_binarybegin(SCSCP_stFileclient** stream, int token, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  if (!id) return putbyte(stream, token, status);
  const size_t n = strlen(id);
  if (n <= 255) {
    if (!putbyte(stream, token + 0x40, status) || !putbyte(stream, int(n), status)) return 0;
  } else if (!putbyte(stream, token + 0xC0, status) || !putbe32(stream, uint32_t(n), status)) {
    return 0;
  }
  return put(stream, id, n, status);
}

// Lays out the token, then all lengths, then all texts without terminators. Token 8 with scscp1,
// call_id and no id gives 8, 6, 7, scscp1call_id.
int SCSCP_io_write_binarytagscharid2(SCSCP_stFileclient** stream, int token, const char* text1, const char* text2,
                                     const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  const char* texts[3] = {nonull(text1), text2, id};
  size_t lengths[3] = {strlen(texts[0]), text2 ? strlen(text2) : 0, id ? strlen(id) : 0};
  const bool two = text2 != nullptr;
  // One long text switches every length to four bytes, since a single flag in the token covers
  // them all.
  const bool longform = lengths[0] > 255 || lengths[1] > 255 || lengths[2] > 255;
  // The flags add up: token 8 becomes 0x48 with an id, 0x88 with a long text and 0xC8 with both.
  if (id) token += 0x40;
  if (longform) token += 0x80;
  if (!putbyte(stream, token, status)) return 0;
  for (int k = 0; k < 3; ++k) {
    // An absent text2 or id gets no length at all, while an empty one gets length 0, so null and
    // empty differ on the wire.
    if ((k == 1 && !two) || (k == 2 && !id)) continue;
    if (!(longform ? putbe32(stream, uint32_t(lengths[k]), status) : putbyte(stream, int(lengths[k]), status)))
      return 0;
  }
  for (int k = 0; k < 3; ++k)
    if (texts[k] && !put(stream, texts[k], lengths[k], status)) return 0;
  return 1;
}

// The null second text drops out entirely, which leaves the one-text layout: token 5 with the name
// x gives 5, 1, x.
int SCSCP_io_write_binarytagscharid(SCSCP_stFileclient** stream, int token, const char* text, const char* id,
                                    SCSCP_status* status) {
  return SCSCP_io_write_binarytagscharid2(stream, token, text, nullptr, id, status);
}

// The mask keeps the low byte, so -1 goes out as 255. A value outside -128 to 127 would lose bits,
// which is why the integer writers below test the range first.
int SCSCP_io_writeOMIchar_binary(SCSCP_stFileclient** stream, int value, SCSCP_status* status) {
  return SCSCP_io_checkNULL(stream, status) && putbyte(stream, 1, status) && putbyte(stream, value & 0xFF, status);
}

// 0x81 is the one-byte integer token 1 with the long flag 0x80. The value 300 gives 81 00 00 01
// 2C.
int SCSCP_io_writeOMIint32_binary(SCSCP_stFileclient** stream, int32_t value, SCSCP_status* status) {
  return SCSCP_io_checkNULL(stream, status) && putbyte(stream, 0x81, status) &&
         putbe32(stream, uint32_t(value), status);
}

namespace {

// The name serves XML and the token serves binary, so both arguments must denote the same element.
int writebegin(SCSCP_stFileclient** stream, const char* name, int token, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  return binary(stream) ? SCSCP_io_write_binarybegin(stream, token, id, status)
                        : SCSCP_io_write_XMLbegin(stream, name, id, status);
}

int writeend(SCSCP_stFileclient** stream, const char* tag, int token, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  return binary(stream) ? putbyte(stream, token, status) : puts_(stream, tag, status);
}

}  // namespace

// Goes through writeend because no id is taken here. In this and the following pairs the closing
// token is the opening one plus 1.
int SCSCP_io_writebeginOMOBJ(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return writeend(stream, "<OMOBJ>", 24, status);
}
int SCSCP_io_writeendOMOBJ(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return writeend(stream, "</OMOBJ>", 25, status);
}
int SCSCP_io_writebeginOMA(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status) {
  return writebegin(stream, "OMA", 16, id, status);
}
int SCSCP_io_writeendOMA(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return writeend(stream, "</OMA>", 17, status);
}
int SCSCP_io_writebeginOMATTR(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status) {
  return writebegin(stream, "OMATTR", 18, id, status);
}
int SCSCP_io_writeendOMATTR(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return writeend(stream, "</OMATTR>", 19, status);
}
int SCSCP_io_writebeginOMATP(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status) {
  return writebegin(stream, "OMATP", 20, id, status);
}
int SCSCP_io_writeendOMATP(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return writeend(stream, "</OMATP>", 21, status);
}
int SCSCP_io_writebeginOME(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status) {
  return writebegin(stream, "OME", 22, id, status);
}
int SCSCP_io_writeendOME(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return writeend(stream, "</OME>", 23, status);
}
int SCSCP_io_writebeginOMBIND(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status) {
  return writebegin(stream, "OMBIND", 26, id, status);
}
int SCSCP_io_writeendOMBIND(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return writeend(stream, "</OMBIND>", 27, status);
}
int SCSCP_io_writebeginOMFOREIGN(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status) {
  // Binary is refused before a byte is put, and no status is set for it, so the result alone
  // tells.
  if (!SCSCP_io_checkNULL(stream, status) || binary(stream)) return 0;
  return SCSCP_io_write_XMLbegin(stream, "OMFOREIGN", id, status);
}
int SCSCP_io_writeendOMFOREIGN(SCSCP_stFileclient** stream, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status) || binary(stream)) return 0;
  return puts_(stream, "</OMFOREIGN>", status);
}

int SCSCP_io_writeOMS(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* id,
                      SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  // The binary layout needs both texts, so a null cd or name is sent as an empty one of length 0.
  if (binary(stream)) return SCSCP_io_write_binarytagscharid2(stream, 8, nonull(cd), nonull(name), id, status);
  int ok = puts_(stream, "<OMS cd=\"", status) && putescaped(stream, cd, true, status) &&
           puts_(stream, "\" name=\"", status) && putescaped(stream, name, true, status);
  // This piece starts with the quote that closes the name; the last piece closes whichever value
  // came last, so it fits with and without an id.
  if (ok && id) ok = puts_(stream, "\" id=\"", status) && putescaped(stream, id, true, status);
  return ok && puts_(stream, "\" />", status);
}

int SCSCP_io_writeOMV(SCSCP_stFileclient** stream, const char* name, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  if (binary(stream)) return SCSCP_io_write_binarytagscharid(stream, 5, nonull(name), id, status);
  int ok = puts_(stream, "<OMV name=\"", status) && putescaped(stream, name, true, status);
  if (ok && id) ok = puts_(stream, "\" id=\"", status) && putescaped(stream, id, true, status);
  return ok && puts_(stream, "\" />", status);
}

int SCSCP_io_writeOMR(SCSCP_stFileclient** stream, const char* href, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  if (binary(stream)) return SCSCP_io_write_binarytagscharid(stream, 31, nonull(href), nullptr, status);
  return puts_(stream, "<OMR href=\"", status) && putescaped(stream, href, true, status) &&
         puts_(stream, "\" />", status);
}

// A null text is allowed, and SCSCP_co_write relies on it: XML gets an empty element without the
// id, binary a string of one space.
int SCSCP_io_writeOMSTR(SCSCP_stFileclient** stream, const char* text, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  if (binary(stream)) return SCSCP_io_write_binarytagscharid(stream, 6, text ? text : " ", id, status);
  if (!text) return puts_(stream, "<OMSTR></OMSTR>", status);
  return SCSCP_io_write_XMLbegin(stream, "OMSTR", id, status) && putescaped(stream, text, false, status) &&
         puts_(stream, "</OMSTR>", status);
}

int SCSCP_io_writeOMIint(SCSCP_stFileclient** stream, int value, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  // The shortest form is chosen: 100 takes two bytes, 200 takes five. Neither form carries the id.
  if (binary(stream))
    return value >= -128 && value <= 127 ? SCSCP_io_writeOMIchar_binary(stream, value, status)
                                         : SCSCP_io_writeOMIint32_binary(stream, value, status);
  char text[32];
  snprintf(text, sizeof text, "%d</OMI>", value);
  return SCSCP_io_write_XMLbegin(stream, "OMI", id, status) && puts_(stream, text, status);
}

int SCSCP_io_writeOMIlonglong(SCSCP_stFileclient** stream, long long value, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  char text[32];
  if (binary(stream)) {
    if (value >= -128 && value <= 127) return SCSCP_io_writeOMIchar_binary(stream, int(value), status);
    // The cast to int32_t keeps the value just inside this range; 5000000000 falls through to the
    // decimal text.
    if (value >= INT32_MIN && value <= INT32_MAX) return SCSCP_io_writeOMIint32_binary(stream, int32_t(value), status);
    snprintf(text, sizeof text, "%lld", value);
    return SCSCP_io_writeOMIstr(stream, text, id, status);
  }
  snprintf(text, sizeof text, "%lld</OMI>", value);
  return SCSCP_io_write_XMLbegin(stream, "OMI", id, status) && puts_(stream, text, status);
}

int SCSCP_io_writeOMIsizet(SCSCP_stFileclient** stream, unsigned long long value, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  char text[32];
  if (binary(stream)) {
    // The limit is 127, not 255, because the one-byte form is signed: 128 would be read back as
    // -128.
    if (value < 128) return SCSCP_io_writeOMIchar_binary(stream, int(value), status);
    if (value <= INT32_MAX) return SCSCP_io_writeOMIint32_binary(stream, int32_t(value), status);
    snprintf(text, sizeof text, "%llu", value);
    return SCSCP_io_writeOMIstr(stream, text, nullptr, status);
  }
  // The largest value has 20 digits; with 5 characters before, 6 after and the terminator it fills
  // the 32 bytes exactly, so longer text around it needs a larger buffer.
  snprintf(text, sizeof text, "<OMI>%llu</OMI>", value);
  return puts_(stream, text, status);
}

int SCSCP_io_writeOMIstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  decimal = nonull(decimal);
  if (!binary(stream))
    return SCSCP_io_write_XMLbegin(stream, "OMI", id, status) && putescaped(stream, decimal, false, status) &&
           puts_(stream, "</OMI>", status);
  const bool sign = *decimal == '+' || *decimal == '-';
  // The length counts the digits without the sign, yet a sign byte follows it in every case: 12
  // gives 2, 2, +, 1, 2 and -12 gives 2, 2, -, 1, 2.
  const size_t total = strlen(decimal), n = total - (sign ? 1 : 0);
  int ok = n < 256 ? putbyte(stream, 2, status) && putbyte(stream, int(n), status)
                   : putbyte(stream, 0x82, status) && putbe32(stream, uint32_t(n), status);
  if (ok && !sign) ok = putbyte(stream, '+', status);
  return ok && put(stream, decimal, total, status);
}

int SCSCP_io_writeOMFdouble(SCSCP_stFileclient** stream, double value, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  if (binary(stream)) {
    // The bytes of v are put as they lie in memory, so the conversion must come first.
    const double v = SCSCP_htond(value);
    return putbyte(stream, 3, status) && put(stream, &v, 8, status);
  }
  char text[64];
  // 16 digits after the point make 17 significant ones, enough to read the same double back; 1.5
  // becomes +1.5000000000000000E+00.
  snprintf(text, sizeof text, "dec=\"%+-.*E\" />", 16, value);
  if (!id) return puts_(stream, "<OMF ", status) && puts_(stream, text, status);
  return puts_(stream, "<OMF  id=\"", status) && putescaped(stream, id, true, status) &&
         puts_(stream, "\" ", status) && puts_(stream, text, status);
}

int SCSCP_io_writeOMFstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status* status) {
  if (!SCSCP_io_checkNULL(stream, status)) return 0;
  // Binary takes a double, so the text is rounded to one. strtod gives 0 for a null or unreadable
  // text and follows the locale's decimal point.
  if (binary(stream)) return SCSCP_io_writeOMFdouble(stream, strtod(nonull(decimal), nullptr), nullptr, status);
  int ok = puts_(stream, "<OMF dec=\"", status) && putescaped(stream, decimal, true, status);
  if (ok && id) ok = puts_(stream, "\" id=\"", status) && putescaped(stream, id, true, status);
  return ok && puts_(stream, "\" />", status);
}

// Stops at the first failure, so the symbol may be out without its value.
int SCSCP_io_writePairOMSOMSTR(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* text,
                               SCSCP_status* status) {
  return SCSCP_io_writeOMS(stream, cd, name, nullptr, status) && SCSCP_io_writeOMSTR(stream, text, nullptr, status);
}
int SCSCP_io_writePairOMSOMIint(SCSCP_stFileclient** stream, const char* cd, const char* name, int value,
                                SCSCP_status* status) {
  return SCSCP_io_writeOMS(stream, cd, name, nullptr, status) && SCSCP_io_writeOMIint(stream, value, nullptr, status);
}
int SCSCP_io_writePairOMSOMIsizet(SCSCP_stFileclient** stream, const char* cd, const char* name,
                                  unsigned long long value, SCSCP_status* status) {
  return SCSCP_io_writeOMS(stream, cd, name, nullptr, status) && SCSCP_io_writeOMIsizet(stream, value, status);
}
// The error symbol comes before its message, the order in which SCSCP_sc_xmlnodereadOMEstr reads
// them back.
int SCSCP_io_writeOMEwithOMSOMSTR(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* text,
                                  SCSCP_status* status) {
  return SCSCP_io_writebeginOME(stream, nullptr, status) && SCSCP_io_writePairOMSOMSTR(stream, cd, name, text, status) &&
         SCSCP_io_writeendOME(stream, status);
}

int SCSCP_io_writeSCSCPSTART(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return SCSCP_io_write(stream, "<?scscp start ?>", status) && SCSCP_io_flush(stream, status);
}

namespace {
// All three steps run whatever the earlier ones gave, so the instruction is tried even after a
// failed body. The first flush ends the body's last line, which puts the instruction on a line of
// its own; the second does the same for the instruction.
int closing(SCSCP_stFileclient** stream, const char* instruction, SCSCP_status* status) {
  const int a = SCSCP_io_flush(stream, status);
  const int b = SCSCP_io_write(stream, instruction, status);
  const int c = SCSCP_io_flush(stream, status);
  return a && b && c;
}
}  // namespace

int SCSCP_io_writeSCSCPEND(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return closing(stream, "<?scscp end ?>", status);
}
int SCSCP_io_writeSCSCPCANCEL(SCSCP_stFileclient** stream, SCSCP_status* status) {
  return closing(stream, "<?scscp cancel ?>", status);
}
