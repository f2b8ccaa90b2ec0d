// Values modulo a prime made by Mod(s, p): their type, statistics and width by
// modulus, the refused moduli and operands, the arithmetic through the type
// table, mixed operands and values of different primes. One error a statement:
// the session and every value live on.
_modenum = NUMRATMP$
a = Mod(x+3, 7)$
typeof(a);
stat(a);
b = Mod(x, 32771)$
stat(b);
"the width of each accepted modulus";
dim M[1:4]$ M[1] = 3$ M[2] = 32749$ M[3] = 32771$ M[4] = 1073741789$
for j = 1 to 4 { w = Mod(x + 1, M[j])$ stat(w); };
"refused moduli: 644 out of range, 645 not prime, 643 not an integer";
Mod(x+1, 2);
Mod(x+1, 1);
Mod(x+1, 0);
Mod(x+1, -7);
Mod(x+1, 1073741827);
Mod(x+1, 2147483659);
Mod(x+1, 4);
Mod(x+1, 1073741823);
Mod(x+1, 2147483648);
Mod(x+1, 5/2);
"refused operands: 642 not integral, 33 no such pair";
Mod(x/2, 7);
Mod(x, y);
dim T[1:2]$ T[1] = 1$ T[2] = 2$
Mod(T, 7);
"arithmetic";
if (Mod(x+3,7) + Mod(x+5,7) == Mod(2*x+1,7)) then { r = 1$ } else { r = 0$ }; r;
if (a*9 == a*2) then { r = 1$ } else { r = 0$ }; r;
if (9*a == a*2) then { r = 1$ } else { r = 0$ }; r;
if (a^3 == a*a*a) then { r = 1$ } else { r = 0$ }; r;
if (a^8 == a*a*a*a*a*a*a*a) then { r = 1$ } else { r = 0$ }; r;
r = Mod(x+3, 7)^3;
Mod(x+3,7) - Mod(x+5,7);
Mod(x^2+x, 7)/Mod(x, 7);
Mod(x, 7)/Mod(3, 7);
1 - a;
Mod(x, 7)/0;
"mixed operands";
a + Mod(x,32771);
a + (x+1);
if (a < a) then { r = 1$ } else { r = 0$ };
if (a == x+3) then { r = 1$ } else { r = 0$ }; r;
if (a == x+10) then { r = 1$ } else { r = 0$ }; r;
if (x+3 == a) then { r = 1$ } else { r = 0$ }; r;
if (a == b) then { r = 1$ } else { r = 0$ }; r;
if (a != b) then { r = 1$ } else { r = 0$ }; r;
"different primes of one width, and a number that is not an integer";
a + Mod(x,11);
a - Mod(x,11);
a * Mod(x,11);
a / Mod(x,11);
if (a == Mod(x+3,11)) then { r = 1$ } else { r = 0$ }; r;
if (a != Mod(x+3,11)) then { r = 1$ } else { r = 0$ }; r;
a + 1/2;
1/2 * a;
if (a == 1/2) then { r = 1$ } else { r = 0$ };
"every value lives on";
a;
b;
"an integral series held as machine rationals is refused too";
_modenum = NUMRAT$
Mod(x+1, 7);
a;
