macro g { _userlibrary_path = "U/"$ return 1; };
r = "unset"$
k(%g, r);
r;
k(1, r);
