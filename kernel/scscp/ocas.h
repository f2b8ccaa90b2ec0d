// Sessions of outside algebra programs (Maple, Mathematica): the default session
// of each program, entered as a block of lines in its own language, and private
// sessions held as script values.
#pragma once
#include <cstdint>

class t_cctx;
class t_idcommon;
class t_id_elt;

enum t_eOcasSession : int32_t { eOCAS_MAPLE = 0, eOCAS_MUPAD = 1, eOCAS_MATHEMATICA = 2 };

// Makes the default session of the program current, starting it when needed;
// whether one exists.
bool ocas_start_defaultsession(t_cctx* cctx, t_eOcasSession kind);
// A new private session made current, or null.
t_idcommon* ocas_start_privatesession(t_cctx* cctx, t_eOcasSession kind);
// The private session (a script value) made current when it is one of that kind.
bool ocas_continue_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session);
// Sends one command line to the current session of the program.
bool ocas_sendcmd_session(t_cctx* cctx, t_eOcasSession kind, const char* text);
// Leaves the block: the default session is current again.
void ocas_end_session(t_cctx* cctx);
// Values exchanged by name with the default session, and with a private one.
bool ocas_get_defaultsession(t_cctx* cctx, t_eOcasSession kind, t_id_elt* ref);
bool ocas_put_defaultsession(t_cctx* cctx, t_eOcasSession kind, t_id_elt* ref);
bool ocas_get_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session, t_id_elt* ref);
bool ocas_put_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session, t_id_elt* ref);
