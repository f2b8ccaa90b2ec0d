// inf(x) and sup(x): the point intervals at the ends of an interval; a real
// number is its own bound, a complex number has none.
inf(2.5);
sup(-3);
s = 1 + x$
inf(s);
inf(1 + 2*i);
sup("a");
_modenum = NUMRATMP$
inf(3/4);
sup(3/4);
_modenum = NUMDBLINT$
a = <1|3>$
inf(a);
sup(a);
inf(a) - <1|1>;
sup(a) - <3|3>;
a;
// [0, 0] is the number zero
inf(<0|3>);
// a complex interval: the ends of both parts
z = <1|2> + i*<3|4>$
inf(z);
sup(z);
// the two-argument forms are the bounds of a dimension
dim t[2:5]$
inf(t, 1);
sup(t, 1);
