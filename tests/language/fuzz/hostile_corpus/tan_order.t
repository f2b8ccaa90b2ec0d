_modenum = NUMFPMP$ try { _Tan(z, 65536); } catch { };
_modenum = NUMDBL$ try { _Tan(z, 65536); } catch { };
_modenum = NUMQUAD$ try { _Tan(z, 65536); } catch { };
_modenum = NUMDBLINT$ try { _Tan(z, 65536); } catch { };
_modenum = NUMRAT$ try { _Tan(z, 65536); } catch { };
_modenum = NUMRATMP$ try { _Tan(z, 65536); } catch { };
_modenum = NUMFPMP$ _modenum_prec = 100000$ _Exp(x, 1000000);
