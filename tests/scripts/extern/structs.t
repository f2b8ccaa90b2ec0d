// Structure values: made by the test library by value, read by pointer, passed
// back by value and in arrays with the C layout, their fields read and written.
L = "libzelkexterntest"$
extern_lib(L)$
extern_type("struct q { double d; char c; };")$
extern_type("struct sh { short s; unsigned short u; int k; long l; };")$
extern_type("struct nest { char c; struct q inner; int tail; };")$
extern_function(L, "size_t q_size(void);")$
extern_function(L, "size_t q_offset_c(void);")$
extern_function(L, "size_t nest_size(void);")$
extern_function(L, "size_t nest_offset_tail(void);")$
q_size();
q_offset_c();
nest_size();
nest_offset_tail();
extern_function(L, "q q_make(double d, int c);")$
extern_function(L, "int q_check(q v);")$
extern_function(L, "double q_sum(q *p);")$
a = q_make(1.5, 7)$
a;
a@d;
a@c;
x = a@d + a@c$
x;
q_check(a);
q_sum(a);
a@d = 2.5$
a@d;
q_check(a);
a@nosuch;
"marker 1";
a@c = "text";
"marker 2";
a@nosuch = 1;
"marker 3";
// a copy is a value of its own
b = a$
b@c = 9$
a@c;
b@c;
// by pointer: the library's own memory, not copied
extern_function(L, "q *q_static(void);")$
p = q_static()$
p@d;
p@c;
// arrays of structures both ways, stepping by the C size
extern_function(L, "void q_fill(q a[2]);", "out")$
extern_function(L, "double q_total(q a[2]);")$
q_fill(arr)$
arr[1]@d;
arr[2]@c;
q_total(arr);
// signs and sizes of fields
extern_function(L, "sh sh_make(void);")$
h = sh_make()$
h@s;
h@u;
h@k;
h@l;
h;
// a nested structure keeps its own offsets
extern_function(L, "nest nest_make(void);")$
extern_function(L, "int nest_check(nest v);")$
n = nest_make()$
n@tail;
nest_check(n);
// a structure of another type is refused
q_check(h);
"marker 4";
q_check(3);
"marker 5";
// opaque handles
extern_type("HANDLE")$
extern_type("OTHER")$
extern_function(L, "HANDLE *h_open(int v);")$
extern_function(L, "int h_get(HANDLE *h);")$
extern_function(L, "int h_other(OTHER *h);")$
hd = h_open(2)$
hd;
h_get(hd);
h_get(3);
"marker 6";
h_other(hd);
"marker 7";
