macro f[a, b] {
  if (a < b && b < 3) then { return a; } else { return (b, a); };
};
%f[1, [y]];
