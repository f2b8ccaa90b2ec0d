// Floating resultants of high degree are computed by the remainder sequence,
// in linear memory and without a recursion as deep as the degree: against the
// exact resultant of the same integer polynomials (degrees past the Sylvester
// matrices eliminated whole), then degrees 20000 and 5000 under a budget of
// 2000 MB, where the Sylvester matrix alone would take 12.8 GB and 3.2 GB.
_modenum = NUMRATMP$
p = -2*x^0 + 2*x^2 - 3*x^3 - 3*x^4 + 3*x^5 + 1*x^6 - 3*x^7 - 1*x^8 + 1*x^9 - 3*x^10 + 1*x^11 - 2*x^12 - 3*x^13 - 3*x^14 - 3*x^17 - 2*x^18 - 3*x^19 + 1*x^20 - 3*x^22 + 3*x^23 + 1*x^24 - 3*x^25 - 2*x^26 + 2*x^27 + 2*x^28 + 1*x^29 - 3*x^30 + 1*x^31 + 1*x^32 - 3*x^34 - 2*x^35 - 3*x^36 + 1*x^37 + 3*x^38 - 2*x^39 - 1*x^40 - 2*x^42 + 1*x^43 - 3*x^44 + 1*x^45 - 1*x^46 + 1*x^47 + 3*x^48 + 2*x^49 - 2*x^50 - 3*x^51 + 1*x^52 + 1*x^53 + 2*x^54 - 2*x^55 - 1*x^56 - 3*x^57 + 1*x^58 + 2*x^59 - 3*x^60 + 1*x^61 - 3*x^62 + 1*x^63 - 2*x^64 + 2*x^66 + 1*x^67 + 3*x^69 - 1*x^70 + 1*x^72 - 1*x^74 - 1*x^75 - 2*x^76 + 3*x^77 - 2*x^78 + 2*x^79 + 3*x^80 - 2*x^81 - 3*x^82 + 1*x^83 - 1*x^84 + 1*x^85 - 1*x^87 + 2*x^88 - 1*x^90 + 1*x^91 - 3*x^92 - 3*x^93 + 1*x^94 - 2*x^96 + 3*x^97 - 1*x^98 - 2*x^99 - 3*x^102 + 2*x^103 - 3*x^104 + 3*x^105 + 1*x^106 + 1*x^107 + 3*x^108 + 3*x^109 + 2*x^110$
q = -1*x^0 + 1*x^1 + 1*x^3 + 3*x^4 - 3*x^6 + 3*x^7 - 3*x^8 - 1*x^9 + 2*x^11 + 2*x^12 - 3*x^13 - 3*x^14 + 2*x^15 + 2*x^16 - 1*x^17 + 2*x^18 + 1*x^19 + 2*x^20 + 3*x^21 - 1*x^23 + 2*x^24 + 2*x^26 - 1*x^27 - 3*x^28 - 1*x^30 - 2*x^31 + 1*x^32 - 3*x^33 - 3*x^35 - 2*x^36 + 3*x^37 - 1*x^38 - 2*x^39 + 2*x^40 - 2*x^41 + 3*x^44 - 3*x^46 - 2*x^47 + 1*x^50 - 1*x^51 - 2*x^52 + 3*x^53 + 3*x^55 + 1*x^56 - 1*x^57 + 2*x^58 - 1*x^60 + 2*x^61 - 2*x^63 - 2*x^64 - 3*x^65 - 2*x^66 - 2*x^67 - 2*x^68 + 2*x^69 - 2*x^70 - 3*x^71 + 3*x^73 + 1*x^74 - 2*x^75 - 1*x^76 - 1*x^77 - 3*x^78 - 2*x^79 + 1*x^81 - 1*x^82 + 1*x^83 + 1*x^84 - 1*x^85 - 2*x^86 + 2*x^87 + 3*x^88 + 1*x^89 + 1*x^90 + 2*x^91 + 2*x^92 + 2*x^93 - 3*x^94 + 3*x^96 + 3*x^97 + 3*x^98 + 2*x^99 + 3*x^100 + 1*x^101 - 3*x^106 + 2*x^108 - 3*x^110 - 2*x^111 - 3*x^112 - 2*x^113 - 2*x^115 - 3*x^116 - 1*x^117 + 1*x^118 - 3*x^119 - 3*x^120 - 3*x^121 + 1*x^122$
e = resultant(p, q, x)$ es = resultant(q, p, x)$
_modenum = NUMDBL$ d = resultant(p, q, x)$ if (abs((d - e)/e) < 1e-5) then { "close"; } else { (d - e)/e; };
d = resultant(q, p, x)$ if (abs((d - es)/es) < 1e-5) then { "close"; } else { (d - es)/es; };
_modenum = NUMFPMP$ f = resultant(p, q, x)$ if (abs((f - e)/e) < 1e-50) then { "close"; } else { (f - e)/e; };
_modenum = NUMRATMP$
p = -3*x^0 - 1*x^1 + 1*x^2 - 3*x^3 - 3*x^4 + 3*x^5 - 2*x^6 + 1*x^7 - 2*x^9 + 2*x^10 - 1*x^11 - 1*x^12 + 1*x^13 - 1*x^14 - 3*x^16 - 3*x^17 + 3*x^18 - 1*x^23 - 3*x^24 - 2*x^25 - 3*x^26 + 2*x^27 - 1*x^28 + 2*x^29 - 1*x^30 + 3*x^32 + 2*x^33 - 2*x^34 + 1*x^35 - 3*x^36 - 2*x^37 + 1*x^38 - 1*x^39 - 2*x^40 + 2*x^41 + 1*x^42 - 3*x^43 + 3*x^44 + 1*x^45 - 1*x^46 + 2*x^47 + 3*x^48 - 3*x^49 + 2*x^50 + 3*x^51 - 1*x^52 + 1*x^53 - 1*x^54 - 2*x^55 - 1*x^56 + 3*x^57 - 2*x^58 + 1*x^59 + 1*x^60 + 3*x^61 + 1*x^62 - 1*x^63 + 2*x^64 - 2*x^65 + 1*x^66 + 3*x^67 + 3*x^68 + 3*x^69 + 3*x^70 - 2*x^71 + 3*x^72 - 2*x^73 + 3*x^74 + 2*x^76 + 3*x^77 - 2*x^78 - 2*x^79 + 1*x^80 - 1*x^82 + 2*x^83 - 3*x^84 - 3*x^85 + 3*x^86 - 1*x^87 - 1*x^89 - 2*x^90 + 2*x^91 + 1*x^92 - 1*x^93 + 3*x^95 + 2*x^96 - 1*x^97 - 1*x^98 - 3*x^99 - 2*x^100 - 3*x^101 - 2*x^102 - 2*x^104 - 1*x^105 - 2*x^106 + 1*x^108 + 1*x^109 + 3*x^110 - 3*x^111 + 2*x^113 - 1*x^114 + 3*x^115 + 2*x^116 - 1*x^117$
q = 3*x^1 + 2*x^2 + 3*x^3 - 2*x^4 - 2*x^6 + 3*x^8 + 2*x^9 - 1*x^10 - 3*x^11 + 3*x^12 + 2*x^13 + 2*x^17 - 3*x^18 + 2*x^19 - 2*x^20 - 2*x^21 - 2*x^22 - 3*x^23 - 2*x^24 + 1*x^25 + 3*x^27 + 2*x^28 - 2*x^29 + 1*x^30 + 3*x^31 + 1*x^32 + 2*x^34 - 1*x^35 - 2*x^36 + 1*x^37 + 1*x^38 - 2*x^39 - 3*x^40 - 3*x^41 + 3*x^42 + 2*x^43 + 2*x^44 - 3*x^45 + 1*x^46 + 2*x^47 - 2*x^48 + 3*x^50 - 2*x^51 + 3*x^52 + 3*x^53 - 2*x^54 - 3*x^55 - 1*x^56 - 2*x^57 - 1*x^58 + 1*x^59 - 2*x^60 + 3*x^61 + 1*x^62 - 1*x^63 - 1*x^64 + 1*x^65 + 3*x^67 - 2*x^68 - 3*x^69 + 2*x^70 - 1*x^71 + 2*x^73 + 1*x^74 + 3*x^75 + 1*x^76 + 3*x^78 + 1*x^79 - 2*x^80 + 1*x^81 - 2*x^82 + 1*x^83 + 1*x^84 - 3*x^85 + 3*x^86 + 3*x^88 - 2*x^89 + 1*x^90 - 3*x^91 + 3*x^92 + 3*x^93 - 2*x^94 - 2*x^95 - 2*x^96 + 1*x^98 + 2*x^99 - 3*x^100 + 1*x^101 - 3*x^102 - 1*x^103$
e = resultant(p, q, x)$ es = resultant(q, p, x)$
_modenum = NUMDBL$ d = resultant(p, q, x)$ if (abs((d - e)/e) < 1e-5) then { "close"; } else { (d - e)/e; };
d = resultant(q, p, x)$ if (abs((d - es)/es) < 1e-5) then { "close"; } else { (d - es)/es; };
_modenum = NUMFPMP$ f = resultant(p, q, x)$ if (abs((f - e)/e) < 1e-50) then { "close"; } else { (f - e)/e; };
// a complex pair
_modenum = NUMRATMP$ e = resultant((1+2*i)*x^120 + 3*x^7 - i, x^110 - (2-i)*x^3 + 1, x)$
_modenum = NUMDBL$ d = resultant((1+2*i)*x^120 + 3*x^7 - i, x^110 - (2-i)*x^3 + 1, x)$ if (abs((d - e)/e) < 1e-4) then { "close"; } else { (d - e)/e; };
// Res(x^n - 1, x^n - 2) = (-1)^n; the binomials' coefficients of degree
// 2000 pass the doubles' range, so their resultant is not a number
_modenum = NUMDBL$
resultant(x^20000 - 1, x^20000 - 2, x);
resultant(x^20001 - 1, x^20001 - 2, x);
g = resultant((x+1)^2000, (x+2)^2000, x)$
if (g == g) then { g; } else { "not a number"; };
_modenum = NUMQUAD$
resultant(x^20000 - 1, x^20000 - 2, x);
_modenum = NUMFPMP$
resultant(x^5000 - 1, x^5000 - 2, x);
resultant(2*x^5000 + 1, x^4999 - x, x);
"the session goes on";
