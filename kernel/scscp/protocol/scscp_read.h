// What a peer sends, taken apart: lines (instructions and greetings), the
// framing of the OpenMath object of a message up to the instruction that closes
// it, and its decoding, from XML or binary OpenMath, into a node tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include "scscp/protocol/scscp_omnode.h"
#include "scscp/protocol/scscp_stream.h"

// Deepest nesting of a decoded object, in both encodings (libxml2's own bound).
enum { SCSCP_MAXDEPTH = 256 };

// The state of one framing read.
struct SCSCP_readstream {
  SCSCP_fileio* channel;
  char* buffer;  // the stream's read-ahead buffer
  int32_t held;
  SCSCP_status status;
  int32_t instructionfound;
  int32_t instructionposition;  // object bytes still held before the closing instruction
  int32_t firstchunk;
  int32_t binaryfound;
  int32_t instructionremoved;
  SCSCP_budget* budget;  // null: no bound
};

typedef int (*SCSCP_readcallback)(void* context, char* destination, int wanted);

// The binary decoder's input buffer.
struct SCSCP_buffer {
  unsigned char* data;
  size_t capacity;
  size_t position;
  size_t end;
  SCSCP_readcallback callback;
  void* context;
};

int SCSCP_sc_readline(SCSCP_stFileclient* stream, char* line, size_t limit, SCSCP_status* status);
int SCSCP_sc_readxmldoc(SCSCP_stFileclient* stream, SCSCP_status* status);
int SCSCP_io_readxmldoc(SCSCP_stFileclient** stream, SCSCP_omnode_t** node, SCSCP_status* status);
SCSCP_omnode_t* SCSCP_sc_getxmlnode(SCSCP_stFileclient** stream, SCSCP_status* status);
SCSCP_omnode_t** SCSCP_sc_getxmlnodeptr(SCSCP_stFileclient** stream, SCSCP_status* status);
char* SCSCP_sc_getxmlnoderawstring(SCSCP_stFileclient** stream, const SCSCP_omnode_t* node, SCSCP_status* status);

int SCSCP_readstream_pre(SCSCP_readstream* state, char* destination, int wanted);
int SCSCP_readstream_post(SCSCP_readstream* state, int count);
int SCSCP_readstream_XML(void* state, char* destination, int wanted);
int SCSCP_readstream_Binary(void* state, char* destination, int wanted);

// Decoders: a document, or null (the XML decoder sets -32 for an element of no
// known kind).
// The document's blocks are charged to the budget (null: no bound).
SCSCP_omdoc* SCSCP_DOMxmlReadIO(SCSCP_readcallback callback, SCSCP_status* status, void* context,
                                SCSCP_budget* budget = nullptr);
SCSCP_omdoc* SCSCP_DOMbinaryReadIO(SCSCP_readcallback callback, void* context, SCSCP_budget* budget = nullptr);

int SCSCP_buffer_init(SCSCP_buffer* buffer, SCSCP_readcallback callback, void* context, SCSCP_status* status);
void SCSCP_buffer_clear(SCSCP_buffer* buffer);
int SCSCP_buffer_peekuchar(SCSCP_buffer* buffer, unsigned char* byte);
int SCSCP_buffer_getuchar(SCSCP_buffer* buffer, unsigned char* byte);
int SCSCP_buffer_getchar(SCSCP_buffer* buffer, unsigned char* byte);
const unsigned char* SCSCP_buffer_loaducharn(SCSCP_buffer* buffer, size_t n);
int SCSCP_buffer_getucharn(SCSCP_buffer* buffer, unsigned char* destination, size_t n);
