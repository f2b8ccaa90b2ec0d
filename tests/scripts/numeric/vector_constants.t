// Vectors with numeric constants on either side: the machine kinds, the
// multiprecision and exact kinds, and the pairs that are refused.
writes(vnumR[2:4] / 0);
writes(1 / vnumR[2:4]);
writes(vnumR[1:2]*i);
writes(1 - vnumR[1:2:3]);
writes(2^vnumR[0:1:3]);
writes(mod(7, vnumR[3:0]));
writes(atan2(vnumR[1:0], 1));
writes(mod(vnumR[5.5:-5.5], 2));
writes(mod(7, vnumR[2:-2]));
writes(atan2(vnumR[0:1], -1));
v = vnumR[1:2:3]$
writes(3*v - 1);
writes(v);
try { v^(1+i); } catch { };
try { 2^vnumC[1:2]; } catch { };
try { mod(v, i); } catch { };
try { atan2(v, i); } catch { };
s = x + 1$
try { v + s; } catch { };
// the exact vectors
_modenum = NUMRATMP$
q = vnumQ(1, 3, 2)$
writes(q/2);
writes(2 - q);
t = vnumQ(2/3, 2/3)$
writes(t^(-2));
h = vnumQ(1/2, 1/2)$
writes(h + (1 + 2*i));
try { q^(1/2); } catch { };
try { q/0; } catch { };
z = vnumQ(0, 1)$
try { 1/z; } catch { };
try { z^(-1); } catch { };
try { 2^q; } catch { };
try { 0/q; } catch { };
// the multiprecision vectors
_modenum = NUMFPMP$ _modenum_prec = 20$
m = vnumR[1:2]$
writes(m*i);
writes(m/0);
try { i - m; } catch { };
try { i/m; } catch { };
try { i^m; } catch { };
1 + 1;
