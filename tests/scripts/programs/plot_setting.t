// The current plotter is gnuplot after start-up, and showing it leaves the
// session and its values as they were.
x = 3$
_graph;
x;
_graph;
