// A private session: its own program, shared by the copies of its value.
s = maple;
2+3;
end;
s;
t = s$
maple(t);
4+4;
end;
r = 0.25$ maple_put(s, r)$ r = 0$ maple_get(t, r)$ r;
m = mathematica;
6+7
end;
maple(m);
end;
maple_put(m, r)$
m;
delete(s);
! "grep -c quit; transcript";
delete(t);
! "grep -c quit; transcript";
// A reset stops the default session: the next block starts a new program.
maple;
end;
reset;
maple;
1+1;
end;
! "grep -c kernelopts transcript";
