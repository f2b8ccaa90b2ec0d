// Strings: repetition, concatenation, comparison, switch and extraction; errors
// leave the session and the named strings as they were.
s = "ab"*3$
s;
"ab"*(0-1);
"ab"*1.5;
t = "ab"*0$
t;
if (t == "") then { "equal"; } else { "a string without text is not empty text"; };
switch ("b") { case "a": { "a"; }; case "b": { "b"; }; };
3*"xy";
"a"+"b";
x*"a";
u = "abc"$
u[4];
u[0];
u[3:2];
u[2];
u[2:];
w = u[1:2]$
w;
"ab"*10^18;
v = "abcdefghijklmnopqrst"$
v*10^18;
v;
s;
