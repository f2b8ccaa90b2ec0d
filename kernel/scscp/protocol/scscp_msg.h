// SCSCP messages: the procedure call and its two answers, each an attribution
// whose pairs carry the call identifier and options; the records of those
// options on both sides; the instruction that announces a message.
#pragma once
#include <cstddef>
#include <cstdint>
#include "scscp/protocol/scscp_omnode.h"
#include "scscp/protocol/scscp_stream.h"

// Declares how a procedure call and its answers travel: option records are filled through setters,
// written along with a message, and read back through a node cursor into a record of the same type
// on the other side. SCSCP_io_ReadPI runs ahead of the message readers, and its 2 says only that
// some message follows; SCSCP_ro_read reports through its own msgtype which answer arrived. Each
// record has an initialiser and a clearer that bracket its use, and the stream and the status pass
// from call to call.
enum SCSCP_msgtype : int32_t {
  SCSCP_msgtype_ProcedureTerminated = 0,
  SCSCP_msgtype_ProcedureCompleted = 1,
  SCSCP_msgtype_ProcedureCall = 2,
  SCSCP_msgtype_Interrupt = 3,
};

// The underlying type is the int32_t of the returntype field, so a value moves between the two
// without loss.
enum SCSCP_option_return : int32_t {
  SCSCP_option_return_object = 0,
  SCSCP_option_return_cookie = 1,
  SCSCP_option_return_nothing = 2,
};

// The size of the line buffer SCSCP_io_ReadPI reads into, and its line limit.
enum { SCSCP_LINE_LIMIT = 16000 };

// Two pointers keep ownership apart from access: value is the text to read, whichever way it came,
// while owned is what gets released. A borrowed text has to outlive the use of the identifier.
struct SCSCP_callid {
  char* owned;        // released with the identifier
  const char* value;  // owned or borrowed
};

// Indexes into the set array of the call options. SCSCP_CO_FLAGS must stay last because it counts
// the names before it: CALLID is 0 and DEBUGLEVEL is 5, so it is 6 and set has six elements. A new
// option goes in front of it, and the array grows with it.
enum { SCSCP_CO_CALLID, SCSCP_CO_RETURNTYPE, SCSCP_CO_RUNTIME, SCSCP_CO_MINMEMORY, SCSCP_CO_MAXMEMORY,
       SCSCP_CO_DEBUGLEVEL, SCSCP_CO_FLAGS };

struct SCSCP_calloptions {
  SCSCP_callid callid;
  int32_t returntype;
  uint64_t runtimelimit;
  uint64_t minmemory;
  uint64_t maxmemory;
  int32_t debuglevel;
  int32_t encoding;  // on the server: the encoding the call arrived in
  // Presence is kept apart from the values, so a limit or debug level of 0 can be told from an
  // option that was not given. The encoding has no index and therefore no flag.
  int32_t set[SCSCP_CO_FLAGS];
};

// Indexes into the set array of the return options, with SCSCP_RO_FLAGS as their count, here 3.
// The call identifier has no index, unlike in the call options, so set cannot tell whether one is
// present.
enum { SCSCP_RO_RUNTIME, SCSCP_RO_MEMORY, SCSCP_RO_MESSAGE, SCSCP_RO_FLAGS };

struct SCSCP_returnoptions {
  SCSCP_callid callid;
  uint64_t runtime;
  uint64_t memory;
  const char* message;  // borrowed
  int32_t set[SCSCP_RO_FLAGS];
};

// The message has two slots because its ownership differs between reading and writing. The cd and
// symbol have no owning slot, so their texts must stay valid for as long as the record is used.
struct SCSCP_procedureterminated {
  SCSCP_returnoptions* options;
  char* ownedmessage;   // read side, released with the record
  const char* message;  // write side, borrowed
  const char* symbol;
  const char* cd;
};

// Writes what a message carries (the procedure to run, or the result).
typedef int (*SCSCP_writecallback)(SCSCP_stFileclient** stream, void* data, SCSCP_status* status);

// Reads lines into line (SCSCP_LINE_LIMIT bytes) until one announces a
// message (msgtype 2) or an interrupt (3, the line left in line); "quit" fails
// with -9, info lines and others are skipped.
int SCSCP_io_ReadPI(SCSCP_stFileclient** stream, SCSCP_msgtype* msgtype, char* line, SCSCP_status* status);

