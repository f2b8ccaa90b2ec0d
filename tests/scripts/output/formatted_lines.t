// A formatted file is read line by line: a cut line, an exponent beyond 32
// bits, a field too many or too few refuses the file, and the name keeps its
// value.
_path = "d/"$
d = 0.125 + 0.75*x$
saveidentificateurF(d, "whole", "c");
! "cp d/whole.zlF d/cut86.zlF";
! "truncate -s 86 d/cut86.zlF";
! "cp d/whole.zlF d/cut70.zlF";
! "truncate -s 70 d/cut70.zlF";
a = 1$
try { a = loadf_filename("cut86"); } catch { "refused"; };
try { a = loadf_filename("cut70"); } catch { "refused"; };
try { a = loadf_filename("exp31"); } catch { "refused"; };
try { a = loadf_filename("exp32"); } catch { "refused"; };
try { a = loadf_filename("extra"); } catch { "refused"; };
try { a = loadf_filename("fewer"); } catch { "refused"; };
a;
a = loadf_filename("whole");
a - d;
