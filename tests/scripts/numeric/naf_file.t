// The frequency analysis of a data file: what a run says, and the refusals,
// after each of which the session goes on with its values.
x = 7$
naf(13, "sig.dat", "res", 0.1, 0, 1, 2, 3);
naf(0, "sig.dat", "r0", 0.1, 0, 1, 2, 3);
// fewer than 7 samples: no interval to analyse
naf(5, "sig.dat", "r5", 0.1, 0, 1, 2, 3);
naf(13, "short.dat", "rs", 0.1, 0, 1, 2, 3);
naf(13, "sig.dat", "rt", 0.1, 0, 0, 2, 3);
// columns beyond 66 cannot be read, the one after icx = icy included
naf(13, "sig.dat", "rc", 0.1, 0, 1, 67, 3);
naf(13, "sig.dat", "rc", 0.1, 0, 1, 66, 66);
// a real signal reads column icx only
_naf_icplx = 0$
naf(13, "sig.dat", "rr", 0.1, 0, 2, 2, 0);
_naf_icplx = 1$
// the setting takes any window; the run refuses one it cannot compute
_naf_iw = -2$
_naf_iw;
naf(13, "sig.dat", "rw", 0.1, 0, 1, 2, 3);
_naf_iw = 1$
// work arrays no memory can hold
naf(13, "sig.dat", "rb", 0.1, 0, 100000, 2, 3);
x;
