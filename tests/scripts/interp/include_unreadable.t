// A file that is there but cannot be read is said so, with the reason; only a
// name found nowhere is "not found".
include "locked.t";
include "loop.t";
include "nosuch.t";
"after";
