// Statements the grammar refuses: the message says what the text shows and,
// inside a word's parentheses, how the word is written.
fft(x);
naftab(t, x, 3);
subst(x^2, x);
sin(1, 2);
for i = 1 to 3 { i; };
for I = 1 to 3 { I; };
s = sum i = 1 to 3 { return i; };
_modenum = NUMFOO;
_time = maybe;
q == 2;
det([1, 2 : 3, 4]);
a = 1
b = 2;
// what the hints propose is accepted
for k = 1 to 2 { k; };
A = [1, 2 : 3, 4]$ det(A);
a = 1$
if (a == 1) then { "equal"; };
// an error no hint knows stays a bare syntax error
x = 1 + ;
// a procedure written without %: brackets read an element
macro fact[n] { return n; };
fact[3];
%fact[3];
nosuch[3];
