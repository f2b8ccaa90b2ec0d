// The arguments of the vector plot, refused before anything reaches a plotting
// program: a text with too few vectors, four vectors, arrays of curves of other
// sizes than the option texts, option texts without arrays of curves, 3-D with
// grace, and 2-D and 3-D curves in one plot.
v = vnumR(0, 4)$
w = vnumR(1, 5)$
dim X[1:2]$ X[1] = v$ X[2] = w$
dim O[1:3]$ O[1] = "with lines"$ O[2] = "with points"$ O[3] = "with dots"$
plot("t", v);
plot("t", v, "with lines");
plot(v, v, v, v);
plot(X, X, O);
plot(v, w, O);
plot((v, w), (X, X, O));
plot((v, w), (v, w, v));
replot((v, w, v), (v, w));
plot(v, "with lines");
plot(1, v);
plot(v, X, X, "title 'a'", "b");
_graph = grace$
plot(v, w, v);
plot((v, w, v));
v;
"the session goes on";
