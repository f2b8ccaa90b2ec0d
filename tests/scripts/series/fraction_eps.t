// The eps rewriting of fractions: the numbers of a numerator become powers of
// eps and fold back; a denominator keeps its numbers. Under a truncation on
// eps, fractions take part in products and the small terms drop.
fracvar(x)$
s = (x + 0.001)/(x + 2)$
p = y*s + 0.001*y^2$
e = sereps(p, eps, 0.1);
invsereps(e, eps, 0.1) - p;
// a fraction as the whole value; a numerator that is a number is not rewritten
f = sereps((0.0001*y + 3)/(x + 2.5), eps, 0.1);
invsereps(f, eps, 0.1) - (0.0001*y + 3)/(x + 2.5);
g = sereps(0.001/(x + 2), eps, 0.1);
T = ({sereps, 2})$ usetronc(T)$
// the eps^3 and eps^6 terms of p*p drop, as they do without fractions
q = p*p;
w = (y + 0.001*y^2)*(y + 0.001*y^2);
t = (x + 0.05)/(x + 1)*((x + 0.05)/(x + 1));
usetronc$
q - w*(x/(x + 2))^2;
