// A name under unary plus shows its value, in a procedure as at the top level.
x = 1 + y$
macro m {
  + x;
};
%m;
+ x;
z = 3;
