// A series file with bytes after its value is damaged and refused, in the
// binary form as in the formatted one: series, constants and arrays. The
// names keep their values; a whole file still loads.
_path = "d/"$
p = (1+x)^2$
c = 3/7$
dim t[1:2]$
t[1] = p$
t[2] = c$
saveidentificateur(p, "d/p", "c");
saveidentificateur(c, "d/c", "c");
saveidentificateur(t, "d/t", "c");
saveidentificateurF(p, "d/pf", "c");
saveidentificateurF(c, "d/cf", "c");
saveidentificateurF(t, "d/tf", "c");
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
