// Display of a setting word's current value, and the printers it uses.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/coef.h"
#include "runtime/absrun_enum.h"
#include "runtime/varzelk.h"

class t_cctx;
struct liste;

// Prints the setting that a setting tag (46 to 84) names.
void tree_display_setting(t_cctx* cctx, absrun_enum tag);

// The display of `_graph` belongs to the plotters, above this layer: they
// register it at start-up.
typedef void (*t_setting_display_fn)(const t_cctx* cctx);
void tree_display_setting_setgraph(t_setting_display_fn fn);
