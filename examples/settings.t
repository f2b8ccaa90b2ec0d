// The language of the messages: LANG=en or LANG=fr at start, or _language.
_language = fr$
_language;
_language = en$
_language;
// The workers of parallel operations: _cpu starts as the processors the
// process may use; set it to bound them.
_cpu = 2$
_cpu;
_modenum = NUMRATMP$
s = (1 + x + y + z)^15$
t = s*s$
t - (1 + x + y + z)^30;
