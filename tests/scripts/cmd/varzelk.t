// The listing of every setting, after some of them changed.
_hist off$
_history = "hist"$
_path = "work"$
_cpu = 1$
_affc = 9$
_integnum = ADAMS$
_read = ("SkipEmptyLines")$
_read_history = "readhist"$
_comment on$
varzelk;
// An unknown integrator name or mode leaves the setting as it was.
try { _integnum = adams; } catch { };
_integnum;
try { _mode = 99; } catch { };
_mode;
