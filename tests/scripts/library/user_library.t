_userlibrary_path = "U/"$
y = sq(3);
sq(2, 5);
try { hidden(1); } catch { };
useshidden(4);
odd();
n = 1$ bump(n)$ n;
try { bump(3); } catch { };
try { sq(1, 2, 3); } catch { };
try { helper(); } catch { };
macro callsq[k] { return sq(k); }; %callsq[7];
try { r(1); } catch { };
_echo on$ useshidden(4); _echo off$
