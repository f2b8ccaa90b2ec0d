// The load goes past the FIFO, the folder named like a file and the file that does
// not parse: its statement fails, and the good files are there.
_userlibrary_path = "U/";
fa();
fc();
try { fb(); } catch { "fb not loaded"; };
_userlibrary_path = "N";
fn();
_userlibrary_path;
// A folder or a FIFO is not a script file.
try { include "U"; } catch { "not a file"; };
try { include "U/d.t"; } catch { "not a file"; };
