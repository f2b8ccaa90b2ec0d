// The plotters' entries that lower layers reach, registered at start-up: the
// display of `_graph`, its line of the settings listing, and the current plotter
// kept by the settings snapshots.
#include "language/interp/setting_display.h"
#include "language/interp/settings_env.h"
#include "programs/plot.h"
#include "programs/programs_startup.h"
#include "runtime/objects/objects.h"

namespace {
void* getplotter() { return zlk_plot_getcurrent(); }
void setplotter(void* p) { zlk_plot_setcurrent(static_cast<t_plotter*>(p)); }
}  // namespace

void plot_hooks_register() {
  tree_display_setting_setgraph(zlk_plot_display);
  varzelk_setrow(VARZELK_ROW_GRAPH, zlk_plot_listingrow);
  env_setplotterhooks(getplotter, setplotter);
}
