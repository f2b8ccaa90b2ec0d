// Series evaluated over numerical vectors: whole vectors at a time up to 500
// points, the compiled evaluator from 501 on; every representation, real and
// complex, exact and in doubles, gives the values of the terms.
_mode=POLPV$ afftab(evalnum(1+2*x, REAL, (x, vnumR[0:1:2])));
_mode=POLYV$ afftab(evalnum(x^5+x^2, REAL, (x, vnumR[2])));
_mode=POLY$ afftab(evalnum(x^5+x^2, COMPLEX, (x, vnumR[2])));
// a polynomial in x whose coefficients are numbers and leaves in y, bindings
// in either order
X=vnumR(0,1,0.25)$ Y=vnumR(1,2,0.25)$
_mode=POLPV$ a=evalnum(x*(1+y)+3, REAL, (x,X),(y,Y))$
_mode=POLY$ b=evalnum(x*(1+y)+3, REAL, (y,Y),(x,X))$
afftab(a); max(abs(a-b));
// the conjugate and the angle of an exponential bind their variable
E=expi(t,1,0)$ u=Eb$ varconj((E, Eb))$ T=vnumR[0:1]$
if (max(abs(evalnum(2+E+Eb^2, COMPLEX, (t, T)) - (2+exp(I*T)+exp(-2*I*T)))) < 1e-14) then { "near"; } else { "far"; };
if (max(abs(evalnum(2+E+Eb^2, COMPLEX, (E, exp(I*T))) - (2+exp(I*T)+exp(-2*I*T)))) < 1e-14) then { "near"; } else { "far"; };
// numbers: n copies, the real part when a real result is asked for
afftab(evalnum(3, REAL, (x,X)));
afftab(evalnum(2+3*I, REAL, (x,vnumR[1:2])));
// a variable without value, vectors of two lengths, a variable valued twice
try { evalnum(x*(1+y)+3, REAL, (x,X)); } catch { };
try { evalnum(x+y, REAL, (x,X),(y,vnumR[1:2])); } catch { };
try { evalnum(x+y, REAL, (x,X),(y,Y),(x,Y)); } catch { };
// a fraction, its values as those of the quotient
fracvar(w)$ f=1/(1+w)+y$
if (max(abs(evalnum(f, REAL, (w,X),(y,Y)) - (1/(1+X)+Y))) < 1e-14) then { "near"; } else { "far"; };
// 1001 points: the compiled road, on one processor and on all, and the same
// values in every representation
X=vnumR(0,1,0.001)$ Y=vnumR(1,2,0.001)$ W=(1+X+Y)^7$
v=evalnum((1+x+y)^7, REAL, (x,X),(y,Y))$ v;
if (max(abs(v-W)/W) < 1e-14) then { "near"; } else { "far"; };
_cpu=1$ max(abs(evalnum((1+x+y)^7, REAL, (y,Y),(x,X)) - v));
_mode=POLPV$ if (max(abs(evalnum((1+x+y)^7, REAL, (x,X),(y,Y)) - v)/W) < 1e-14) then { "near"; } else { "far"; };
_mode=POLYV$ if (max(abs(evalnum((1+x)^7+y, REAL, (x,X),(y,Y)) - ((1+X)^7+Y))/W) < 1e-14) then { "near"; } else { "far"; };
_mode=POLY$
// 500 points on the whole vectors and 501 compiled agree
s=(1+x+y)^7-x^3*y$ X5=X[1:500]$ Y5=Y[1:500]$
r=evalnum(s, REAL, (x,X),(y,Y))$ if (max(abs(evalnum(s, REAL, (x,X5),(y,Y5)) - r[1:500])/W[1:500]) < 1e-14) then { "near"; } else { "far"; };
// a fraction has no compiled form: error 516, and the statements go on
try { evalnum(f, REAL, (w,X),(y,Y)); } catch { };
// exact: rational vectors keep the exact values; zero to a negative power is
// division by zero
_modenum=NUMRATMP$ Q=vnumQ(1,2,1)$ Z=vnumQ(0,1,1)$
afftab(evalnum(x^-1+1/3, REAL, (x,Q)));
_mode=POLPV$ afftab(evalnum(x^-1+x^2/3, REAL, (x,Q)));
try { evalnum(x^-1+1/3, REAL, (x,Z)); } catch { };
afftab(evalnum(x+I, COMPLEX, (x,Q)));
// a complex vector beside a real one: the real one is read in the complex
// family of the mode, in every mode and representation
macro mixed { V=vnumR(1,2,0.25)$ W=vnumR(3,4,0.25)$ Z=V+I*W$
  if (max(abs(evalnum(1+2*x+x*y^2, COMPLEX, (x, Z), (y, V)) - (1+2*Z+Z*V^2))) < 1e-14) then { "near"; } else { "far"; };
  if (max(abs(evalnum(1+2*x+x*y^2, COMPLEX, (y, V), (x, Z)) - (1+2*Z+Z*V^2))) < 1e-14) then { "near"; } else { "far"; };
  if (max(abs(evalnum(x*y-I*y, REAL, (x, Z), (y, V)) - V*V)) < 1e-14) then { "near"; } else { "far"; }; };
_modenum=NUMDBL$ _mode=POLY$ %mixed;
_modenum=NUMFPMP$ %mixed;
_mode=POLPV$ %mixed;
// the kind of the values is given before the points: the statement is refused
// where it is written
evalnum(1 + x, (x, 1));
"after";
