// A procedure redeclared from its own body finishes with the body it started;
// later calls run the new one.
macro r { macro r { return "second"; }; return "first"; }; %r; %r;
macro outer { %inner; return "outer ends"; }; macro inner { macro outer { return "new outer"; }; };
%outer; %outer;
// Deleting all procedures from a running one is refused.
macro del { effmacros; return "del"; }; try { %del; } catch { }; @;
