// A link binds a variable to a series that exists under a name; anything else
// is refused with an error and the session goes on.
s = 1 + y$
st = "abc"$
make_link((x, 1));
make_link((x, 2.5));
make_link((x, y));
make_link((x, "str"));
make_link((x, st));
make_link((x, 1 + z));
kill_link((x, 1));
make_link((x, s));
x;
kill_link((x, s));
r = 2$
r;
