# GAP calling zelk's SCSCP server (zelkscscp): its arithmetic dictionary on
# GAP's integers and polynomials, then SCSCP_QUIT, which stops the server.
# ports.g (written by scscp_servers.sh) sets zelkport.
LoadPackage("scscp");;
Read("ports.g");;
R := PolynomialRing(Rationals, ["x"]);;
SetOpenMathDefaultPolynomialRing(R);;
x := IndeterminatesOfPolynomialRing(R)[1];;
p := EvaluateBySCSCP("power", [x + 1, 4], "localhost", zelkport : cd := "arith1").object;;
Print(p, "\n");
Print(p = (x + 1)^4, "\n");
Print(EvaluateBySCSCP("times", [2^64, 3^40], "localhost", zelkport : cd := "arith1").object, "\n");
EvaluateBySCSCP("SCSCP_QUIT", [], "localhost", zelkport);;
QUIT;
