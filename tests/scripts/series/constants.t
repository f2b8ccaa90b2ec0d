// A series that collapses keeps its name as a constant; factorials of
// constants; functions a series does not have.
_affdist=1; _affc=1;
s=(1+x)^2;
s=s-(1+x)^2;
typeof(s);
c=fac(5);
n=0-1;
try { c=fac(n); } catch { "negative"; };
try { c=fac(2.5); } catch { "not an integer"; };
t=(1+x)^2;
try { u=nint(t); } catch { "no nint"; };
typeof(t);
