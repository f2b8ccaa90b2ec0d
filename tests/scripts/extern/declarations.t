// Outside types and functions declared from a script: each refusal is a
// numbered error, and the statement after it runs.
extern_type("HANDLE")$
extern_type("HANDLE")$
extern_type("struct pt { double x; char tag; };")$
extern_type("struct grid { char c; double m[3]; struct pt corner; int *cells; };")$
extern_type("typedef struct { short a; } small;")$
extern_display;
"marker 1";
extern_type("struct pt x;");
"marker 2";
extern_type("struct nosuch x;");
"marker 3";
extern_type("int x;");
"marker 4";
extern_type("struct bad { __float128 q; };");
"marker 5";
extern_type("struct bad { _Complex z; };");
"marker 6";
extern_type("struct bad { double v[0]; };");
"marker 7";
extern_type("int f(int);");
"marker 8";
extern_type("");
"marker 9";
extern_display;
