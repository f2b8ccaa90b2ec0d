// Element-wise operators between vectors: the shorter operand counts as
// extended with zeros; pairs without an operator are refused.
afftab(vnumR[1 : 2 : 3] + vnumR[10 : 20]);
afftab(vnumR[1 : 2] - vnumR[10 : 20 : 30]);
afftab(vnumR[1 : 2 : 3] * vnumR[10 : 20]);
afftab(vnumR[1 : 2 : 3] / vnumR[1 : 2]);
afftab(vnumR[4 : 9] ^ vnumR[0.5]);
afftab(mod(vnumR[5 : 7], vnumR[3]));
afftab(atan2(vnumR[0 : 1], vnumR[-1]));
a = vnumR[1 : 2]$
b = a + a$
afftab(a); afftab(b);
afftab(vnumC[1 + i] * vnumR[2 : 3]);
afftab(vnumR[2] / vnumC[1 + i]);
afftab(vnumR[2] - vnumC[1 + i]);
afftab(vnumR[1] ^ vnumC[i]);
afftab(mod(vnumC[i], vnumC[i]));
1 + 1;
