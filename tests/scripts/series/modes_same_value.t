// The statements users typed, in every representation mode: each gives
// POLY's value (or its refusal), and exact numbers stay exact.
_modenum = NUMRATMP$
macro typed {
  T = ({x, 3}, {y, 3})$ usetronc(T)$
  log(1 + x + y);
  usetronc$
  T = ({x, 2})$ usetronc(T)$
  sqrt(1/4 + 8*x^2);
  (1/4 + 8*x^2)^(1/2);
  usetronc$
  T = ({x, 2}, {y, 2})$ usetronc(T)$
  sqrt(9 + x + y);
  usetronc$
  mod(3*x + 7, 5);
  T = ({x, 5}, {y, 2})$ usetronc(T)$
  reverse(x - x^4, y);
  usetronc$
  T = ({y, 3})$ usetronc(T)$
  (1 + 3*y^2)/(2 - 4*y/X^2);
  usetronc$
  T = ({x, 3}, {w, 2})$ usetronc(T)$
  x*w^2/(1 + w^2);
  x*w^2*(1/(1 + w^2));
  usetronc$
};
_mode = POLY$ _mode; %typed;
_mode = POLP$ _mode; %typed;
_mode = POLPV$ _mode; %typed;
_mode = POLYV$ _mode; %typed;
_mode = POLY$
