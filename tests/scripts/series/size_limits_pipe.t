// Sizes that script text or a file chooses are checked before anything is
// built: a dense span that cannot fit in memory, a power whose exponents leave
// the 32-bit range, a factorial past what its numeric mode can hold or store.
// Each is a numbered error and the session goes on.
_mode = POLP$
s = 1 + x^2000000000;
_mode = POLY$
s = 1 + x^2000000000$
saveidentificateur(s, "big", "c");
saveidentificateurF(s, "big", "c");
_mode = POLP$
b = load_filename("big");
b = loadf_filename("big");
_mode = POLY$
a = (1+x+y)^3$
b = a^1000000000;
b = a^2147483647;
_modenum = NUMDBLINT$
f = fac(2147483647);
_modenum = NUMFPMP$
f = fac(2147483647);
_modenum = NUMRAT$
f = fac(2147483647);
_modenum = NUMRATMP$
f = fac(100000000000);
f = fac(25);
_modenum = NUMDBL$
r = 1;
