// Saved settings come back last saved, first restored.
_affc = 1$ _integnum = DOPRI8$ _niveau = 11$
save_env;
_affc = 2$ _integnum = ADAMS$ _niveau = 12$
save_env;
_affc = 3$ _integnum = ODEX1$ _niveau = 13$
rest_env;
_affc; _integnum; _niveau;
rest_env;
_affc; _integnum; _niveau;
try { rest_env; } catch { };
_affc;
// A variable deleted after the save leaves the saved display list empty.
_affvar = (x, t)$
save_env;
_affvar = (t)$
delete(x);
rest_env;
_affvar;
