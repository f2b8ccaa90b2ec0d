// file_fullname takes its text as the file itself: neither the search path
// nor the directory of an include is put in front of it.
include "abs.t";
p;
typeof(p);
size(p);
q = 0$
_path = "sub/"$
include file_fullname(p);
include p;
// a relative text stays relative to the working directory, not to _path
include file_fullname("sub/inc.t");
include "inc.t";
include file_fullname("inc.t");
q;
r = file_fullname("sub/inc.t");
f = file_open(file_fullname("sub/inc.t"), read);
file_close(f)$
// only a text names a file
file_fullname(3);
file_fullname(vnumR(0, 1));
file_fullname(undefined_name);
q;
// a file name is a text wherever one is asked for
msg p;
error(p);
