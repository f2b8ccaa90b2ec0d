// log of a series within the truncation: log(a0) plus the series of
// log(1 + u), u = s/a0 - 1, by truncated products, so that it keeps a total
// degree as the product does. Refused with what to write when the constant
// term is zero or a truncated variable has a negative power; a variable that
// is not truncated asks for a truncation, as exp does.
T = ({x, 8})$ usetronc(T)$
log(1 + x);
log(1 + x) - _Log(x, 8);
log(2 + x);
_modenum = NUMRATMP$
log(1 + x) - _Log(x, 8);
s = 1 + 2*x - x^3 + 5*x^4$
exp(log(s)) - s;
log(1 + x*y);
"by total degree: the terms of degree up to 3 of log(1 + x + y)";
U = ({(x, y), 3})$ usetronc(U)$
l = log(1 + x + y)$ l;
l - subst(_Log(t, 3), t, x + y);
"refused";
log(x);
log(x + x^-1);
log(1 + z);