int SCSCP_callid_init(SCSCP_callid* id);
int SCSCP_callid_clear(SCSCP_callid* id);
void SCSCP_callid_set(SCSCP_callid* id, const char* text);
// Takes a char*, the type of owned, where SCSCP_callid_set takes the const char* that value holds.
void SCSCP_callid_setwritable(SCSCP_callid* id, char* text);
const char* SCSCP_callid_get(const SCSCP_callid* id);
int SCSCP_callid_write(SCSCP_stFileclient** stream, const SCSCP_callid* id, SCSCP_status* status);
// The cursor is passed by address, so the call can move the caller's own position in the tree.
int SCSCP_callid_read(SCSCP_omnode_t** cursor, SCSCP_callid* id, SCSCP_status* status);

// Takes the address of the caller's pointer, so the call can change which record that pointer
// names.
int SCSCP_co_init(SCSCP_calloptions** options, SCSCP_status* status);
int SCSCP_co_clear(SCSCP_calloptions** options, SCSCP_status* status);
int SCSCP_co_checkNULL(SCSCP_calloptions** options, SCSCP_status* status);
int SCSCP_co_generateunique_callid(SCSCP_calloptions** options, SCSCP_status* status);
int SCSCP_co_set_callid(SCSCP_calloptions** options, const char* text, SCSCP_status* status);
int SCSCP_co_set_writablecallid(SCSCP_calloptions** options, char* text, SCSCP_status* status);
int SCSCP_co_get_callid(SCSCP_calloptions** options, const char** text, SCSCP_status* status);
// The parameter is a size_t but the field is a uint64_t. Where size_t has 32 bits, a limit above
// 4294967295 fits the field but cannot be passed through this call, and the matching getter is
// bound by the same width.
int SCSCP_co_set_runtimelimit(SCSCP_calloptions** options, size_t value, SCSCP_status* status);
int SCSCP_co_get_runtimelimit(SCSCP_calloptions** options, size_t* value, SCSCP_status* status);
int SCSCP_co_set_minmemory(SCSCP_calloptions** options, size_t value, SCSCP_status* status);
int SCSCP_co_get_minmemory(SCSCP_calloptions** options, size_t* value, SCSCP_status* status);
int SCSCP_co_set_maxmemory(SCSCP_calloptions** options, size_t value, SCSCP_status* status);
int SCSCP_co_get_maxmemory(SCSCP_calloptions** options, size_t* value, SCSCP_status* status);
int SCSCP_co_set_debuglevel(SCSCP_calloptions** options, int value, SCSCP_status* status);
int SCSCP_co_get_debuglevel(SCSCP_calloptions** options, int* value, SCSCP_status* status);
int SCSCP_co_set_returntype(SCSCP_calloptions** options, SCSCP_option_return value, SCSCP_status* status);
int SCSCP_co_get_returntype(SCSCP_calloptions** options, SCSCP_option_return* value, SCSCP_status* status);
int SCSCP_co_set_encodingtype(SCSCP_calloptions** options, SCSCP_encodingtype value, SCSCP_status* status);
int SCSCP_co_get_encodingtype(SCSCP_calloptions** options, SCSCP_encodingtype* value, SCSCP_status* status);
// Takes the record itself rather than the address of a pointer, so the caller's pointer cannot be
// changed here, unlike in the setters and getters.
int SCSCP_co_write(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_status* status);
int SCSCP_co_readoptions(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_omnode_t** cursor,
                         SCSCP_status* status);

