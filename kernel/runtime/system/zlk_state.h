// The kernel's output streams and its small exported state interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

class t_cctx;

// Output, warning and error streams of the kernel (warnings go to standard output
// until redirected).
extern FILE* g_stdout;
extern FILE* g_stdwarn;
extern FILE* g_stderr;

// Version of the kernel, as cmake/zelk.cmake sets it.
extern const char* const g_VERSION;
// Processors the kernel may use (`_cpu`), kept here alone: every reader asks
// zlk_get_gcpu(), every writer calls zlk_set_gcpu(), and the scheduler, once its
// start-up has registered zlk_cpu_setscheduler, takes each count it is given.
void zlk_set_gcpu(int count);
void zlk_cpu_setscheduler(void (*apply)(int count));
// The level setting `_niveau`: set and read by scripts, kept in the settings
// snapshots; nothing in the kernel reads it otherwise.
extern int32_t niveau;
// Room added to an identifier's length for the indices of an array element: 143.
extern int g_lenbuftab;
extern double g_dblnan;
extern double g_dblinf;

extern "C" {
// Opens a file; on failure reports error 254 and returns null.
FILE* zlk_open(const char* path, const char* mode);
void zlk_close(FILE* f);

// One-level save and restore: a second push overwrites the saved stream.
FILE* zlk_pushstdout(FILE* f);
FILE* zlk_popstdout();
// Redirects errors and warnings together.
FILE* zlk_pushstderr(FILE* f);
FILE* zlk_popstderr();
FILE* zlk_getstdout();
FILE* zlk_getstdwarn();
FILE* zlk_getstderr();
FILE* zlk_setstdout(FILE* f);
FILE* zlk_setstdwarn(FILE* f);
FILE* zlk_setstderr(FILE* f);

void zlk_set_Erreur_Execution(t_cctx* cctx, int value);
int zlk_get_Erreur_Execution(t_cctx* cctx);
const char* zlk_get_Language();
const char* zlk_get_Version();
// The processors the kernel may use: 1 until start-up gives the start value.
int zlk_get_gcpu();
int zlk_get_lenbuftab();
// The context's history directory; empty for a null context.
const char* zlk_get_chemin_history(t_cctx* cctx);
}

// New text (caller frees) with every blank replaced by "%20".
char* strtourl(const char* text);
// Number of characters of the decimal text of v, sign included.
int donne_nb_chiffre(int v);
// New text (caller frees) with the decimal text of v.
char* num_char(int v);
// Stores v in *dest when min <= v <= max and returns 1; else 0.
int set_check_varglobale(int32_t* dest, int32_t min, int32_t max, int32_t v);
int set_check_varglobale_sizet(uint64_t* dest, uint64_t min, uint64_t max, uint64_t v);
void zlk_sleep(int32_t seconds);
