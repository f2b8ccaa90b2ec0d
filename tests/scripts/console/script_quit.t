// quit ends a script that succeeded so far with status 0.
"before";
quit;
"after";
