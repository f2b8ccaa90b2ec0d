// A status that is no integer from 0 to 255 is refused with quit's forms;
// nothing ends, the lines after it run, and the pipe's status is a failure.
x = 3$
quit(x);
quit 256;
exit 2.5;
quit 3 + 1;
quit(-1);
help quit;
"after";
