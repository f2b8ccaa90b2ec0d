// Stand-in for the plotters until they land: with no plotter there is no name
// to show, and the setting's display is a run-time error naming the routine.
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "scscp/plot.h"

ZLK_PLACEHOLDER void zlk_plot_display(const t_cctx*) { zlk_runerror(473, "zlk_plot_display"); }
