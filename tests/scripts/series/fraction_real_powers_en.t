// The refusal of a power of a rational fraction that is not an integer, in English.
fracvar(x)$ f = 1/(1 + x)$
try { f^(1/2); } catch { };
