// Powers of sparse exact polynomials in POLYV, those of few terms raised by
// the recurrence of their dense form, equal the same powers in POLY: integer,
// rational and complex bases, gaps and negative degrees, bases past the
// recurrence's share, and within a truncation.
_modenum = NUMRATMP$
_mode = POLY$
a1 = (y+1)^300$ a2 = (2*y^3 - y + 7)^77$ a3 = (y/3 + 2/5)^41$ a4 = (y^2 + 3*y^4)^20$
a5 = ((1+2*i)*y + i)^33$ a6 = (y^-2 + 5 + y)^17$ a7 = (1 + y^40)^9$
a8 = (1 + y + y^2 + y^3 + y^4 + y^5 + y^6 + y^7 + y^8 + y^9 + y^10 + y^11 + y^12 + y^13 + y^14 + y^15 + y^16 + y^17 + y^18 + y^19 + y^20 + y^21 + y^22 + y^23 + y^24 + y^25 + y^26 + y^27 + y^28 + y^29 + y^30 + y^31 + y^32)^6$
_mode = POLYV$
b1 = (y+1)^300$ b2 = (2*y^3 - y + 7)^77$ b3 = (y/3 + 2/5)^41$ b4 = (y^2 + 3*y^4)^20$
b5 = ((1+2*i)*y + i)^33$ b6 = (y^-2 + 5 + y)^17$ b7 = (1 + y^40)^9$
b8 = (1 + y + y^2 + y^3 + y^4 + y^5 + y^6 + y^7 + y^8 + y^9 + y^10 + y^11 + y^12 + y^13 + y^14 + y^15 + y^16 + y^17 + y^18 + y^19 + y^20 + y^21 + y^22 + y^23 + y^24 + y^25 + y^26 + y^27 + y^28 + y^29 + y^30 + y^31 + y^32)^6$
_mode = POLY$
a1 - b1; a2 - b2; a3 - b3; a4 - b4; a5 - b5; a6 - b6; a7 - b7; a8 - b8;
TB = ({y, 50})$
usetronc(TB)$
_mode = POLYV$
c = (y+1)^300$ d = (1/2 + y^2)^40$
_mode = POLY$
e = (y+1)^300$ f = (1/2 + y^2)^40$
c - e; d - f;
