// Truncation lists: cells make a monomial truncation, a group anywhere a
// degree truncation; usetronc, usetrmon, efftrmon and statronc act on the
// session's active truncations.
statronc;
T = ({x, 3}, {y, 2});
G = ({x, 3}, {(y, z), 4});
typeof(T);
typeof(G);
M = ({x, 3}, {x, 2});
// a named truncation inside a list is copied
H = (G, {t, 1});
H;
G;
usetronc(G);
(1+x)^5;
(y+z)^5;
(y+z)^4 - y^4;
statronc;
usetronc;
statronc;
(1+x)^4;
// the cells of a monomial truncation as a degree truncation
usetronc(T);
(1+x+y)^3;
usetronc;
// a monomial truncation keeps the products' terms of its monomial
P = ({x, 2});
usetrmon(P);
statronc;
<(1+x)^2, 1+x>;
<(1+x)^3>;
Q = ({x, 1});
usetrmon(Q);
<x+z, 2+y>;
efftrmon;
statronc;
usetrmon(G);
usetrmon(nothing);
// deleting the active monomial truncation switches it off
usetronc(G);
usetrmon(P);
delete(P);
statronc;
// the eps variable of sereps in a truncation list, shown unnamed
E = ({sereps, 3}, {x, 2});
F = ({sereps, 3}, {(x, y), 2});
V = ({sereps, 3}, {sereps, 2});
