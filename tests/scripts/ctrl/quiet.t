macro q { "a"; _quiet on; "b"; _quiet off; "c"; }; %q$
