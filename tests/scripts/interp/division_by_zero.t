// The failing statement reports once; the next line still runs.
a = 5/0;
b = 1;
