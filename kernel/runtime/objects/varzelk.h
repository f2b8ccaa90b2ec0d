// The settings listing, the one-setting displays in plain text, TeX and HTML
// rows, the representation mode and integrator chosen by name, and the read
// options of the numerical file readers.
#pragma once
#include <cstdint>
#include <cstdio>

class t_cctx;
struct liste;

// Read options: a bit set.
enum : int32_t { ZLK_READ_SKIPBROKENLINES = 1, ZLK_READ_SKIPEMPTYLINES = 2 };

// Every interpreter setting of the context, in the form of its renderer.
void varzelk(t_cctx* cctx);

// One setting line in the form of the context's renderer; the TeX and HTML
// forms are a one-row table.
void mode_display(t_cctx* cctx);
void endian_display(t_cctx* cctx);
void language_display(t_cctx* cctx);
void integnumvar_display(t_cctx* cctx);
void zlk_readoptions_display(t_cctx* cctx);
void zlk_readoptions_history_display(t_cctx* cctx);
// The displayed-variable list; with `withname` its name line and, in TeX and
// HTML, a table of its own.
void aff_liste(const t_cctx* cctx, const liste* l, bool withname);

// One setting of a value kind, through the renderer bound to the stream.
void zlk_varglobalestring_display(t_cctx* cctx, FILE* f, const char* name, const char* value);
void zlk_varglobalebool_display(t_cctx* cctx, FILE* f, const char* name, bool value);
void zlk_varglobaleint_display(t_cctx* cctx, FILE* f, const char* name, int32_t value);
void zlk_varglobalesizet_display(t_cctx* cctx, FILE* f, const char* name, unsigned long long value);
void zlk_varglobaledbl_display(t_cctx* cctx, FILE* f, const char* name, double value);

// Lines of the listing that other subsystems own: each owner registers its
// writer at start-up; an unregistered line is left out.
// A writer writes on the stream in the form given (plain, TeX or HTML rows).
enum e_varzelk_form : int32_t { VARZELK_FORM_STD = 0, VARZELK_FORM_TEX = 1, VARZELK_FORM_ML = 2 };
enum e_varzelk_row : int32_t { VARZELK_ROW_MODENUM = 0, VARZELK_ROW_NAF, VARZELK_ROW_GRAPH, VARZELK_NROWS };
typedef void (*t_varzelk_row_fn)(t_cctx* cctx, FILE* f, e_varzelk_form form);
void varzelk_setrow(e_varzelk_row which, t_varzelk_row_fn fn);

// The integrators' names, registered by the integrators when the library is
// loaded: the number of a name (-1 when unknown) and the name of a number
// (null when unknown). Without them no integrator is known.
typedef int (*t_varzelk_integnum_find_fn)(const char* name);
typedef const char* (*t_varzelk_integnum_name_fn)(int number);
void varzelk_setintegrators(t_varzelk_integnum_find_fn find, t_varzelk_integnum_name_fn name);

// Selects the representation mode when the context accepts it; otherwise
// run-time error 4 with "_mode" and false, the mode unchanged.
bool mode_set(t_cctx* cctx, int32_t index);
bool mode_set(t_cctx* cctx, const char* name);
// The leaf coefficient kind of the context's representation mode (the calling
// thread's context when null); the sparse series kind 1 while no mode is valid.
int mode_getcoefflag(const t_cctx* cctx);
// Selects the integrator of that name; an unknown name is run-time error 548
// unless `silent`. True when selected.
bool integnumvar_set(t_cctx* cctx, const char* name, bool silent);

// The bit of the read option of that name (any letter case); otherwise run-time
// error 652 and 0.
int zlk_readoptions_find(const char* name);
inline bool zlk_readoptions_isskipbrokenline(int32_t bits) { return (bits & ZLK_READ_SKIPBROKENLINES) != 0; }
inline bool zlk_readoptions_isskipemptyline(int32_t bits) { return (bits & ZLK_READ_SKIPEMPTYLINES) != 0; }
// Empties the file (opened for writing, then closed); false when it cannot be
// opened, which zlk_open has reported.
bool zlk_readoptions_history_clearfile(const char* name);
