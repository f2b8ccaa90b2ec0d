// Fractions that the kernel's own gcd does not take (machine rationals) are
// reduced by a quiet Maple session: it is sent the parts in fresh variables,
// and its reply is kept only as the same fraction. The stand-in answers the
// pair x^2 - 1, x - 1; any other pair it leaves as it was.
_modenum = NUMRAT$
fracvar(x, y)$
f = (x^2 - 1)/(x - 1);
g = (y^2 - 1)/(y - 1);
h = (x + y)/(x - y);
// what the session was sent and asked, in the fresh names
! "grep -c polgcd1 transcript";
! "grep -c '<ci> [xy] </ci>' transcript";
