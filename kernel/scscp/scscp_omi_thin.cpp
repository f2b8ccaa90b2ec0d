// OpenMath integers, floating-point numbers and strings on an SCSCP stream (thin form until the SCSCP layer lands).
#include "scscp/scscp_omi.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Writes single OpenMath elements as XML text to the stream's FILE and reads them back from a list
// of parsed nodes. The writers refuse a missing stream or file with 0 before printing. The readers
// check the node's name and content first, and store the value and advance the cursor only once
// everything has been accepted, so after a 0 the caller can try another reader on the same node.
int SCSCP_io_writeOMIint(SCSCP_stFileclient** stream, int value, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  int n = id ? fprintf((*stream)->out, "<OMI id=\"%s\">%d</OMI>", id, value)
             : fprintf((*stream)->out, "<OMI>%d</OMI>", value);
  return n > 0;
}

int SCSCP_xmlnode_readOMIint(SCSCP_omnode_t*& cursor, int* value) {
  if (!cursor || !cursor->name || strcmp(cursor->name, "OMI") != 0 || !cursor->content) return 0;
  // strtol sets errno on overflow but does not reset it, so an older error would otherwise reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long v = strtol(cursor->content, &end, 10);
  // Rejects empty text, trailing characters as in 12x, and values such as 3000000000 that a 64-bit
  // long holds but an int does not.
  if (errno || end == cursor->content || *end || v < INT_MIN || v > INT_MAX) return 0;
  *value = int(v);
  cursor = cursor->next;
  return 1;
}

namespace {
bool isnode(const SCSCP_omnode_t* cursor, const char* name) {
  return cursor && cursor->name && strcmp(cursor->name, name) == 0 && cursor->content;
}

// The tag is left open so that the caller can add an attribute or the closing bracket.
int opentag(FILE* f, const char* tag, const char* id) {
  return id ? fprintf(f, "<%s id=\"%s\"", tag, id) : fprintf(f, "<%s", tag);
}
}  // namespace

int SCSCP_io_writeOMFdouble(SCSCP_stFileclient** stream, double value, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  FILE* f = (*stream)->out;
  // Seventeen significant digits bring an IEEE double back exactly; 0.1 is written as
  // 0.10000000000000001.
  return opentag(f, "OMF", id) > 0 && fprintf(f, " dec=\"%.17g\"/>", value) > 0;
}

int SCSCP_io_writeOMSTR(SCSCP_stFileclient** stream, const char* text, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  FILE* f = (*stream)->out;
  if (opentag(f, "OMSTR", id) <= 0 || fputc('>', f) == EOF) return 0;
  // Null text is written as an empty string.
  for (const char* p = text ? text : ""; *p; ++p) {
    int r;
    switch (*p) {
      case '&': r = fputs("&amp;", f); break;
      case '<': r = fputs("&lt;", f); break;
      case '>': r = fputs("&gt;", f); break;
      default: r = fputc(*p, f);
    }
    if (r == EOF) return 0;
  }
  return fputs("</OMSTR>", f) != EOF;
}

int SCSCP_xmlnode_readOMFdouble(SCSCP_omnode_t*& cursor, double* value) {
  if (!isnode(cursor, "OMF")) return 0;
  errno = 0;
  char* end = nullptr;
  double v = strtod(cursor->content, &end);
  // ERANGE covers both ends: 1e999 gives infinity and is refused, while 1e-999 gives 0 and is
  // accepted.
  if (errno == ERANGE && v != 0) return 0;
  if (end == cursor->content || *end) return 0;
  *value = v;
  cursor = cursor->next;
  return 1;
}

int SCSCP_xmlnode_readOMSTR(SCSCP_omnode_t*& cursor, const char** text) {
  if (!isnode(cursor, "OMSTR")) return 0;
  *text = cursor->content;
  // The text handed out is the node's own buffer, not a copy, so it lives no longer than the node.
  cursor = cursor->next;
  return 1;
}
