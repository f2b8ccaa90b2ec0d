// Under a truncation, each term of a product spends its degree on the order's
// budget: a degree so far below the order that the budget would leave the
// 32-bit integers stops the product with an error, and the session goes on.
T = ({x, 3}, {y, 2})$ usetronc(T)$
a = x^-2147483648$
try { b = (1+x)*(1+y)*a; } catch { "stopped"; };
try { subst(x*(x^-2147483648 - (2^100)), x, 1e308); } catch { "stopped"; };
// degrees far below the order, but in range, are kept
c = x*a;
d = (1+x)*x^-2147483000;
(1+x+y)^4;
a;
