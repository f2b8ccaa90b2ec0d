// The hint of a missing truncation names nothing the user has: with a
// truncation T_x in use, a series T, a variable T_2; and typed, it runs.
T_x = ({e, 4})$ usetronc(T_x)$
exp(x)$
T_x_2 = ({e, 4}, {x, 10})$ usetronc(T_x_2)$
s = exp(x)$ puismax(s, x);
usetronc$
T = 1 + x$ s = T_2 + 1$
exp(x)$
T_3 = ({x, 10})$ usetronc(T_3)$
T;
// a degree truncation given to usetrmon
Q = ({(x, y), 2})$ usetrmon(Q)$
P = ({x, 2}, {y, 1})$ usetrmon(P)$ <(1 + x)^2, 1 + y>;
