// Display of a setting word's current value, and the printers it uses.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"

// One of language/interp/setting_tags.h, which only the language includes.
enum t_setting : int32_t;

class t_cctx;
struct liste;

// Prints the setting's current value.
void tree_display_setting(t_cctx* cctx, t_setting setting);

// The display of `_graph` belongs to the plotters, above this layer: they
// register it at start-up.
typedef void (*t_setting_display_fn)(const t_cctx* cctx);
void tree_display_setting_setgraph(t_setting_display_fn fn);
