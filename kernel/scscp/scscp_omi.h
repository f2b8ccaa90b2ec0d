// OpenMath integers on an SCSCP stream (thin form: XML text on a FILE*, read back
// from a list of parsed nodes), enough for trees to travel until the SCSCP layer lands.
#pragma once
#include <cstdio>

struct SCSCP_status;

struct SCSCP_stFileclient {
  FILE* out;
};

// One parsed OpenMath element: its name ("OMI" ...) and its text content.
struct SCSCP_omnode_t {
  SCSCP_omnode_t* next;
  const char* name;
  const char* content;
};

// Writes one OpenMath integer; nonzero on success.
int SCSCP_io_writeOMIint(SCSCP_stFileclient** stream, int value, const char* id, SCSCP_status* status);
// Reads the integer at the cursor and moves the cursor on; 0 when the node is not an
// integer or does not fit in an int.
int SCSCP_xmlnode_readOMIint(SCSCP_omnode_t*& cursor, int* value);
