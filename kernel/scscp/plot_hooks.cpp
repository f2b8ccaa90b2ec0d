// The plotters' entries that lower layers reach, registered at start-up.
#include "language/interp/setting_display.h"
#include "scscp/plot.h"
#include "scscp/scscp_startup.h"

void plot_hooks_register() { tree_display_setting_setgraph(zlk_plot_display); }