int SCSCP_ro_init(SCSCP_returnoptions** options, SCSCP_status* status);
int SCSCP_ro_clear(SCSCP_returnoptions** options, SCSCP_status* status);
int SCSCP_ro_checkNULL(SCSCP_returnoptions** options, SCSCP_status* status);
int SCSCP_ro_set_callid(SCSCP_returnoptions** options, const char* text, SCSCP_status* status);
int SCSCP_ro_get_callid(SCSCP_returnoptions** options, const char** text, SCSCP_status* status);
int SCSCP_ro_set_runtime(SCSCP_returnoptions** options, size_t value, SCSCP_status* status);
int SCSCP_ro_get_runtime(SCSCP_returnoptions** options, size_t* value, SCSCP_status* status);
int SCSCP_ro_set_memory(SCSCP_returnoptions** options, size_t value, SCSCP_status* status);
int SCSCP_ro_get_memory(SCSCP_returnoptions** options, size_t* value, SCSCP_status* status);
int SCSCP_ro_set_message(SCSCP_returnoptions** options, const char* text, SCSCP_status* status);
int SCSCP_ro_get_message(SCSCP_returnoptions** options, const char** text, SCSCP_status* status);
int SCSCP_ro_write(SCSCP_stFileclient** stream, SCSCP_returnoptions* options, SCSCP_status* status);
int SCSCP_ro_readoptions(SCSCP_stFileclient** stream, SCSCP_returnoptions* options, SCSCP_omnode_t** cursor,
                         SCSCP_status* status);
// The msgtype result matters because the two answers carry different things: a completed call (1)
// brings a result, a terminated one (0) an error to be read as a SCSCP_procedureterminated.
int SCSCP_ro_read(SCSCP_stFileclient** stream, SCSCP_returnoptions* options, SCSCP_omnode_t** cursor,
                  SCSCP_msgtype* msgtype, SCSCP_status* status);

// What the call carries goes onto the stream between this and the finish.
// SCSCP_procedurecall_write takes that part as a callback instead, with data handed through for
// the callback's own use.
int SCSCP_procedurecall_write_start(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_status* status);
int SCSCP_procedurecall_write_finish(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_procedurecall_write_cancel(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_procedurecall_write(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_writecallback callback,
                              void* data, SCSCP_status* status);
int SCSCP_procedurecall_read(SCSCP_stFileclient** stream, SCSCP_calloptions* options, SCSCP_omnode_t** cursor,
                             SCSCP_status* status);

// Follows the start and finish pattern of the procedure call, but with return options and without
// a cancel.
int SCSCP_procedurecompleted_write_start(SCSCP_stFileclient** stream, SCSCP_returnoptions* options,
                                         SCSCP_status* status);
int SCSCP_procedurecompleted_write_finish(SCSCP_stFileclient** stream, SCSCP_status* status);
int SCSCP_procedurecompleted_write(SCSCP_stFileclient** stream, SCSCP_returnoptions* options,
                                   SCSCP_writecallback callback, void* data, SCSCP_status* status);

// The char* message belongs to the reading side and its owned slot; init2 takes the const char*
// that a writer merely lends.
void SCSCP_procedureterminated_init(SCSCP_procedureterminated* record, SCSCP_returnoptions* options, const char* cd,
                                    const char* symbol, char* ownedmessage);
void SCSCP_procedureterminated_init2(SCSCP_procedureterminated* record, SCSCP_returnoptions* options,
                                     const char* cd, const char* symbol, const char* message);
int SCSCP_procedureterminated_clear(SCSCP_procedureterminated* record, SCSCP_status* status);
const char* SCSCP_procedureterminated_getcd(const SCSCP_procedureterminated* record);
const char* SCSCP_procedureterminated_getsymbol(const SCSCP_procedureterminated* record);
// One accessor stands for both message slots, so a caller need not know which side filled the
// record.
const char* SCSCP_procedureterminated_getmessage(const SCSCP_procedureterminated* record);
// Needs no callback, since the record already holds the cd, symbol and message that make up the
// error.
int SCSCP_procedureterminated_write(SCSCP_stFileclient** stream, SCSCP_procedureterminated* record,
                                    SCSCP_status* status);
int SCSCP_procedureterminated_read(SCSCP_stFileclient** stream, SCSCP_omnode_t** cursor,
                                   SCSCP_procedureterminated* record, SCSCP_status* status);
// The error under the cursor: its symbol and, as message, the raw text of the
// element after the symbol (a new allocation; "" when there is none).
int SCSCP_sc_xmlnodereadOMEstr(SCSCP_stFileclient** stream, SCSCP_omnode_t** cursor, const char** cd,
                               const char** symbol, char** message, SCSCP_status* status);
