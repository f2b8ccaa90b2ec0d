// Rational vectors declared by their type name take every shape: alone, with
// a size, as arrays, as arrays of sized vectors.
_modenum = NUMRATMP$
vnumQ w, z([1:3]), u[1:2], y[1:2]([1:2])$
w; z; u; y[2];
z[2] = 1/3$ z[2]; z[1];
y[1][2] = 2/7$ y[1][2]; size(y[2]);
