// coef_factor(f, F, E): the factors of a polynomial in one variable with
// integer or rational coefficients and their multiplicities through the two
// names; the content (integer or rational, with the sign) comes last, unsplit,
// at every degree; a number is its own factorization.
// The other factors come by degree, then by coefficients from the highest
// degree down, each with a positive leading coefficient, whatever order the
// random choices of the modular factorization met them in.
_modenum = NUMRATMP$
macro pair[F, E, a, ea, b, eb] {
  if ((F[1] == a && E[1] == ea && F[2] == b && E[2] == eb) || (F[1] == b && E[1] == eb && F[2] == a && E[2] == ea)) then {
    return "the two factors";
  } else {
    return "other factors";
  };
};
"6x^2-6: x-1, x+1, then 6";
coef_factor(6*x^2-6, F, E)$ %pair[F, E, x-1, 1, x+1, 1]; F[3]; E[3]; F;
"-x^2+1: x-1, x+1, then -1";
coef_factor(-x^2+1, F, E)$ %pair[F, E, x-1, 1, x+1, 1]; F[3]; E[3]; F;
"x^3+x^2: x twice, x+1";
coef_factor(x^3+x^2, F, E)$ %pair[F, E, x, 2, x+1, 1]; F;
"degree 1 splits its content too: 2x+4, 20x+12, -6x+4, (20x+12)/x^2";
coef_factor(2*x+4, F, E)$ F[1]; E[1]; F[2]; E[2]; F;
coef_factor(20*x + 12, F, E)$ F[1]; F[2];
coef_factor(-6*x + 4, F, E)$ F[1]; F[2];
coef_factor((20*x + 12)/x^2, F, E)$ for j = 1 to size(F, 1) { F[j]; E[j]; };
"and 4x^2+4 as before: x^2+1, then 4";
coef_factor(4*x^2 + 4, F, E)$ F[1]; F[2];
"rational coefficients: the content is rational (x^2-1/4: 2x-1, 2x+1, 1/4)";
coef_factor(x^2 - 1/4, F, E)$ for j = 1 to size(F, 1) { F[j]; E[j]; };
coef_factor(2*x^2/3 - 8/3, F, E)$ for j = 1 to size(F, 1) { F[j]; };
coef_factor(x/3 + 1/2, F, E)$ F[1]; F[2];
coef_factor((x - 1/2)^2*(x + 3), F, E)$ for j = 1 to size(F, 1) { F[j]; E[j]; };
"a number is its own factorization";
coef_factor(7, F, E)$ F; F[1]; E[1];
coef_factor(-2/3, F, E)$ F[1];
coef_factor(7/x^2, F, E)$ F[1]; E[1]; F[2]; E[2];
"x^4+1: irreducible";
coef_factor(x^4+1, F, E)$ F[1]; E[1]; F;
"Swinnerton-Dyer of degree 8: irreducible";
coef_factor(x^8-40*x^6+352*x^4-960*x^2+576, F, E)$ F[1]; E[1]; F;
"x^12-1: the six cyclotomic factors, by degree then by coefficients";
coef_factor(x^12-1, F, E)$ for j = 1 to size(F, 1) { F[j]; E[j]; };
"-3(x-2)^3(x+5)(2x-1)^2: signs into the content";
coef_factor(-3*(x-2)^3*(x+5)*(2*x-1)^2, F, E)$ for j = 1 to size(F, 1) { F[j]; E[j]; };
"modulo 7, x^6-1: the six x - a, by residue";
coef_factor(Mod(x^6-1, 7), F, E)$ for j = 1 to size(F, 1) { F[j]; E[j]; };
"refused: two variables (669), the same name twice (265)";
F = 1$ E = 2$
coef_factor(x*y-1, F, E);
coef_factor(x^2-1, F, F);
"after an error neither name is assigned";
F; E;
"doubles: the kind refuses (135)";
_modenum = NUMDBL$
coef_factor(x^2-1, G, H);
coef_factor(7, G, H);
G;
