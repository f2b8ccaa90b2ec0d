// No opener to run: the help of the word is printed and the session goes on.
help subst;
"the session goes on";
