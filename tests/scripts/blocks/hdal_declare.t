// The d'Alembert declarations: refused ones change nothing and say why.
u = z + zb$
varconj((z, zb))$
inithdal(2, 2)$
varhdal(z, zb)$
try { inithdal(2, 127); } catch { };
inithdal(2, 126)$
try { varhdal(zb, z, w); } catch { };
try { varhdal(z, w); } catch { };
try { varhdal(z); } catch { };
try { inithdal(1, 2, 3, 1); } catch { };
paritehdal(z)$
"alive";
