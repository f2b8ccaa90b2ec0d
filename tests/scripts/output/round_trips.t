// Values of random coefficients saved and loaded back in every numeric mode
// and representation, through both series file forms (series, constants and
// arrays holding a series, a constant and a text), and numerical vectors, real
// and complex, through text and binary data files: what is loaded is what was
// saved. The formatted file of what was loaded is the one of the value byte
// for byte (a bound, a digit or an element lost shows there); outside the
// interval modes the difference is zero too. In POLPV and POLYV the interval
// modes take real coefficients and NUMRAT none (their leaves take no such
// products).
_path = "d/"$
_info off$
_mode = POLP$
inithomogene(2, 6)$
varhomogene(a, b)$
macro number[z] {
  return ((random(2000) - 1000) + z*i*(random(2000) - 1000))/(1 + random(999));
};
macro series[z] {
  private k, s;
  s = 0$
  for k = 1 to 6 { s = s + %number[z]*x^random(4)*y^random(3)$ };
  return s;
};
macro same[exact, a, b] {
  private r;
  r = "same"$
  if (exact == 1) then { if (a - b == 0) then { } else { r = "differ"$ }; };
  return r;
};
// s saved in both forms and loaded back; the formatted files of what was read
// are compared with the one of s.
macro trip[tag, exact] {
  private v, q, qf;
  v = s$
  saveidentificateurF(s, "o", "c")$
  saveidentificateur(s, "a", "c")$
  saveidentificateurF(s, "af", "c")$
  q = load_filename("a")$
  qf = loadf_filename("af")$
  s = q$ saveidentificateurF(s, "b", "c")$
  s = qf$ saveidentificateurF(s, "bf", "c")$
  ! "cmp d/o.zlF d/b.zlF";
  ! "cmp d/o.zlF d/bf.zlF";
  s = v$
  return tag + ": " + %same[exact, v, q] + " " + %same[exact, v, qf];
};
macro text[a, b] {
  private r;
  r = "differ"$
  if (a == b) then { r = "same"$ };
  return r;
};
// The same for an array s of a series, a constant and a text, compared element
// by element.
macro arraytrip[tag, exact] {
  private v, q, qf;
  v = s$
  saveidentificateurF(s, "o", "c")$
  saveidentificateur(s, "a", "c")$
  saveidentificateurF(s, "af", "c")$
  q = load_filename("a")$
  qf = loadf_filename("af")$
  s = q$ saveidentificateurF(s, "b", "c")$
  s = qf$ saveidentificateurF(s, "bf", "c")$
  ! "cmp d/o.zlF d/b.zlF";
  ! "cmp d/o[1].zlF d/b[1].zlF";
  ! "cmp d/o[2].zlF d/b[2].zlF";
  ! "cmp d/o[3].zlF d/b[3].zlF";
  ! "cmp d/o.zlF d/bf.zlF";
  ! "cmp d/o[1].zlF d/bf[1].zlF";
  ! "cmp d/o[2].zlF d/bf[2].zlF";
  ! "cmp d/o[3].zlF d/bf[3].zlF";
  s = v$
  return tag + ": " + %same[exact, v[1], q[1]] + "/" + %same[exact, v[2], q[2]] + "/" + %text[v[3], q[3]] + " " +
         %same[exact, v[1], qf[1]] + "/" + %same[exact, v[2], qf[2]] + "/" + %text[v[3], qf[3]];
};
macro values[tag, exact, z] {
  s = %series[z]$
  %trip[tag + " series", exact];
  s = %number[z]$
  %trip[tag + " constant", exact];
  dim s[1:3]$
  s[1] = %series[z]$
  s[2] = %number[z]$
  s[3] = "a text of " + str(random(1000)) + "
on two lines"$
  %arraytrip[tag + " array", exact];
};
// A series of the homogeneous variables a, b and of y, made in POLP and held
// in POLH.
macro hvalues[tag, exact] {
  private k;
  _mode = POLP$
  s = 0$
  for k = 1 to 6 { s = s + %number[1]*a^random(3)*b^random(3)*y^random(2)$ };
  homogene(s)$
  _mode = POLH$
  %trip[tag + " series", exact];
};
macro same_vectors[v, z, w, wz] {
  private r;
  r = "differ"$
  if (max(abs(v - w)) + max(abs(z - wz)) == 0) then { r = "same"$ };
  return r;
};
// Vectors of the mode in text files, and of values the binary fields hold
// (a power of 2 below) in binary ones.
macro data[tag] {
  private k, v, z, w, wz;
  v = vnumR(1, 5)$
  z = vnumR(1, 5)*i$
  for k = 1 to 5 {
    v[k] = (random(2000) - 1000)/(1 + random(999))$
    z[k] = ((random(2000) - 1000) + i*(random(2000) - 1000))/(1 + random(999))$
  };
  write("v.txt", v, z);
  vnumR w$ vnumC wz$
  read("v.txt", w, wz);
  tag + " text: " + %same_vectors[v, z, w, wz];
  for k = 1 to 5 {
    v[k] = (random(2000) - 1000)/1024$
    z[k] = ((random(2000) - 1000) + i*(random(2000) - 1000))/1024$
  };
  writebin("v.bin", "%e%e%e", v, z);
  vnumR w$ vnumC wz$
  readbin("v.bin", "%e%e%e", w, wz);
  tag + " binary: " + %same_vectors[v, z, w, wz];
};

