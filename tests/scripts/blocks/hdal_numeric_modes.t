// The numeric polynomial modes hold no blocks: taking a d'Alembert series out
// of its blocks there is refused with a numbered error, the series stays as it
// was and the session goes on; a d'Alembert series saved in POLH reads back
// there unchanged.
_affhomog = 1$
_path = "d/"$
_info off$
_mode = POLP$
u = z + zb$
varconj((z, zb))$
inithdal(2, 4)$
varhdal(z, zb)$
w = 2*z*zb + z^2*zb^2$
hdal(w)$
_mode = POLH$
saveidentificateur(w);
_info on$
_mode = POLPV$
try { invhdal(w); } catch { };
_mode = POLYV$
try { invhdal(w); } catch { };
"alive";
w = 0$
loadidentificateur(w);
w;
_mode = POLP$
invhdal(w)$
w - (2*z*zb + z^2*zb^2);
