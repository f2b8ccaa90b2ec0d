// Script files run by the include statement: a string, a bare file name and a
// string held by a variable; names a file declares private stay in the file.
include "a.t";
a;
b;
f = "outer.t"$ include f;
include a.t;
// Not found on the path: the name alone, then the installation's library.
_path = "/nonexistent/"$
include "a.t";
include "lib.t";
try { include "nosuch.t"; } catch { "no file"; };
try { include 3; } catch { "not a file name"; };
try { include "broken.t"; } catch { "syntax error"; };
// A file that includes itself stops with an error, not a crash.
depth = 0$
try { include "self.t"; } catch { depth; };
