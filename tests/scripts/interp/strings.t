// A string assigned to a name and copied to another.
s = "abc";
s;
t = s;
t;
s = "xyz"$
t;
