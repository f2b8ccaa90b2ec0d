# GAP's SCSCP server for scscp_gap.t: the procedures it offers, then its loop
# on the loopback. The port comes from the command line: gap -c "port := N;;"
LoadPackage("scscp");;
InstallSCSCPprocedure("Factorial", Factorial, 1, 1);;
InstallSCSCPprocedure("NrPartitions", NrPartitions, 1, 1);;
InstallSCSCPprocedure("Gcd", Gcd, 2, 2);;
RunSCSCPserver("localhost", port);
