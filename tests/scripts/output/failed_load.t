// A load that fails leaves the name as it was: a missing file, a cut file, a
// file of another kind; the same for a value read from a file given by name.
_path = "d/"$
p = (1+x)^2$
try { loadidentificateur(p); } catch { "caught"; };
try { loadidentificateurF(p); } catch { "caught"; };
p;
s = 2*y$
saveidentificateur(s, "cut", "c");
saveidentificateurF(s, "cutf", "c");
! "truncate -s 60 d/cut.zlk";
! "truncate -s 30 d/cutf.zlF";
cut = 3$
cutf = 4$
try { loadidentificateur(cut); } catch { "caught"; };
try { loadidentificateurF(cutf); } catch { "caught"; };
cut + cutf;
q = p$
try { q = load_filename("cut"); } catch { "caught"; };
try { q = loadf_filename("cutf"); } catch { "caught"; };
try { q = load_filename("none"); } catch { "caught"; };
q - p;
// a name that had no value still has none
try { loadidentificateur(fresh); } catch { "caught"; };
fresh;
s;
