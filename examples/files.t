// A series written to a file and read back: saveidentificateur writes s to
// the folder _path names ("" is the working folder), into s.zlk.
_path = ""$
_modenum = NUMRATMP$
s = (1 + x/3 + y)^4$
saveidentificateur(s)$
t = load_filename("s")$
t - s;
// the formatted file s.zlF holds the expanded terms as text
saveidentificateurF(s)$
u = loadf_filename("s")$
u - s;
coef_ext(u, (x, 2), (y, 1));
