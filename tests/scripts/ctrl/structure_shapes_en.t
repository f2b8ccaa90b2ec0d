// A structure type takes no vector size, alone or with array dimensions; the
// message in English.
struct pt { x, y; };
try { pt sized([1:3]); } catch { };
try { pt both[1:2]([1:3]); } catch { };
pt fine[1:2]$ fine[2]@y = 1$ fine[2]@y;
