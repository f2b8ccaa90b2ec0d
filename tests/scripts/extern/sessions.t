// Without the outside algebra programs on the path, each session row fails with
// its own error; the values and the session live on.
y = 3$
maple;
"a refused block start opens no block: this is a statement";
s = maple;
s;
mathematica;
t = mathematica$
maple_put(y);
maple_get(z);
mathematica_put(y);
mathematica_get(z);
p = 1$
maple(p);
mathematica(p);
maple_get(p, z);
maple_put(p, y);
mathematica_get(p, z);
mathematica_put(p, y);
y;
