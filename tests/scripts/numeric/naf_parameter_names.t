// The parameter file names the files as the script gave them.
naf(13, "sig.dat", "res", 0.1, 0, 1, 2, 3);
! "head -n 4 res.par";
naf(13, "sub/sig.dat", "sub/res", 0.1, 0, 1, 2, 3);
! "head -n 4 sub/res.par";
