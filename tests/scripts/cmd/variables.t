// crevar makes or returns a variable; its name must be text.
try { crevar(3); } catch { };
crevar("z");
// := binds a new name to a variable and re-points an existing alias; anything
// else is refused.
y := crevar("z")$ w := x$
y; w;
w := t$ w;
try { s = 1+x$ s := x; } catch { };
try { v := s; } catch { };
typeof(s);
typeof(w);
// A repeated variable in a list: one error, and the setting keeps its old list.
_affvar = (x, t)$
try { _affvar = (x, y1, x); } catch { };
_affvar;
// A pair with coefficients whose second element is not a variable names it.
try { canonvar((x, 2, s, 3)); } catch { };
// Canonical pairs compare as plain pairs, conjugate pairs by shared variables.
canonvar((x, t), (t, z));
try { canonvar((x, t), (x, t)); } catch { };
try { varconj((x, t), (t, z)); } catch { };
// delete refuses an element or a field with a warning; the other names go.
struct pt { x, y; }; pt p; b = 2$
delete(p@x, b);
b;
p;
