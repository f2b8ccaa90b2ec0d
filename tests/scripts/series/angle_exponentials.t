// One angle never has two unrelated exponentials: what would be one is
// refused, saying how to write it.
C = expi(phi, 1, 0)$
cos(phi/2);
cos(phi/2)^2 - (1 + cos(phi))/2;
E = expi(phi, 2, 0)$
E - C^2;
cos(phi)^2 - (1 + cos(2*phi))/2;
E = C^2$
E - C^2;
// the half angle declared first: the whole angle is its square
H = expi(psi, 1/2, 0)$
cos(psi/2)^2 - (1 + cos(psi))/2;
cos(psi)^2 - (1 + cos(2*psi))/2;
