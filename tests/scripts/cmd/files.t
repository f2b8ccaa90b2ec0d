// The current file of ecriture, lecture, print, read and close; messages and
// errors of scripts.
_path = "./"$
ecriture("f.dat");
print(1);
print(-2.5e-300);
close;
! "cat f.dat";
lecture("f.dat");
ecriture("g.dat");
read;
read;
read;
close;
close;
print(2);
read;
msg "hello";
error("stopped by the script");
msg("%g and %g\n", 2.5, 1/4);
m = msg("[%g]", 3);
m;
