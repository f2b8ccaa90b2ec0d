// OpenMath integers, floating-point numbers and strings on an SCSCP stream (thin form: XML text on a FILE*, read back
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
// Writes one OpenMath floating-point number (shortest exact decimal form).
int SCSCP_io_writeOMFdouble(SCSCP_stFileclient** stream, double value, const char* id, SCSCP_status* status);
// Writes one OpenMath string, XML-escaped; a null text writes an empty string.
int SCSCP_io_writeOMSTR(SCSCP_stFileclient** stream, const char* text, const char* id, SCSCP_status* status);
// Reads the floating-point number at the cursor (an "OMF" node whose content is
// its decimal form) and moves the cursor on; 0 when the node is not one.
int SCSCP_xmlnode_readOMFdouble(SCSCP_omnode_t*& cursor, double* value);
// Reads the string at the cursor (an "OMSTR" node whose content is the unescaped
// text) and moves the cursor on; the text belongs to the node; 0 when the node
// is not a string.
int SCSCP_xmlnode_readOMSTR(SCSCP_omnode_t*& cursor, const char** text);

// Begin and end of an OpenMath application; a symbol of a content dictionary.
int SCSCP_io_writebeginOMA(SCSCP_stFileclient** stream, const char* id, SCSCP_status* status);
int SCSCP_io_writeendOMA(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_io_writeOMS(SCSCP_stFileclient** stream, const char* cd, const char* name, const char* id,
                      SCSCP_status* status);
// A variable by its name (XML-escaped).
int SCSCP_io_writeOMV(SCSCP_stFileclient** stream, const char* name, const char* id, SCSCP_status* status);
// An integer given as a 64-bit value or as decimal text; a float given as decimal text.
int SCSCP_io_writeOMIlonglong(SCSCP_stFileclient** stream, long long value, const char* id, SCSCP_status* status);
int SCSCP_io_writeOMIstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status* status);
int SCSCP_io_writeOMFstr(SCSCP_stFileclient** stream, const char* decimal, const char* id, SCSCP_status* status);
