// The default sessions show the program's answers.
maple;
1+1;
40+2;
end;
mathematica;
6+7
end;
// Values go to the program and come back equal.
x=0.75$ maple_put(x)$ x=0$ maple_get(x)$ x;
p = (1+y)^3 - 2*y$
maple_put(p)$ p = 0$ maple_get(p)$ p - ((1+y)^3 - 2*y);
mathematica_put(x)$ x = 0$ mathematica_get(x)$ x;
// The program's own markup: numbers, operators, lists of solutions.
maple_get(rat)$ rat;
maple_get(re)$ re;
a=2$ b=3$ c=2$ maple_get(pw)$ pw - (a^b)^c;
maple_get(poly)$ poly;
maple_get(sols)$ sols;
lit = [1:2]$ lit;
maple_get(lg)$ lg;
maple_get(lg10)$ lg10;
// Markup without a conversion fails the get alone.
maple_get(err)$
maple_get(unk)$
maple_get(inv)$
maple_get(bad)$
rat;
maple;
2+2;
end;
