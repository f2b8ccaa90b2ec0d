// Functions of the system's C libraries called by name: what C computes,
// out arguments written back, and a wrong argument count.
extern_lib("libm.so.6")$
extern_function("libm.so.6", "double hypot(double,double);")$
hypot(3,4);
extern_function("libm.so.6", "double ldexp(double x, int e);")$
ldexp(1.5,4);
extern_function("libm.so.6", "double frexp(double x, int *e);", "in,out")$
r = frexp(8, e)$
r;
e;
extern_function("libm.so.6", "double modf(double x, double *ip);", "in,out")$
modf(2.5, ip);
ip;
extern_lib("libc.so.6")$
extern_function("libc.so.6", "int toupper(int c);")$
toupper(97);
extern_function("libc.so.6", "unsigned long strlen(char *s);")$
strlen("hello, zelk");
extern_function("libc.so.6", "long labs(long v);")$
labs(-5000000000);
hypot(3);
"marker 1";
hypot(3,4,5);
"marker 2";
ldexp(1.5, 2.5);
"marker 3";
frexp(8, 1+e);
"marker 4";
