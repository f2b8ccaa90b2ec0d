// Start-up and reset entries of series, truncations and rational fractions.
// Each room declares its files' start-up entries in its door.
#pragma once

class t_cctx;

// The reset step of the truncation: none.
void series_reset_truncation(t_cctx* cctx);

// Registers the cells, hooks, printers and commands of series, truncations and
// rational fractions; called once by the kernel's start-up, before any table is
// built.
void series_startup();
