// A name never assigned: alone it is unknown; an expression makes it a
// variable, which then shows as itself.
x;
(1 + x)^3;
x;
typeof(x);
