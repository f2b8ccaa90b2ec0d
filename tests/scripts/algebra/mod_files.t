// Residues have no record in the series files nor a form in MathML: each
// writer refuses them by their type, and nothing is written.
_modenum = NUMRATMP$
r = Mod(x+3, 7)$
m = Mod(5, 7)$
saveidentificateur(r, "r", "c");
saveidentificateurF(r, "r", "c");
sauve_ml(r, "r.ml");
saveidentificateur(m, "m", "c");
saveidentificateurF(m, "m", "c");
sauve_ml(m, "m.ml");
! "ls";
