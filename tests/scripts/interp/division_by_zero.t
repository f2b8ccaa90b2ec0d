// The failing statement reports once and the file stops there.
a = 5/0;
b = 1;
