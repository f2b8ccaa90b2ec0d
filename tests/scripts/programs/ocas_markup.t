// Hostile answers of the outside program: each get fails alone or gives its
// value, and the session goes on.
maple;
end;
// Empty arrays have no value here.
maple_get(m0)$
maple_get(m1)$
maple_get(v0)$
maple_get(l0)$
// An answer that never ends its document fails after a pause.
maple_get(open)$
maple;
1+1;
end;
// A long list is read at once.
maple_get(long)$ long;
long[29999] + long[30000];
"alive";
