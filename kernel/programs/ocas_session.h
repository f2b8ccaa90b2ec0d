// One running outside algebra program and the dialogue with it: the records of
// the session table and of private sessions.
#pragma once
#include <cstdint>
#include <cstdio>
#include "programs/ocas.h"

class t_cctx;
class t_id_elt;
class t_serie;
struct t_zlk_child;

struct t_ocas_table {
  t_zlk_child* process = nullptr;  // owned; null when no program runs
  FILE* input = nullptr;           // the program's standard input
  FILE* output = nullptr;          // its standard output (unbuffered: it is waited on)
  FILE* erroroutput = nullptr;     // its standard error when piped; null when discarded
  int32_t quiet = 0;               // transfer failures are not reported
  int32_t kind = eOCAS_MAPLE;
  bool (*putvalue)(t_cctx* cctx, t_ocas_table* t, t_id_elt* ref) = nullptr;
  bool (*getvalue)(t_cctx* cctx, t_ocas_table* t, t_id_elt* ref) = nullptr;
  bool (*putserie)(t_ocas_table* t, const t_serie* s) = nullptr;
  bool (*getserie)(t_cctx* cctx, t_ocas_table* t, t_serie* s) = nullptr;
  bool (*gcd)(t_ocas_table* t, const char* a, const char* b) = nullptr;

  bool isrunning() const { return process != nullptr; }
  // Sends the quit command, ends the program and waits for it.
  void stop();
  // The texts in order, up to a null one; false (107 unless quiet) when one
  // cannot be written, or when no program runs.
  bool sendcmd_nosynchronize(const char* text, ...);
  // The text and the synchronization request; what the program prints before
  // its reply is shown on the console.
  bool sendcmd(const char* text);
  bool putid(t_cctx* cctx, t_id_elt* ref);
  bool getid_nosynchronize(t_cctx* cctx, t_id_elt* ref);
  bool getid(t_cctx* cctx, t_id_elt* ref);
  // Reads up to the reply, showing what comes before it; the program is
  // stopped (108) when its output ends first.
  bool synchronize(const char* reply);
  void debug() const {}
};

// Starts the program of the kind into the record (the settings command sent
// on success); run-time errors 394 and 106 on failure.
bool ocas_start_session(t_eOcasSession kind, t_ocas_table* record);
// The settings command of the kind.
const char* ocas_settings(t_eOcasSession kind);
