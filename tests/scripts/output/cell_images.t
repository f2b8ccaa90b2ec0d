// Random values of every number kind a mode makes, those kept in a heap cell
// and those kept in the cell itself, as leaves of sparse and dense series and
// as constants: one value saved twice gives one file byte for byte, whether it
// is the value, a copy of it or the value read back, in this session or in a
// second one that reads the files and saves them again; what is read is what
// was saved (its formatted file is the same). The quad modes compute in
// doubles in this build and make no quad.
_path = "d/"$
_info off$
// Never zero; complex when z is 1, a fraction when d is 1.
macro number[z, d] {
  return ((1 + random(999))*(1 - 2*random(1)) + z*i*(1 + random(999))*(1 - 2*random(1)))/(1 + d*random(999));
};
macro series[z, d] {
  private k, s;
  s = 0$
  for k = 1 to 6 { s = s + %number[z, d]*x^random(4)*y^random(3)$ };
  return s;
};
// s saved, then a copy of it, then what was read back, all under one name.
macro twice[name] {
  private v, q;
  v = s$
  saveidentificateur(s, "one_" + name, "c")$
  saveidentificateurF(s, "one_" + name, "c")$
  s = v$
  saveidentificateur(s, "copy", "c")$
  q = load_filename("one_" + name)$
  s = q$
  saveidentificateur(s, "read", "c")$
  saveidentificateurF(s, "read", "c")$
  ! "cmp d/one_" + name + ".zlk d/copy.zlk";
  ! "cmp d/one_" + name + ".zlk d/read.zlk";
  ! "cmp d/one_" + name + ".zlF d/read.zlF";
  return name;
};
macro kind[name, z, d] {
  _mode = POLY$ s = %series[z, d]$ %twice[name + "_poly"];
  _mode = POLP$ s = %series[z, d]$ %twice[name + "_polp"];
  s = %number[z, d]$ %twice[name + "_const"];
};
_modenum = NUMDBL$ %kind["dbl", 0, 1]$ %kind["zdbl", 1, 1]$
_modenum = NUMRAT$ %kind["rat", 0, 1]$ %kind["zrat", 1, 1]$
_modenum = NUMDBLINT$ %kind["intdbl", 0, 1]$ %kind["zintdbl", 1, 1]$
_modenum = NUMFPMP$ %kind["fpmp", 0, 1]$ %kind["zfpmp", 1, 1]$
_modenum = NUMRATMP$ %kind["ratmp", 0, 1]$ %kind["zratmp", 1, 1]$ %kind["intmp", 0, 0]$ %kind["zintmp", 1, 0]$
// The second session's files are the first one's.
! "sh second.sh";
macro across[name] {
  ! "cmp d/one_" + name + ".zlk d/two_" + name + ".zlk";
  ! "cmp d/one_" + name + ".zlF d/two_" + name + ".zlF";
};
macro kinds[name] { %across[name + "_poly"]$ %across[name + "_polp"]$ %across[name + "_const"]$ };
%kinds["dbl"]$ %kinds["zdbl"]$ %kinds["rat"]$ %kinds["zrat"]$
%kinds["intdbl"]$ %kinds["zintdbl"]$ %kinds["fpmp"]$ %kinds["zfpmp"]$
%kinds["ratmp"]$ %kinds["zratmp"]$ %kinds["intmp"]$ %kinds["zintmp"]$
"both sessions compared";
