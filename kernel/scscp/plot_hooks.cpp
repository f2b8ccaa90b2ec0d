// The plotters' entries that lower layers reach, registered when the kernel
// library is loaded.
#include "language/interp/setting_display.h"
#include "scscp/plot.h"

namespace {
const bool s_registered = (tree_display_setting_setgraph(zlk_plot_display), true);
}  // namespace
