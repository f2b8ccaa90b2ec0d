// The declaration of the homogeneous representation: the budget of its product
// tables, the bounds of a declaration, and the errors that leave the session alive.
_memhomog;
_memhomog = 100$
_memhomog;
reset;
_memhomog;
s = 1 + x;
try { homogene(s); } catch { };
_mode = POLP$
try { homogene(s); } catch { };
try { inithomogene(127, 4); } catch { };
try { inithomogene(0, 4); } catch { };
try { inithomogene(3, 65535); } catch { };
try { inithomogene(3, 0); } catch { };
try { varhomogene(x, y); } catch { };
inithomogene(3, 4)$
try { inithomogene(3, 2); } catch { };
try { inithomogene(2, 6); } catch { };
inithomogene(3, 6)$
try { varhomogene(x, y); } catch { };
varhomogene(x, y, z)$
"declared";
reset;
inithomogene(126, 10)$
"126 variables";
