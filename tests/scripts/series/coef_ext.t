// coef_ext: the coefficient of given powers of given variables, from series
// in the recursive forms and in homogeneous blocks; refused requests give a
// numbered error and the session goes on.
s = 3 + 5*x^2*y + x^3$
coef_ext(s, (x,2)) - 5*y;
coef_ext(s, (x,2), (y,1));
coef_ext(s, (x,4));
// power 0 of an absent variable is neutral, any other power gives zero
coef_ext(s, (w,0)) - s;
coef_ext(s, (w,1));
coef_ext(0, (x,1));
coef_ext(7, (x,0));
coef_ext(s, (x,-1));
try { coef_ext(s, (x,2), (x,1)); } catch { };
try { coef_ext("abc", (x,1)); } catch { };
try { coef_ext(s, (x,2.5)); } catch { };
s;
_mode = POLP$
coef_ext(s, (x,2)) - 5*y;
_info off$
inithomogene(2, 10)$
varhomogene(x, y)$
t = (1 + x + y)^10$
homogene(t)$
coef_ext(t, (x,3), (y,4));
coef_ext(t, (x,3)) - coef_ext((1 + x + y)^10, (x,3));
// the listed powers sum past the highest degree: no block holds them
coef_ext(t, (x,6), (y,6));
coef_ext(t, (w,1));
coef_ext(t*w, (w,1), (x,10));
"alive";
