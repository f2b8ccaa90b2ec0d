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

class t_serie;

// The slots of the session table, for the callers without a script (the
// rational-fraction gcd): the slot of a new program of that name ("maple",
// "mupad", "mathematica"), or -1. With quiet, no failure is reported.
int ocas_startlocal(const char* name, int quiet);
bool ocas_isrunning(int slot);
void ocas_stop(int slot);
// A series sent under its name, and read back into it; 1 or 0.
int ocas_putserie(int slot, const t_serie* s);
int ocas_getserie(t_cctx* cctx, int slot, t_serie* s);
// Reduces the program's variables a and b by their gcd; 1 or 0.
int ocas_gcd(int slot, const char* a, const char* b);

// The client of a private session value of that kind, or (658 for Maple, 659
// for Mathematica) null.
class t_ocas_client;
t_ocas_client* idocas_client_checktype(t_idcommon* value, t_eOcasSession kind);
// A new private session value of the kind, its program started; null on failure.
t_idcommon* idocas_client_start(t_cctx* cctx, t_eOcasSession kind);
bool ocas_sendcmd_privatesession(t_cctx* cctx, t_eOcasSession kind, t_idcommon* session, const char* text);
