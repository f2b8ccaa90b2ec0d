// Calls of the test library of the build: numbers both ways, arrays, out and
// inout arguments, texts, structures by value, by pointer and in arrays,
// binary128 arrays, opaque handles, and the errors that leave the session alive.
L = "libzelkexterntest"$
extern_lib(L)$
extern_function(L, "double ident(double);")$
ident(2);
ident(2.5);
extern_function(L, "int neg(int);")$
neg(1);
neg(2.5);
"marker 1";
// results take the sign of their declared type
extern_function(L, "unsigned int umax(void);")$
umax();
extern_function(L, "unsigned short usmax(void);")$
usmax();
extern_function(L, "short sneg(void);")$
sneg();
extern_function(L, "char cneg(void);")$
cneg();
extern_function(L, "float fhalf(void);")$
fhalf();
extern_function(L, "size_t szbig(void);")$
szbig();
extern_function(L, "long lneg(long v);")$
lneg(5000000000);
extern_function(L, "char *noname(void);")$
noname();
"marker 2";
// arrays: a fixed size checked, an unspecified one allocated for the call
extern_function(L, "double sum3(double x[3]);")$
v3 = vnumR[1 : 2 : 4]$
v4 = vnumR[1 : 2 : 4 : 8]$
sum3(v3);
sum3(v4);
"marker 3";
extern_function(L, "double sumn(double x[], int n);")$
sumn(v4, 4);
extern_function(L, "int isum(int v[4]);")$
isum(v4);
extern_function(L, "void twicen(double x[], int n);", "inout,in")$
twicen(v4, 4)$
afftab(v4);
// out and inout through pointers
extern_function(L, "void outd(double *x);", "out")$
outd(y)$
y;
outd(1+y);
"marker 4";
extern_function(L, "void incd(double *x);", "inout")$
z = 2$
incd(z)$
z;
extern_function(L, "void outi(int *x);", "out")$
dim t[1:2]$
outi(t[2])$
t[2];
// texts
extern_function(L, "int slen(char s[]);")$
slen("hello");
slen(3);
"marker 5";
extern_function(L, "void upcase(char s[]);", "inout")$
s = "hello, zelk"$
upcase(s)$
s;
extern_function(L, "int fixlen(char s[8]);")$
fixlen("abc");
fixlen("abcdefghijk");
// binary128 and complex arrays
extern_function(L, "void f128_check(__float128 v[3]);", "inout")$
extern_function(L, "int f128_ok(void);")$
w = vnumR[1.5 : -0.1 : 1e300]$
f128_check(w)$
f128_ok();
afftab(w);
extern_function(L, "void f128_third(__float128 v[1]);", "out")$
f128_third(third)$
afftab(third);
extern_function(L, "void conj2(double _Complex z[2]);", "inout")$
c = vnumC[1+2*i : 3-4*i]$
conj2(c)$
afftab(c);
// no value crosses as void *: a vector has no size the callee could know
extern_function(L, "double vp_sum(void *p, int n);")$
v = vnumR(1, 3)$
vp_sum(v, 1000000);
vp_sum(2, 1);
vp_sum("text", 1);
"marker 5b";
// the wrong number of arguments calls nothing
ident(1, 2);
"marker 6";
ident();
"marker 7";
