/* The numeric-polynomial leaves are not selectable until their kinds exist:
   the setting refuses them, and an unused index, and keeps the mode. */
_mode = POLPV;
_mode = POLYV;
_mode = 6;
_mode = 7;
_mode;
s = (1 + x)^2;
