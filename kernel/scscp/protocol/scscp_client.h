// The client side: a stream connected to an SCSCP server over TCP, the version
// negotiated, procedure calls sent and their answers read. Every wait is
// bounded (the stream's bounds): a wait that runs out fails with errno
// ETIMEDOUT, and the stream is then closed, since a late answer would be
// taken for the next call's.
#pragma once
#include "scscp/protocol/scscp_msg.h"
#include "scscp/protocol/scscp_stream.h"

// One remote call: the procedure's symbol and the writer of its arguments.
struct SCSCP_sc_callrecord {
  const char* cd;
  const char* name;
  SCSCP_writecallback writer;  // may be null
  void* data;
};

int SCSCP_sc_connect(SCSCP_stFileclient** stream, const char* host, int port, SCSCP_status* status);
// The bounds of the stream's waits, in milliseconds, each from 1: the
// connection with the negotiation, and the server's silence during an answer.
int SCSCP_sc_set_waitbounds(SCSCP_stFileclient** stream, int32_t greeting_ms, int32_t answer_ms,
                            SCSCP_status* status);
int SCSCP_sc_connectsocket(SCSCP_stFileclient* stream, const char* host, int port, SCSCP_status* status);
// The negotiation: the greeting read and a version chosen (one of the
// stream's own texts), the choice sent, the server's confirmation read.
int SCSCP_sc_readCIM(SCSCP_stFileclient* stream, const char** version, SCSCP_status* status);
int SCSCP_sc_writeCIMVersion(SCSCP_stFileclient* stream, const char* version);
int SCSCP_sc_readCIMVersion(SCSCP_stFileclient* stream, SCSCP_status* status);
int SCSCP_sc_close(SCSCP_stFileclient** stream, SCSCP_status* status);

int SCSCP_sc_callsendhook(SCSCP_stFileclient** stream, SCSCP_calloptions** options, SCSCP_writecallback writer,
                          void* data, SCSCP_status* status);
int SCSCP_sc_callsendstr(SCSCP_stFileclient** stream, SCSCP_calloptions** options, const char* text,
                         SCSCP_status* status);
int SCSCP_sc_callsendstr_callback(SCSCP_stFileclient** stream, void* text, SCSCP_status* status);
int SCSCP_sc_callrecvheader(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, SCSCP_msgtype* msgtype,
                            SCSCP_status* status);
int SCSCP_sc_callrecvstr(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, SCSCP_msgtype* msgtype,
                         char** text, SCSCP_status* status);
int SCSCP_sc_callrecvcompleted(SCSCP_stFileclient** stream, char** text, SCSCP_status* status);
int SCSCP_sc_callrecvterminated(SCSCP_stFileclient** stream, char** cd, char** symbol, char** message,
                                SCSCP_status* status);
int SCSCP_sc_executehookwrite(SCSCP_stFileclient** stream, void* callrecord, SCSCP_status* status);
int SCSCP_sc_executehookxmlnode(SCSCP_stFileclient** stream, SCSCP_option_return returntype, const char* cd,
                                const char* name, SCSCP_writecallback writer, void* data, SCSCP_omnode_t** node,
                                SCSCP_status* status);
int SCSCP_sc_executehookstr(SCSCP_stFileclient** stream, SCSCP_option_return returntype, const char* cd,
                            const char* name, SCSCP_writecallback writer, void* data, char** text,
                            SCSCP_status* status);
int SCSCP_sc_infomessagesend(SCSCP_stFileclient** stream, const char* text, SCSCP_status* status);
int SCSCP_sc_callsendinterrupt(SCSCP_stFileclient** stream, const char* callid, SCSCP_status* status);

// Remote objects of the dictionary scscp2.
int SCSCP_sc_remoteobjecthookwrite(SCSCP_stFileclient** stream, void* href, SCSCP_status* status);
int SCSCP_sc_remoteobjectstoresessionhook(SCSCP_stFileclient** stream, SCSCP_writecallback writer, void* data,
                                          char** reference, SCSCP_status* status);
int SCSCP_sc_remoteobjectstorepersistenthook(SCSCP_stFileclient** stream, SCSCP_writecallback writer, void* data,
                                             char** reference, SCSCP_status* status);
int SCSCP_sc_remoteobjectretrievexmlnode(SCSCP_stFileclient** stream, const char* href, SCSCP_omnode_t** node,
                                         SCSCP_status* status);
int SCSCP_sc_remoteobjectretrievestr(SCSCP_stFileclient** stream, const char* href, char** text,
                                     SCSCP_status* status);
int SCSCP_sc_remoteobjectunbind(SCSCP_stFileclient** stream, const char* href, SCSCP_status* status);
