// Under a cap on the address space, the workers' stacks and heaps share a
// part of it: after a product and a root isolation on every worker, small
// blocks are still had, and a request too large for what the cap leaves is
// refused before it is made.
_info off$
p = (1 + x + y + z + t)^12$
q = p*p$
_modenum = NUMDBLINT$
n = roots_interval((x - 1/3)*(x - 1/5), REAL, 1E-6, R);
_modenum = NUMDBL$
for k = 1 to 2000 { L = (x + k)^3$ };
L - (x + 2000)^3;
q - p^2;
