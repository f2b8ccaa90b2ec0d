plot((x,y),(x,z)); writes([1:3], "%g", a, b); naftab(a, b, c, d, 1, 2, 3, 4, (1, 2, 3));
x = ({a, 5}, {(b, c), 2});
