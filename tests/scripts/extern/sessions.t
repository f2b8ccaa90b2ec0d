// Without the outside algebra programs on the path, each session row fails with
// its own error; the values and the session live on. A block that cannot
// start keeps its lines to itself up to its end: none runs.
y = 3$
maple;
"not run: a line of the block";
end;
"after the block: a statement";
s = maple;
end;
s;
mathematica;
end;
t = mathematica$
end;
maple_put(y);
maple_get(z);
mathematica_put(y);
mathematica_get(z);
p = 1$
maple(p);
end;
mathematica(p);
end;
maple_get(p, z);
maple_put(p, y);
mathematica_get(p, z);
mathematica_put(p, y);
y;
