// Stand-in for the plotter line until the plotters land.
#include "language/interp/setting_display.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER void zlk_plot_display(const t_cctx*) {}
