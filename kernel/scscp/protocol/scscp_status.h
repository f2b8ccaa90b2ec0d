// Status record of the SCSCP library: every operation returns 1 or 0 and, on
// failure, leaves its reason here (the caller owns the record; null is allowed).
#pragma once
#include <cstdint>

enum SCSCP_statuscode : int32_t {
  SCSCP_STATUS_OK = 0,
  SCSCP_STATUS_CLIENTOBJECTNULL = -1,
  SCSCP_STATUS_NOMEM = -2,
  SCSCP_STATUS_ERRNO = -3,
  SCSCP_STATUS_CALLOPTIONSOBJECTNULL = -4,
  SCSCP_STATUS_RETURNOPTIONSOBJECTNULL = -5,
  SCSCP_STATUS_SERVEROBJECTNULL = -6,
  SCSCP_STATUS_STREAMOBJECTNULL = -7,
  SCSCP_STATUS_RECVCANCEL = -8,
  SCSCP_STATUS_RECVQUIT = -9,
  SCSCP_STATUS_CALLIDISNOTSET = -10,
  SCSCP_STATUS_RETURNTYPEISNOTSET = -11,
  SCSCP_STATUS_USAGEUNKNOWNRUNTIME = -20,
  SCSCP_STATUS_USAGEUNKNOWNMEM = -21,
  SCSCP_STATUS_CALLRUNTIMELIMITNOTSET = -22,
  SCSCP_STATUS_CALLMINMEMORYNOTSET = -23,
  SCSCP_STATUS_CALLMAXMEMORYNOTSET = -24,
  SCSCP_STATUS_CALLDEBUGLEVELNOTSET = -25,
  SCSCP_STATUS_CALLRETURNTYPENOTSET = -26,
  SCSCP_STATUS_USAGEUNKNOWNMESSAGE = -27,
  SCSCP_STATUS_VERSIONNEGOTIATIONFAILED = -30,
  SCSCP_STATUS_EXECFAILED = -31,
  SCSCP_STATUS_OPENMATHNOTVALID = -32,
};

struct SCSCP_status {
  int32_t code;
  // only while the code is SCSCP_STATUS_EXECFAILED: the remote error
  char* cd;
  char* symbol;
  char* message;
  char* text;  // the full message
  // only while the code is SCSCP_STATUS_ERRNO: errno when the failure was
  // met, or a text of the failure's own (static, such as the resolver's)
  int32_t errnum;
  const char* reason;
};

SCSCP_status SCSCP_status_getinitializer();
// Releases the texts of a remote failure and resets the record.
void SCSCP_status_clear(SCSCP_status* status);
// With code -3 the current errno is kept as the reason.
void SCSCP_status_seterror(SCSCP_status* status, int code);
// Code -3 with a static text as the reason instead of errno's.
void SCSCP_status_setreason(SCSCP_status* status, const char* reason);
// Whether the failure is a wait that ran out (code -3, ETIMEDOUT).
bool SCSCP_status_istimeout(const SCSCP_status* status);
// Code -31 with copies of the remote error; code -3 when a copy cannot be made.
void SCSCP_status_setexecfailed(SCSCP_status* status, const char* cd, const char* symbol, const char* message);
// The destination becomes an independent copy of the source.
void SCSCP_status_copy(SCSCP_status* destination, const SCSCP_status* source);
// The text of the code; "" for an unknown code or a null status. Not owned.
const char* SCSCP_status_strerror(const SCSCP_status* status);
// Whether the status holds no failure yet (a null status counts as such).
inline bool SCSCP_status_isclear(const SCSCP_status* status) { return !status || status->code == 0; }
