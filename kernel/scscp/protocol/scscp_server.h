// The server side: a listening socket, the greeting and version negotiation
// of each client, and the calls read and answered on an accepted connection.
// What a client can make its connection wait for is bounded: the negotiation,
// a pause inside a message, the silence between calls, and a send it does not
// read (the computation of a call itself is not bounded here). A server that
// serves several clients at once accepts with SCSCP_ss_acceptsocket and
// negotiates on each connection's own thread.
#pragma once
#include <cstdint>
#include "scscp/protocol/scscp_msg.h"
#include "scscp/protocol/scscp_stream.h"

// Default bounds, in milliseconds.
enum : int32_t {
  SCSCP_SS_NEGOTIATION_BOUND_MS = 10 * 1000,  // greeting answered with a version line
  SCSCP_SS_PAUSE_BOUND_MS = 30 * 1000,        // longest pause once a message has begun
  SCSCP_SS_IDLE_BOUND_MS = 10 * 60 * 1000,    // longest wait for the next message
};

// Largest incoming message, in bytes: what is read for one object and the
// nodes built from it together. A client sending more is dropped.
inline constexpr uint64_t SCSCP_SS_MESSAGE_BOUND = uint64_t(1) << 30;

// The negotiation line of a client, at most this many bytes.
enum { SCSCP_SS_NEGOTIATION_LINE = 4094 };

// Connections the system holds for the server before it accepts them.
enum { SCSCP_SS_BACKLOG = 1024 };

struct SCSCP_stFileserver {
  int32_t listensocket;  // -1 when not listening
  int32_t port;          // -1 when not listening
  char** versions;
  uint64_t versioncount;
  char* servicename;
  char* serviceversion;
  char* serviceid;
  int32_t negotiationbound_ms;
  int32_t pausebound_ms;
  int32_t idlebound_ms;
  uint64_t messagebound;  // bytes, 0: none
};

int SCSCP_ss_init(SCSCP_stFileserver** server, SCSCP_status* status, const char* servicename,
                  const char* serviceversion, const char* serviceid, ...);
int SCSCP_ss_initcmn(SCSCP_stFileserver* server);
int SCSCP_ss_setservice(SCSCP_stFileserver* server, const char* name, const char* version, const char* identifier,
                        SCSCP_status* status);
void SCSCP_ss_clearcmn(SCSCP_stFileserver* server);
void SCSCP_ss_clearallowedversions(SCSCP_stFileserver* server);
int SCSCP_ss_clear(SCSCP_stFileserver** server, SCSCP_status* status);
int SCSCP_ss_checkNULL(SCSCP_stFileserver** server, SCSCP_status* status);
// The bounds of the connections accepted from now on (0: none).
int SCSCP_ss_set_bounds(SCSCP_stFileserver** server, int negotiation_ms, int pause_ms, int idle_ms,
                        SCSCP_status* status);
// The largest incoming message of the connections accepted from now on, in
// bytes (0: none).
int SCSCP_ss_set_messagebound(SCSCP_stFileserver** server, uint64_t bytes, SCSCP_status* status);
// Listens on the IPv4 address given (null: the loopback address 127.0.0.1),
// on port (0: one the system chooses); with firstavailable 1 the ports above a
// busy one are tried in turn.
int SCSCP_ss_listen(SCSCP_stFileserver** server, const char* address, int port, int firstavailable,
                    SCSCP_status* status);
int SCSCP_ss_listen_an(int* socket, const char* address, int port, SCSCP_status* status);
int SCSCP_ss_getport(SCSCP_stFileserver** server);
int SCSCP_ss_close(SCSCP_stFileserver** server, SCSCP_status* status);

// The next connection, waiting at most timeout_ms (0: as long as it takes;
// errno ETIMEDOUT when the time ran out), its sends bounded by the pause bound.
int SCSCP_ss_acceptsocket(SCSCP_stFileserver* server, int timeout_ms, int* socket, SCSCP_status* status);
// The greeting and the version agreed on socket, within the negotiation bound;
// on failure the caller closes the socket (SCSCP_ss_closesocketclient).
int SCSCP_ss_negotiate(SCSCP_stFileserver* server, int socket, const char** version, SCSCP_status* status);
// The stream of a negotiated socket, with the server's bounds; on failure the
// socket stays the caller's.
int SCSCP_ss_streamclient(SCSCP_stFileserver** server, int socket, const char* version, SCSCP_stFileclient** stream,
                          SCSCP_status* status);
// The next connection that agrees on a version (those that do not are closed).
int SCSCP_ss_accept(SCSCP_stFileserver* server, int* socket, const char** version, SCSCP_status* status);
int SCSCP_ss_writeCIM(SCSCP_stFileserver* server, int socket);
int SCSCP_ss_readCIM(SCSCP_stFileserver* server, int socket, const char** version, SCSCP_status* status);
int SCSCP_ss_writeCIMVersion(int socket, const char* version);
void SCSCP_ss_closesocketclient(int socket);
int SCSCP_ss_acceptclient(SCSCP_stFileserver** server, SCSCP_stFileclient** stream, SCSCP_status* status);

int SCSCP_ss_callrecvheader(SCSCP_stFileclient** stream, SCSCP_calloptions** options, SCSCP_msgtype* msgtype,
                            SCSCP_status* status);
int SCSCP_ss_callrecvstr(SCSCP_stFileclient** stream, SCSCP_calloptions** options, SCSCP_msgtype* msgtype,
                         char** text, SCSCP_status* status);
int SCSCP_ss_sendcompletedhook(SCSCP_stFileclient** stream, SCSCP_returnoptions** options,
                               SCSCP_writecallback writer, void* data, SCSCP_status* status);
int SCSCP_ss_callsendstr_callback(SCSCP_stFileclient** stream, void* text, SCSCP_status* status);
int SCSCP_ss_sendcompletedstr(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, const char* text,
                              SCSCP_status* status);
int SCSCP_ss_sendterminatedstr(SCSCP_stFileclient** stream, SCSCP_returnoptions** options, const char* cd,
                               const char* symbol, const char* message, SCSCP_status* status);
int SCSCP_ss_infomessagesend(SCSCP_stFileclient** stream, const char* text, SCSCP_status* status);
int SCSCP_ss_closeincoming(SCSCP_stFileclient** stream, SCSCP_status* status);
SCSCP_omnode_t* SCSCP_ss_getxmlnode(SCSCP_stFileclient** stream, SCSCP_status* status);
char* SCSCP_ss_getxmlnoderawstring(SCSCP_stFileclient** stream, const SCSCP_omnode_t* node, SCSCP_status* status);
int SCSCP_ss_get_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype* encoding, SCSCP_status* status);
int SCSCP_ss_set_encodingtype(SCSCP_stFileclient** stream, SCSCP_encodingtype encoding, SCSCP_status* status);
