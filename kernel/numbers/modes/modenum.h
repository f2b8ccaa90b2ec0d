// The numeric mode setting `_modenum`: read, set, shown, and its per-mode tables.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/records/records.h"

class t_cctx;

// The number one as made in each mode (zero for the refused quad modes), and zero.
extern coef gc_1[8];
extern coef gc_0;

// Sets the mode of ctx; false when a fallback was stored.
bool modenum_set(t_cctx* ctx, t_eModeNum m);
bool modenum_isavailable(t_eModeNum m);
// Kind of the new numbers of a mode.
eBHTypeCoef modenum_getcoefflag(t_eModeNum m);
// The owner of the residue kinds tells the kind of mode 7 for a context's
// modular setting (creating the setting when the context has none).
void modenum_register_modularkind(eBHTypeCoef (*kind)(t_cctx*));
// Identifier type flags of the numerical vectors made for real or complex data.
int16_t modenum_gettabnumreel(t_cctx* ctx);
int16_t modenum_gettabnumcompl(t_cctx* ctx);
const char* modenum_getname(t_eModeNum m);
// Run-time error n (a text without conversions) of a command that needs exact
// coefficients: in a mode that makes none (any but NUMRATMP and the modular
// one) the text goes on to name the mode in force and the setting that works.
void modenum_runerror_exact(t_cctx* ctx, int n);

void modenum_init(t_cctx* ctx);

void modenum_display(t_cctx* ctx);
void modenum_display_std(t_cctx* ctx);
void modenum_display_tex(t_cctx* ctx, bool standalone);
void modenum_display_ml(t_cctx* ctx, bool standalone);
