dim A[2:1e9]$
dimvar X[1:1e9]$
v2 = vnumR(-2147483647, -4)$
vnumR W[1:2]([1:2147483647])$
resize(v2, 2147483647);
