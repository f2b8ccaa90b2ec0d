// A script file with i as a loop variable: nothing of it runs, and the
// message says why.
"before";
for i = 1 to 3 { i; };
