// Interval coefficients in the MathML export, each bound rounded outward and a
// complex interval as its real part plus i times its imaginary part, and in the
// binary series files, which give them back whole.
_path = "d/"$
_modenum = NUMDBLINT$
s = x/3 + 1$
z = (1 + 2*i)*x/3 - i$
sauve_ml(s, "s.ml");
! "cat d/s.ml";
sauve_ml(z, "z.ml");
! "cat d/z.ml";
saveidentificateur(s, "sb", "real");
saveidentificateur(z, "zb", "complex");
a = load_filename("sb");
b = load_filename("zb");
