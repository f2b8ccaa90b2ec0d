// Literals show their value; a silent statement shows nothing.
5;
2147483646;
2147483647;
"abc";
foo;
6$
