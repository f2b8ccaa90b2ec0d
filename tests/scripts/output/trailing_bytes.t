// A series file with bytes after its value is damaged and refused, in the
// binary form as in the formatted one: series, constants, arrays and strings. The
// names keep their values; a whole file still loads.
_path = "d/"$
p = (1+x)^2$
c = 3/7$
dim t[1:2]$
t[1] = p$
t[2] = c$
saveidentificateur(p, "p", "c");
saveidentificateur(c, "c", "c");
saveidentificateur(t, "t", "c");
saveidentificateurF(p, "pf", "c");
saveidentificateurF(c, "cf", "c");
saveidentificateurF(t, "tf", "c");
q = load_filename("t")$
q[1] - p;
q[2] - c;
! "truncate -s +1 d/p.zlk d/c.zlk d/t.zlk d/pf.zlF d/cf.zlF";
! "truncate -s +3 d/tf.zlF";
q = 0$
try { q = load_filename("p"); } catch { "refused"; };
try { q = load_filename("c"); } catch { "refused"; };
try { q = load_filename("t"); } catch { "refused"; };
try { q = loadf_filename("pf"); } catch { "refused"; };
try { q = loadf_filename("cf"); } catch { "refused"; };
try { q = loadf_filename("tf"); } catch { "refused"; };
q;
// a string, whose text may hold newlines, likewise; a cut one too
w = "two
lines"$
saveidentificateur(w, "w", "c");
saveidentificateurF(w, "wf", "c");
saveidentificateurF(w, "wc", "c");
v = load_filename("w")$
vf = loadf_filename("wf")$
if (v == w) then { "same"; };
if (vf == w) then { "same"; };
! "truncate -s +1 d/w.zlk d/wf.zlF";
! "truncate -s -2 d/wc.zlF";
try { v = load_filename("w"); } catch { "refused"; };
try { v = loadf_filename("wf"); } catch { "refused"; };
try { v = loadf_filename("wc"); } catch { "refused"; };
v;
