// Outside libraries and their functions declared by C prototypes, with the
// test library of the build and the system's libm.
extern_lib("libzelkexterntest")$
extern_lib("libzelkexterntest")$
extern_lib("libno_such.so");
"marker 1";
// a file that is there and is no library: the loader's reason, not "not found"
extern_lib("./notalib.so");
"marker 1b";
// names of words of the language: refused, the words keep their meaning
extern_function("libc.so.6", "int abs(int);");
abs(-2);
extern_function("libzelkexterntest", "int reverse(int v);");
"marker 1c";
extern_function("libzelkexterntest", "double twice(double);")$
extern_function("libzelkexterntest", "int foo(int n);")$
extern_function("libzelkexterntest", "int BAR(int n);")$
extern_function("libzelkexterntest", "void probe(double *a, double *b);", "in , out")$
extern_lib("libm.so.6")$
extern_function("libm.so.6", "double hypot(double,double);")$
extern_display;
extern_function("libm.so.6", "double hypot(double,double)");
"marker 2";
extern_function("libzelkexterntest", "int nosuchfunction(int);");
"marker 3";
extern_function("libzelkexterntest", "int f(int a, ...);");
"marker 4";
extern_function("libno_such.so", "double f(double);");
"marker 5";
extern_function("libzelkexterntest", "void probe(double *a);", "in,in");
"marker 6";
extern_function("libzelkexterntest", "void probe(double *a, double *b);", "in");
"marker 7";
extern_function("libzelkexterntest", "void probe(double a[]);", "out");
"marker 8";
extern_function("libzelkexterntest", "void probe(double a);", "out");
"marker 9";
extern_function("libzelkexterntest", "double probe(__float128 x);");
"marker 10";
extern_function("libzelkexterntest", "void probe(_Complex x);");
"marker 11";
extern_function("libzelkexterntest", "void probe(double _Complex z);");
"marker 12";
struct S { a; };
extern_function("libzelkexterntest", "S *probe(void);");
"marker 13";
extern_function("libzelkexterntest", "void probe(double v[0x100000000]);");
"marker 14";
// A folder is no library, whatever its name's form.
extern_lib("/");
extern_lib("//");
extern_lib("lib/");
extern_function("/", "double sqrt(double);");
"marker 15";
extern_display;
