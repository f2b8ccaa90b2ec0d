// Stand-ins for the display level and the plotter line until the printing
// layer's level and the plotters land.
#include "language/interp/setting_display.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER int niveau = 0;

ZLK_PLACEHOLDER void zlk_plot_display(const t_cctx*) {}

