// The plotters' services that the rest of the kernel uses.
#pragma once

class t_cctx;

// Shows the `_graph` setting, the current plotter's name, in the form of the
// context's renderer.
void zlk_plot_display(const t_cctx* cctx);
