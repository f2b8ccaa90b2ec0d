/* The outside library of the declaration tests: functions found under the
   forms of their names, as C and Fortran compilers export them. */
double twice(double x) { return 2 * x; }
/* found for the names foo and FOO (upper case and "_") */
int FOO_(int n) { return n + 1; }
/* found for the name BAR (lower case and "_") */
int bar_(int n) { return n - 1; }
/* what the prototype tests declare, whatever its parameters */
void probe(void) {}
