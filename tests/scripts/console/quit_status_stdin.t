// quit(3) on standard input read from a file, after a failed statement:
// the status asked for is the one given.
y = (;
quit(3);
"after";
