// Numbers compare in conditions: equality, order, a NaN, and a loop bound.
if (2 == 3) then { "eq"; } else { "ne"; };
if (2 < 3) then { "lt"; } else { "ge"; };
if (3 <= 3.0) then { "le"; };
if (0 > -1) then { "gt"; };
x = log(-1.0);
x;
if (x == x) then { "nan equal"; } else { "nan unequal"; };
if (2 != 3) then { "differ"; };
a = 3$
while (a > 0) do { a = a - 1$ };
a;
