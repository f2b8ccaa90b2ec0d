// The habits of other systems (Maxima, SymPy, Mathematica, numpy): each is
// refused with what was typed, why it is not zelk, and the zelk form.
f(x) := x^2;
a : 3;
%pi;
%e;
for j thru 3 do print(j);
a = b = 3;
factor(x^2 - 1);
subs(x^2, x, 2);
diff(x^2, x);
solve(x^2 - 1, x);
taylor(exp(x), x, 0, 3);
series(exp(x), x, 0, 3);
coeff(x^2 + 3*x, x, 1);
degree(x^2, x);
help factor;
I = 3$
i = 2$
dim I[1:2]$
macro m[i] { return i; };
pi = 3$
t0 = time_s$
dim X[1:2]$ dim V[1:2]$ subst(x^2 + y, X, V);
evalnum(x^2, REAL, (x, 2));
N = [1, 2 : 3, 4]$ W = vnumR[1:2]$ P = N*W$ afftab(N . W);
a = 1 + x$ h = homogene(a);
? diff;
%i;
_modenum = NUMRATMP$ _mode = POLYV$ Mod(x+1, 7);
_mode = POLY$ _modenum = NUMRATMP$ m = Mod(3, 7)$ m^3000000000; m^(-1);
q = Mod(5, 1000003)$ q^3000000007; q^3000000007 - q^994009;
Mod(0, 7)^(-3000000000);
T = ({x, 4})$ usetronc(T)$ (x + x^2)^(1/2);
