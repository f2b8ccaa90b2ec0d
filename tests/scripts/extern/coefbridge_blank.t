x = 1$
nameof(x);
