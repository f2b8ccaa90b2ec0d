// The plotter chosen by `_graph`: shown after each choice, compared in
// conditions both ways, and kept by the settings snapshots.
_graph = grace$
_graph;
if (_graph == grace) then { "grace is current"; } else { "gnuplot is current"; };
if (_graph != gnuplot) then { "not gnuplot"; } else { "gnuplot"; };
if (gnuplot == _graph) then { "gnuplot"; } else { "still grace"; };
save_env;
_graph = gnuplot;
if (_graph == gnuplot) then { "gnuplot is current"; };
rest_env;
_graph;
if (_graph == grace) then { "grace is back"; };
save_env;
rest_env;
_graph;
_graph = gnuplot$
_graph;
