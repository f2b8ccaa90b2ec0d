// Sums and copies of a series in 30,000 variables run on stacks sized for the
// most variables a session holds; one variable more is an error when named.
include "gen.t";
q = p + p$
q - 2*p;
include "cap.t";
