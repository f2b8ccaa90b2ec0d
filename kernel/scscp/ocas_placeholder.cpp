// Stand-ins for the outside algebra sessions until they land: each names itself
// in run-time error 473, and the session goes on.
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "scscp/ocas.h"

// Answers each session call by raising run-time error 473 with the called function's own name as
// its text, then returns false or null, the result a caller also gets when no session could be
// started or no value exchanged. Of the arguments only the context is used, and it goes to the
// error call. The functions share no state and need no order of calls; ocas_end_session returns
// nothing, so the error is its one sign.
ZLK_PLACEHOLDER bool ocas_start_defaultsession(t_cctx* cctx, t_eOcasSession) {
  zlk_runerror(cctx, 473, "ocas_start_defaultsession");
  return false;
}
ZLK_PLACEHOLDER t_idcommon* ocas_start_privatesession(t_cctx* cctx, t_eOcasSession) {
  zlk_runerror(cctx, 473, "ocas_start_privatesession");
  return nullptr;
}
ZLK_PLACEHOLDER bool ocas_continue_privatesession(t_cctx* cctx, t_eOcasSession, t_idcommon*) {
  zlk_runerror(cctx, 473, "ocas_continue_privatesession");
  return false;
}
ZLK_PLACEHOLDER bool ocas_sendcmd_session(t_cctx* cctx, t_eOcasSession, const char*) {
  zlk_runerror(cctx, 473, "ocas_sendcmd_session");
  return false;
}
ZLK_PLACEHOLDER void ocas_end_session(t_cctx* cctx) { zlk_runerror(cctx, 473, "ocas_end_session"); }
ZLK_PLACEHOLDER bool ocas_get_defaultsession(t_cctx* cctx, t_eOcasSession, t_id_elt*) {
  zlk_runerror(cctx, 473, "ocas_get_defaultsession");
  return false;
}
ZLK_PLACEHOLDER bool ocas_put_defaultsession(t_cctx* cctx, t_eOcasSession, t_id_elt*) {
  zlk_runerror(cctx, 473, "ocas_put_defaultsession");
  return false;
}
ZLK_PLACEHOLDER bool ocas_get_privatesession(t_cctx* cctx, t_eOcasSession, t_idcommon*, t_id_elt*) {
  zlk_runerror(cctx, 473, "ocas_get_privatesession");
  return false;
}
ZLK_PLACEHOLDER bool ocas_put_privatesession(t_cctx* cctx, t_eOcasSession, t_idcommon*, t_id_elt*) {
  zlk_runerror(cctx, 473, "ocas_put_privatesession");
  return false;
}
