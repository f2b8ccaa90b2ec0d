// Arrays go to the binary and the formatted series files with their shape
// (steps included) and come back; an empty element stays empty, and every
// element lives in its own file named after the array and its indices.
_path = "d/"$
dim t[1:3, 0:4:2]$
t[1, 0] = 1 + x$ t[1, 2] = 2.5$ t[2, 4] = "text"$ t[3, 4] = x*y^2$
saveidentificateur(t);
! "ls d";
u = load_filename("t");
u;
u[3, 4] - t[3, 4];
u[1, 2];
u[2, 4];
u[2, 2];
saveidentificateurF(t, "tf");
! "cat d/tf.zlF";
! "cat 'd/tf[1,0].zlF'";
v = loadf_filename("tf");
v;
v[1, 0] - t[1, 0];
v[2, 2];
// cut or hostile records: error 336, no array, the name keeps its value
bad = 5$
cut = load_filename("cut");
cut = loadf_filename("cutf");
bad = load_filename("zerodim");
bad = load_filename("manydim");
bad = load_filename("backwards");
bad = load_filename("badstep");
bad = load_filename("badcount");
bad = load_filename("huge");
bad = load_filename("bigcut");
bad = loadf_filename("badstepf");
bad = loadf_filename("shortline");
bad;
// an element file that is missing fails the array with the element's error
ghost = load_filename("ghost");