_modenum = NUMDBL$ _mode = POLY$ %values["NUMDBL POLY", 1, 1];
_modenum = NUMDBL$ _mode = POLP$ %values["NUMDBL POLP", 1, 1];
_modenum = NUMDBL$ _mode = POLPV$ %values["NUMDBL POLPV", 1, 1];
_modenum = NUMDBL$ _mode = POLYV$ %values["NUMDBL POLYV", 1, 1];
%hvalues["NUMDBL POLH", 1];
%data["NUMDBL"];
_modenum = NUMQUAD$ _mode = POLY$ %values["NUMQUAD POLY", 1, 1];
_modenum = NUMQUAD$ _mode = POLP$ %values["NUMQUAD POLP", 1, 1];
_modenum = NUMQUAD$ _mode = POLPV$ %values["NUMQUAD POLPV", 1, 1];
_modenum = NUMQUAD$ _mode = POLYV$ %values["NUMQUAD POLYV", 1, 1];
%hvalues["NUMQUAD POLH", 1];
%data["NUMQUAD"];
_modenum = NUMDBLINT$ _mode = POLY$ %values["NUMDBLINT POLY", 0, 1];
_modenum = NUMDBLINT$ _mode = POLP$ %values["NUMDBLINT POLP", 0, 1];
_modenum = NUMDBLINT$ _mode = POLPV$ %values["NUMDBLINT POLPV", 0, 0];
_modenum = NUMDBLINT$ _mode = POLYV$ %values["NUMDBLINT POLYV", 0, 0];
%hvalues["NUMDBLINT POLH", 0];
%data["NUMDBLINT"];
_modenum = NUMQUADINT$ _mode = POLY$ %values["NUMQUADINT POLY", 0, 1];
_modenum = NUMQUADINT$ _mode = POLP$ %values["NUMQUADINT POLP", 0, 1];
_modenum = NUMQUADINT$ _mode = POLPV$ %values["NUMQUADINT POLPV", 0, 0];
_modenum = NUMQUADINT$ _mode = POLYV$ %values["NUMQUADINT POLYV", 0, 0];
%hvalues["NUMQUADINT POLH", 0];
%data["NUMQUADINT"];
_modenum = NUMFPMP$ _mode = POLY$ %values["NUMFPMP POLY", 1, 1];
_modenum = NUMFPMP$ _mode = POLP$ %values["NUMFPMP POLP", 1, 1];
_modenum = NUMFPMP$ _mode = POLPV$ %values["NUMFPMP POLPV", 1, 1];
_modenum = NUMFPMP$ _mode = POLYV$ %values["NUMFPMP POLYV", 1, 1];
%hvalues["NUMFPMP POLH", 1];
%data["NUMFPMP"];
_modenum = NUMRAT$ _mode = POLY$ %values["NUMRAT POLY", 1, 1];
_modenum = NUMRAT$ _mode = POLP$ %values["NUMRAT POLP", 1, 1];
%hvalues["NUMRAT POLH", 1];
%data["NUMRAT"];
_modenum = NUMRATMP$ _mode = POLY$ %values["NUMRATMP POLY", 1, 1];
_modenum = NUMRATMP$ _mode = POLP$ %values["NUMRATMP POLP", 1, 1];
_modenum = NUMRATMP$ _mode = POLPV$ %values["NUMRATMP POLPV", 1, 1];
_modenum = NUMRATMP$ _mode = POLYV$ %values["NUMRATMP POLYV", 1, 1];
%hvalues["NUMRATMP POLH", 1];
%data["NUMRATMP"];
