// Arrays of vectors as matrices: an array of numbers is refused by both
// conversions, and the session goes on.
a = [1, 2 : 3, 4]$
vnumtodim(a);
transposevnum(a);
vnumtodim(x);
a;
