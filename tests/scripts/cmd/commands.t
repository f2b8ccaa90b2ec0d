// Typed arguments are checked before the command runs.
pause(0);
s = "text"$
typeof(s);
typeof(2);
typeof(nothing);
delete(s, nothing);
typeof(s);
pause("a");
