// A variable array in arithmetic stands for the array of its variables' values.
dimvar X[1:2];
X_1 = 3$ X_2 = y$
dim T[1:2]$ T[1] = 1$ T[2] = z$
typeof(X + X);
Y = X + X$ Y[1]; Y[2];
Y = X * 2$ Y[1]; Y[2];
Y = 2 - X$ Y[1]; Y[2];
Y = -X$ Y[1]; Y[2];
Y = X * X$ Y[1]; Y[2];
Y = X / X$ Y[1]; Y[2];
Y = X - T$ Y[1]; Y[2];
Y = T - X$ Y[1]; Y[2];
// the variables themselves are untouched
typeof(X); X_1; X_2;
