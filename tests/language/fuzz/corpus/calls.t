macro h[a, ...] { return a; };
%h[1, 2, 3];
macro f[a] { };
%f[1, 2];
