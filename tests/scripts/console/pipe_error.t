b=7;
c = 5/0;
b;
d=8;
1 +; "rest of the line dropped";
e = d
 + 1/0; "dropped too";
d + 1;
