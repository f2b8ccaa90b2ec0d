// A write that fails is an error and the older file stays: exports and print
// to a full device, an export that fails, series files that go beyond the
// file size limit, files left open at the end; the console's status says when
// its own output was lost.
_path = "./"$
p = (1+x)^2$
try { sauve_tex(p, "/dev/full"); } catch { "refused"; };
try { sauve_c(p, "/dev/full"); } catch { "refused"; };
ecriture("/dev/full");
print(7);
try { close; } catch { "refused"; };
w = "text"$
try { sauve_tex(w, "keep.tex"); } catch { "refused"; };
! "cat keep.tex";
! "cat limit.txt";
q = load_filename("older");
r = loadf_filename("older");
q - r;
! "cat lost.txt";
! "cat open.txt whole.txt";
! "ls -A";
