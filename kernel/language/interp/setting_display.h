// Display of a setting word's current value, and the printers it uses.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/coef.h"
#include "runtime/absrun_enum.h"

class t_cctx;
struct liste;

// Prints the setting that a setting tag (46 to 84) names.
void tree_display_setting(t_cctx* cctx, absrun_enum tag);

// Printers of the settings layer: the word and its value in the renderer's form.
void zlk_varglobaleint_display(t_cctx* cctx, FILE* f, const char* word, int32_t value);
void zlk_varglobaledbl_display(t_cctx* cctx, FILE* f, const char* word, double value);
void zlk_varglobalebool_display(t_cctx* cctx, FILE* f, const char* word, bool value);
void zlk_varglobalestring_display(t_cctx* cctx, FILE* f, const char* word, const char* value);
void zlk_varglobalesizet_display(t_cctx* cctx, FILE* f, const char* word, unsigned long long value);
void endian_display(t_cctx* cctx);
void integnumvar_display(t_cctx* cctx);
void language_display(t_cctx* cctx);
void mode_display(t_cctx* cctx);
void modenum_display(t_cctx* cctx);
void zlk_readoptions_display(t_cctx* cctx);
void zlk_readoptions_history_display(t_cctx* cctx);
void zlk_plot_display(const t_cctx* cctx);
void aff_liste(const t_cctx* cctx, const liste* l, bool b);
// The frequency-analysis settings, each by its word.
bool naf_getint(t_cctx* cctx, absrun_enum tag, int32_t& value);
bool naf_getdbl(t_cctx* cctx, absrun_enum tag, double& value);
// The level setting.
extern int niveau;

// Number printers of the printing layer.
int affval(int format, FILE* f, int kind, double re, double im);
void aff_coef(t_cctx* cctx, FILE* f, const coef& c);
