// Products under truncations per variable, of a total degree
// and of the angles, in the exact mode: each the whole product cut (its
// product by 1 under the truncation), on one worker and on four.
_modenum = NUMRATMP$
X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$
p = (1 + x/3 + y/5 + z/2 + w/7)^12$
P = (1 + x/3 + y/5 + (X + 1/X)/2 + (Y + 1/Y)/7)^6$
W = p*(p+1)$ V = P*(P+1)$
T1 = ({x, 6}, {y, 6})$ T2 = ({(x, y, z, w), 12})$ T3 = ({X, 6}, {Y, 6})$
for n = 1 to 2 {
  if (n == 1) then { _cpu = 1$ } else { _cpu = 4$ }$
  usetronc(T1)$
  p*(p+1) - W*1;
  usetronc(T2)$
  p*(p+1) - W*1;
  usetronc(T3)$
  P*(P+1) - V*1;
  usetronc$
}$
size(W);
// Doubles: a truncated product takes the kernel the whole one takes, so that
// it is the whole product cut to the last bit, also where the truncation
// leaves that kernel few products beside the sums they span.
_modenum = NUMDBL$ _cpu = 1$
a = (1 + (-2/5)*z*z*X^(2) + (3/4)*z*X^(-2) + y*z)^5$
b = (1 + (-1/2)*z*X^(2) + (4/3)*x*z*X + (2/3)*y*w*X^(2) + (-1/5)*w*y*X^(2) + (1/3)*y*z + 4*z*w)^5 + 1$
A = a*b$
T4 = ({X, 1}, {(x, y), 3})$ usetronc(T4)$
size(A*1);
size(a*b - A*1);
usetronc$
