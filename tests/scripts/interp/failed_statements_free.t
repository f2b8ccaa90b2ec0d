// Failed statements free what they made before the failure (run with leak
// detection): the value of an assignment whose target fails, the operands (a
// temporary among them) of a sum evaluated when a later one fails, the stand-in
// result of a failed function or product, a refused name binding, the left operand
// of an operator whose right one fails, the pairs of a list before one that
// fails, the operands of a power that cannot be computed.
keep = 1 + x$
try { a = keep + nosuch(2); } catch { };
try { a = keep + (1/0); } catch { };
try { a = keep + keep*2 + nosuch(4); } catch { };
try { a = keep + x + "text" + y; } catch { };
try { a = cos(1/0); } catch { };
try { a = tan(keep); } catch { };
try { a = keep * erf(keep); } catch { };
try { t[1] = keep/0; } catch { };
try { keep = keep + nosuch(3); } catch { };
try { _mode = (i)^(2^70+1); } catch { };
try { _mode = (1+x)^(-1); } catch { };
try { a = keep * (keep + nosuch(1)); } catch { };
pair = x + u$
try { varconj((x, u), (u, newname)); } catch { };
try { canonvar((x, u), (u, newname2)); } catch { };
// complex interval exponents: a number takes exp(expo*log(base)), a series
// base is refused
_modenum = NUMDBLINT$
try { a = 3**i; } catch { };
try { a = w**i; } catch { };
_modenum = NUMDBL$
keep;
