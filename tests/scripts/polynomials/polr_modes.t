/* The modes whose leaves are numeric polynomials are chosen by name or by
   index; the index of the modular leaves is not a mode, and the setting keeps
   its value. */
_mode = POLPV;
_mode = 6;
_mode = 7;
_mode;
s = 1 + x;
