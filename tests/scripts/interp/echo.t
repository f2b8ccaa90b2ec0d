// Echo shows each statement after its result, the setting's own statement included;
// a statement of more than 72 characters shows its first 61, "..." and its last 9.
_echo on$
y = 1 + 1;
a100 = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 + 9$
a73 = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 99999$
a72 = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 9999$
_echo off$
z = 3;
