// Arrays of a structure type: each element is an object of its own, reached
// by index then field, with the type's methods; the bounds and the shapes the
// type allows are checked.
struct pt { x, y; };
pt arr[1:3], one$
arr[2]@x = 5$ arr[2]@y = 1/2$ arr[3]@x = "three"$
macro pt@total { return x + y; };
arr[2]%total; arr[2]@x; arr[3]@x;
// The elements do not share their fields.
try { arr[1]@x; } catch { };
afftab(arr);
pt m[1:2, 0:1]$ m[2, 1]@y = 7$ m[2, 1]@y; try { m[1, 0]@y; } catch { };
// A copy of an element is its own object.
c = arr[2]$ c@x = 0$ arr[2]@x; c@x;
struct pt w[1:2]$ w[1]@x = 9$ try { w[1]%total; } catch { };
try { arr[4]@x = 1; } catch { };
try { pt r[1:2], r[1:2]; } catch { };
try { pt huge[1:2000000000]; } catch { };
try { pt sized([1:3]); } catch { };
one@x = 2$ one@y = 3$ one%total;
