which(1);
try { greet(); } catch { };
_userlibrary_path = "U/"$
which(1);
reset;
which(1);
