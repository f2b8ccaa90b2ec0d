// Under a memory limit a request larger than it names its size with its unit
// and the limit; the session goes on.
vnumR v([1:2000000000]);
"lives on";
