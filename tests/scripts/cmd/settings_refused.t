// Refused values report their error and leave the setting as it was.
try { _affc = 0; } catch { };
_affc;
try { _modenum_prec = 1; } catch { };
_modenum_prec;
try { _cpu = 0; } catch { };
_memhomog = 100$
try { _memhomog = 0-1; } catch { };
_memhomog;
try { _homog_compact = 2; } catch { };
_homog_compact;
try { _affc = "a"; } catch { };
try { _cleaneps = "a"; } catch { };
_cleaneps = 0.5;
_cleaneps;
c = _cleaneps * 2$ c;
_quiet on;
