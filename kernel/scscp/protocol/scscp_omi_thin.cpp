// OpenMath integers, floating-point numbers and strings on an SCSCP stream (thin form until the SCSCP layer lands).
#include "scscp/protocol/scscp_omi.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Writes OpenMath elements as XML text straight to the stream's output file and reads integers,
// floats and strings back from nodes of a parsed tree. Writers return 1 on success and 0 on a
// missing stream or failed output, which may leave part of an element written. Readers check the
// node's name and content, convert, and only then store the value and step the cursor to the next
// sibling, so after a 0 the caller can try another reader on the same node.
int SCSCP_io_writeOMIint(SCSCP_stFileclient** stream, int value, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  int n = id ? fprintf((*stream)->out, "<OMI id=\"%s\">%d</OMI>", id, value)
             : fprintf((*stream)->out, "<OMI>%d</OMI>", value);
  return n > 0;
}

int SCSCP_xmlnode_readOMIint(SCSCP_omnode_t*& cursor, int* value) {
  if (!cursor || !cursor->name || strcmp(cursor->name, "OMI") != 0 || !cursor->content) return 0;
  // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  long v = strtol(cursor->content, &end, 10);
  // The whole content must be one number that fits an int: "12x" stops at the x and is refused,
  // and so is 2147483648, even where long could hold it.
  if (errno || end == cursor->content || *end || v < INT_MIN || v > INT_MAX) return 0;
  *value = int(v);
  cursor = cursor->next;
  return 1;
}

namespace {
bool isnode(const SCSCP_omnode_t* cursor, const char* name) {
  return cursor && cursor->name && strcmp(cursor->name, name) == 0 && cursor->content;
}

// Leaves the tag open so that the caller can add attributes or the closing bracket. The id goes
// out as it stands and must already be valid attribute text.
int opentag(FILE* f, const char* tag, const char* id) {
  return id ? fprintf(f, "<%s id=\"%s\"", tag, id) : fprintf(f, "<%s", tag);
}
}  // namespace

int SCSCP_io_writeOMFdouble(SCSCP_stFileclient** stream, double value, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  FILE* f = (*stream)->out;
  // Seventeen significant digits are enough to get the same IEEE double back; 0.1 goes out as
  // 0.10000000000000001.
  return opentag(f, "OMF", id) > 0 && fprintf(f, " dec=\"%.17g\"/>", value) > 0;
}

namespace {
// The text with the XML markup characters escaped; quotes too inside an attribute.
bool escaped(FILE* f, const char* text, bool attribute) {
  // A null text counts as empty. Bytes without a case of their own pass through unchanged, so
  // multibyte characters stay whole.
  for (const char* p = text ? text : ""; *p; ++p) {
    int r;
    switch (*p) {
      case '&': r = fputs("&amp;", f); break;
      case '<': r = fputs("&lt;", f); break;
      case '>': r = fputs("&gt;", f); break;
      case '"': r = attribute ? fputs("&quot;", f) : fputc(*p, f); break;
      default: r = fputc(*p, f);
    }
    if (r == EOF) return false;
  }
  return true;
}
}  // namespace

int SCSCP_io_writeOMSTR(SCSCP_stFileclient** stream, const char* text, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  FILE* f = (*stream)->out;
  if (opentag(f, "OMSTR", id) <= 0 || fputc('>', f) == EOF) return 0;
  return escaped(f, text, false) && fputs("</OMSTR>", f) != EOF;
}

int SCSCP_io_writeOMV(SCSCP_stFileclient** stream, const char* name, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  FILE* f = (*stream)->out;
  return opentag(f, "OMV", id) > 0 && fputs(" name=\"", f) != EOF && escaped(f, name, true) && fputs("\"/>", f) != EOF;
}

int SCSCP_xmlnode_readOMFdouble(SCSCP_omnode_t*& cursor, double* value) {
  if (!isnode(cursor, "OMF")) return 0;
  errno = 0;
  char* end = nullptr;
  double v = strtod(cursor->content, &end);
  // Overflow is refused but underflow to zero is kept: 1e999 fails, while 1e-999 reads as 0.
  if (errno == ERANGE && v != 0) return 0;
  if (end == cursor->content || *end) return 0;
  *value = v;
  cursor = cursor->next;
  return 1;
}

// Hands out the node's own content, not a copy, so the text is valid only as long as the node
// keeps it.
int SCSCP_xmlnode_readOMSTR(SCSCP_omnode_t*& cursor, const char** text) {
  if (!isnode(cursor, "OMSTR")) return 0;
  *text = cursor->content;
  cursor = cursor->next;
  return 1;
}

namespace {
FILE* streamfile(SCSCP_stFileclient** stream) { return stream && *stream ? (*stream)->out : nullptr; }

// Decimal texts come from the number writers; anything else is refused rather
// than written into the markup.
bool isdecimal(const char* s, bool fraction) {
  if (!s || !*s) return false;
  if (*s == '-' || *s == '+') ++s;
  bool digit = false;
  for (; *s; ++s) {
    if (*s >= '0' && *s <= '9')
      digit = true;
    else if (!fraction || !strchr(".eE+-", *s))
      return false;
  }
  // Requires a digit, so a lone "-" fails. "1.5e-3" passes only with fraction set.
  return digit;
}
}  // namespace

// Nothing here counts nesting; the caller must match each begin with an SCSCP_io_writeendOMA.
int SCSCP_io_writebeginOMA(SCSCP_stFileclient** stream, const char* id, SCSCP_status*) {
  FILE* f = streamfile(stream);
  return f && opentag(f, "OMA", id) > 0 && fputc('>', f) != EOF;
}

int SCSCP_io_writeendOMA(SCSCP_stFileclient** stream, SCSCP_status*) {
  FILE* f = streamfile(stream);
  return f && fputs("</OMA>", f) != EOF;
}

// Unlike the name in SCSCP_io_writeOMV, cd and name are written without escaping, so they must
// hold no markup characters.
int SCSCP_io_writeOMS(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* id, SCSCP_status*) {
  FILE* f = streamfile(stream);
  if (!f || !cd || !name) return 0;
  return opentag(f, "OMS", id) > 0 && fprintf(f, " cd=\"%s\" name=\"%s\"/>", cd, name) > 0;
}

int SCSCP_io_writeOMIlonglong(SCSCP_stFileclient** stream, long long value, const char* id, SCSCP_status*) {
  FILE* f = streamfile(stream);
  return f && opentag(f, "OMI", id) > 0 && fprintf(f, ">%lld</OMI>", value) > 0;
}

int SCSCP_io_writeOMIstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status*) {
  FILE* f = streamfile(stream);
  // Checked before the first output, so a refused text leaves the stream untouched. The digits are
  // copied, not converted, so their number is not bound by an integer type.
  if (!f || !isdecimal(decimal, false)) return 0;
  return opentag(f, "OMI", id) > 0 && fprintf(f, ">%s</OMI>", decimal) > 0;
}

int SCSCP_io_writeOMFstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status*) {
  FILE* f = streamfile(stream);
  if (!f || !isdecimal(decimal, true)) return 0;
  return opentag(f, "OMF", id) > 0 && fprintf(f, " dec=\"%s\"/>", decimal) > 0;
}
