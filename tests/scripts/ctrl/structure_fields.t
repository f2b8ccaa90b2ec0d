// Field values follow the deletion of a variable they use: the field becomes 0,
// the object and its other fields stay. Private fields are reached only by
// methods of the very type, not of a type whose name is a prefix of it.
struct pt { a, b; }; pt p; p@a = 1+x$ p@b = 2+y$
delete(x);
p@a;
p@b;
p;
c = p$ delete(y); c@b; p@b;
struct poi { f; }; struct point { f2; private f; }; point q;
macro poi@peek[o] { return o@f; };
macro point@peek { f = 5$ return f; };
poi w;
try { w%peek[q]; } catch { };
q%peek;
"after";
