// msg and file_writemsg print a text with %s, its width and precision too;
// a text given to a number's conversion, or a number to %s, is refused.
msg("[%s]\n", "abc");
name = "x"$ msg("%s = %g|%5s|%-5s|%.2s|\n", name, 2.5, "bc", "d", "xyz");
f = file_open("t.txt", write)$ file_writemsg(f, "%s;%g\n", "col", 3)$ file_close(f)$
! "cat t.txt";
msg("%d\n", "abc");
msg("%s\n", 3);
