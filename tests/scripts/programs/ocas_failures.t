// Each failure of the program leaves the session and its values alive. Each
// private session starts a program of its own, in the mode the file "mode"
// holds at its start.
v = 5$
// A program that writes much on its standard error still answers.
! "sh -c 'echo chatty > mode'";
c = maple;
1+1;
end;
// The program's output ends while the kernel waits for its reply: after a
// line of the block, after the settings command, during the read of a value.
// The program is stopped; the session value stays.
! "sh -c 'echo close_on=boom > mode'";
b = maple;
boom;
end;
maple(b);
2+2;
end;
! "sh -c 'echo close_on=errorcursor > mode'";
e = maple;
end;
e;
! "sh -c 'echo close_on=printf > mode'";
g = maple;
end;
maple_get(g, w)$
v;
! "sh -c 'echo > mode'";
n = maple;
3+4;
end;
// A program that starts and never answers: after the bounded wait the kind
// is not available any more, and a later start fails at once.
! "sh -c 'echo silent_at_start > mode'";
mathematica;
end;
mathematica;
end;
// Every Maple program tried ends before its first answer.
! "sh -c 'echo exit_at_start > mode'";
maple;
end;
x = 1$ maple_put(x)$
maple(n);
8+1;
end;
v;
