// Many digits: 3 times a rounded 2/3 leaves a residue of the leading term that
// shrinks by the precision at each step but never reaches zero. The division
// still ends, and gives the same quotient and rest in every representation.
macro d {
  usetronc$
  div(4/2*x^2, y^2 + 3*x, q, s)$ r = q; s;
  div(x^3 + 1, 3*x + 1, q, s)$ q; s;
};
macro modes {
  _mode = POLY$ %d;
  _mode = POLP$ %d;
  _mode = POLPV$ %d;
  _mode = POLYV$ %d;
};
_modenum = NUMFPMP$ %modes;
_modenum = NUMDBL$ %modes;
