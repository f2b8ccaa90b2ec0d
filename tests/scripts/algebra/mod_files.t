// Residues have no record in the binary series files nor a form in MathML:
// those writers refuse them by their type, and write nothing; the formatted
// file holds them with their prime (read back in mod_save_formatted).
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
