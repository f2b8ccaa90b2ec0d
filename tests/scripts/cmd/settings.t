// Settings words written, shown and read.
_affc;
_affc = 9;
_affc$
_affc = 4$
_modenum = NUMQUAD;
_modenum;
_endian = big$
_endian;
_endian = little;
_modenum_prec = 100;
_quiet on;
_read = ("SkipEmptyLines");
_read = ("skipbrokenlines", "SKIPEMPTYLINES")$
_read;
_read = ();
_comment on;
_comment off$
_path = "abc";
_path;
_integnum = ADAMS;
_ior = 1;
_cleaneps = 1;
_memhomog = 100;
_memhomog;
typeof(_affc);
typeof(_path);
_cleaneps;
_language = en;
_naf_tol = 2;
_naf_iprt = 2;
// the level is an integer with no limit, read in expressions
_niveau = -5;
_niveau;
niv = _niveau * 2;
_language = EN;
_language = fr;
// an unknown byte order stops the file
_endian = middle;
_endian;
