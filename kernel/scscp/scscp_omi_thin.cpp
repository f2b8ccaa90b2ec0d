// OpenMath integers on an SCSCP stream (thin form until the SCSCP layer lands).
#include "scscp/scscp_omi.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

int SCSCP_io_writeOMIint(SCSCP_stFileclient** stream, int value, const char* id, SCSCP_status*) {
  if (!stream || !*stream || !(*stream)->out) return 0;
  int n = id ? fprintf((*stream)->out, "<OMI id=\"%s\">%d</OMI>", id, value)
             : fprintf((*stream)->out, "<OMI>%d</OMI>", value);
  return n > 0;
}

int SCSCP_xmlnode_readOMIint(SCSCP_omnode_t*& cursor, int* value) {
  if (!cursor || !cursor->name || strcmp(cursor->name, "OMI") != 0 || !cursor->content) return 0;
  errno = 0;
  char* end = nullptr;
  long v = strtol(cursor->content, &end, 10);
  if (errno || end == cursor->content || *end || v < INT_MIN || v > INT_MAX) return 0;
  *value = int(v);
  cursor = cursor->next;
  return 1;
}
