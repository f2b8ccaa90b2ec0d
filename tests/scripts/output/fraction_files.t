// Series of fractions go to the binary series file and come back in lowest
// terms: the denominators of a power of a binomial run through the powers of
// one prime, those of a sum in several variables mix primes, one is a prime
// past the small ones, and the signs fall on every side.
_path = "d/"$
_modenum = NUMRATMP$
s = (x - 2/7)^4$ t = s$
saveidentificateur(s);
s = 0$
loadidentificateur(s);
s;
s = (x + 1/3)^3000$ t = s$
saveidentificateur(s);
s = 0$
loadidentificateur(s);
s - t;
s = (1 + x/3 - y/5 + z/14)^12 - (y - 7/1000003)^9/11$ t = s$
saveidentificateur(s);
s = 0$
loadidentificateur(s);
s - t;
s = 6/4 - x/(-9)$ t = s$
saveidentificateur(s);
s = 0$
loadidentificateur(s);
s;
