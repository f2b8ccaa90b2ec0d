// try/catch: the error and warning 22 show first, the catch part runs and so do
// the statements after the try; a try part without error skips the catch part.
try { t = sum k = 1 to 2 { "no return"; }; } catch { "caught"; };
"after";
try { "fine"; } catch { "not run"; };
try { nosuch(1); } catch { "caught"; nosuch(2); "not run"; };
