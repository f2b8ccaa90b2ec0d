// A file's private name lives on after the include: the file's procedures see it,
// the console does not.
include "a.t";
c = %geta;
c;
a;
a = 10;
%geta;
%seta[3]$
%geta;
a;
// Every name of b.t is private except pub.
include "b.t";
%getb;
pub;
hidden;
// Including the file again finds its record.
include "a.t";
%geta;
