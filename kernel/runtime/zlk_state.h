// The kernel's output streams and its small exported state interface.
#pragma once
#include <cstdio>

class t_cctx;

// Output, warning and error streams of the kernel (warnings go to standard output
// until redirected).
extern FILE* g_stdout;
extern FILE* g_stdwarn;
extern FILE* g_stderr;

extern "C" {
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

// Installs a new renderer of that kind in the context (null: the current one):
// 1 console text framed for the front end, 2 TeX, 3 MathML, 4 HTML, else plain text.
void zlk_setrender(t_cctx* cctx, int kind);

void zlk_set_Erreur_Execution(t_cctx* cctx, int value);
int zlk_get_Erreur_Execution(t_cctx* cctx);
const char* zlk_get_Language();
const char* zlk_get_Version();
int zlk_get_gcpu();
int zlk_get_lenbuftab();
size_t zlk_get_BHSize(signed char kind);
// The context's history directory; empty for a null context.
const char* zlk_get_chemin_history(t_cctx* cctx);
}

// New text (caller frees) with every blank replaced by "%20".
char* strtourl(const char* text);
// Number of characters of the decimal text of v, sign included.
int donne_nb_chiffre(int v);
// New text (caller frees) with the decimal text of v.
char* num_char(int v);
