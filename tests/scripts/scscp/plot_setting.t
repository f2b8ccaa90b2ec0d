// No plotter is built yet: showing the current one is a run-time error, and the
// session and its values live on.
x = 3$
_graph;
x;
_graph;
