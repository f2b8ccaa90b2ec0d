// A script stopped by an error ends with status 1.
a = 1;
b = 1/0;
"never reached";
