#!/usr/bin/env python3
"""Refuses each allocation of a statement in turn and checks what follows.

For every row of the table below and every count of workers, the checked
console (built with the allocation-failure injection) runs the row's setup,
then its statement with ZELK_FAIL_ALLOC=N, then prints the statement's value
and a probe. Each N must give either the value of a run where nothing fails,
or error 436 and the output of a run without the statement; the statement
run once more then gives its value, the session ends normally, and no
sanitizer speaks.

  sweep.py ZELK                 every N up to the statement's last allocation
  sweep.py ZELK --sample 6      six N drawn per row and worker count (CI)
  options: --rows REGEX  --workers 1,4  --seed S  --jobs J  --max N  --no-leaks
           --leaks-where-clean (leaks looked for on the rows of LEAKFREE alone)
           --fresh (every session a program started afresh)

Each session is a child that the checked console, started once as a server
of sessions (console/forkserver.h), forks before its main begins: the child
goes on as a console started afresh would, spared the loading of the program
that is the same in every session. Every row's first session, with nothing
refused, is run both ways: the two must print the same and, on one worker,
count the same allocations.

A console that does not count its allocations (a plain build, or a file
half-written by a build) or that is rebuilt while the sweep runs cannot be
judged: the sweep says so and ends with status 2, naming no row.
"""
import argparse
import concurrent.futures
import os
import random
import re
import selectors
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

# name, setup statements (one a line), the statement (assigning r), and
# optionally statements run after it whose output a refusal must not change.
ROWS = [
    # the arithmetic of each number kind
    ("dbl", "_modenum = NUMDBL$", "r = (1.5 + 2.25)^7/3 - sqrt(2.0)$"),
    ("dblint", "_modenum = NUMDBLINT$", "r = 2^40/3 + 7$"),
    ("quad", "_modenum = NUMQUAD$", "r = 1/3 + 2/7*sqrt(2)$"),
    ("fpmp", "_modenum = NUMFPMP$\n_modenum_prec = 60$", "r = (1/3 + exp(1/7))^5$"),
    # products of numbers, made without a constant for each operand, and
    # one through a name
    ("ratmp-products", "_modenum = NUMRATMP$\na = 3^70$", "r = 2*10000000000*(1/7)*a*5*(2^80)$"),
    # at 20,000 digits MPFR's own temporaries are larger than the blocks set
    # aside for its calls
    ("fpmp-long", "_modenum = NUMFPMP$\n_modenum_prec = 20000$", "r = exp(1/7)$"),
    # constants, real and complex numbers made and multiplied in turn
    ("fpmp-products", "_modenum = NUMFPMP$\n_modenum_prec = 60$\na = 1.5$", "r = 2*pi*3*(1/7)*a*2.5*I$"),
    # functions, powers and text of real and complex numbers
    ("fpmp-functions", "_modenum = NUMFPMP$\n_modenum_prec = 60$\na = 1.5$\nz = a + 2*I$",
     "r = sqrt(-a) + abs(z) + real(z)*imag(z) + arg(z) + conj(z)*z + erf(a) + atan2(a, 0) + int(a) + nint(a)"
     " + sign(a) + mod(a*5, 2)$"),
    ("fpmp-powers", "_modenum = NUMFPMP$\n_modenum_prec = 60$\na = 1.5$\nz = a + 2*I$",
     "r = a^(1/3) + (-a)^(1/2) + z^a + z^z + a^z + (-a)^3 + z*z/(z + 1) + exp(z) + 1/z$"),
    # values of other modes read in NUMFPMP: each converted on its way
    ("fpmp-converted", "_modenum = NUMDBL$\nc = 1.5 + 2*I$\nq = 0.25$\n_modenum = NUMRAT$\nw = 1/3 + 2/7*I$\n"
     "v = 3/7$\n_modenum = NUMRATMP$\nm = 2^100/3 + x$\n_modenum = NUMFPMP$\n_modenum_prec = 60$",
     "r = c*q + w*c + v + m$"),
    ("fpmp-text", "_modenum = NUMFPMP$\n_modenum_prec = 60$\na = 1.5$\nz = a + 2*I$",
     "for j = 1 to 1 { s = str(a*z) + str(a)$ r = size(s)$ };"),
    ("rat", "_modenum = NUMRAT$", "r = 1/3 + 2/7 - 5/11*13$"),
    ("ratmp", "_modenum = NUMRATMP$", "r = (2^200 + 1)/3^50 * (5^70 - 1)/7$"),
    ("intmp-pow", "_modenum = NUMRATMP$", "r = 3^4000 - 2^6000$"),
    # powers, roots, remainders and integer parts of named constants, one of
    # them made in NUMRAT and converted on its way
    ("const-power", "_modenum = NUMRAT$\nq = 5/7$\n_modenum = NUMRATMP$\na = 2/3$\nb = 7$\nc = 1/3$",
     "r = a^b + b^c + a^c + q^b + q^c + (-a)^(-3) + mod(a*7, c) + nint(a*5) + int(a*5) + (4/9)^(3/2)$"),
    ("cplx", "_modenum = NUMDBL$", "r = (1 + 2*I)^9/(3 - I)$"),
    # series of fractions with parts of many limbs, copied term by term
    ("sub-limbs", "_modenum = NUMRATMP$\ns = (x + 1/3)^60$\nt = s + 0$", "r = s - t + 1$"),
    ("sub-gauss", "_modenum = NUMRATMP$\ns = (x + 1/3 + 2*I/7)^30 + (x + 2*I)^20$\nt = s + 0$", "r = s - t + 1$"),
    # variables made by the statement: every table of them gets its slot or none
    ("new-variables", "", "r = u*v*w*(1 + u2 + v2)$"),
    # series products, powers, division and functions in each representation
    ("poly-mul", "_modenum = NUMRATMP$\na = (1 + x + y/3)^6$", "r = a*a$"),
    ("poly-pow", "_modenum = NUMRATMP$", "r = (1 + x + 2*y)^12$"),
    # named operands lent to the product, the target one of them: a refusal
    # leaves them whole
    ("poly-mul-self", "_modenum = NUMRATMP$\na = (1 + x + y/3)^4$", "a = a*a$", "a - (1 + x + y/3)^8;"),
    ("poly-mul-into", "_modenum = NUMRATMP$\na = (1 + x + y/3)^4$\nb = a + x/7$", "a = a*b$",
     "a - (1 + x + y/3)^4*b;\nb - (1 + x + y/3)^4 - x/7;"),
    ("poly-add-into", "_modenum = NUMRATMP$\na = (1 + x + y/3)^4$\nb = a + x/7$", "a = b + a - b*a$",
     "a - 2*(1 + x + y/3)^4 - x/7 + (1 + x + y/3)^4*b;"),
    ("polp-mul", "_modenum = NUMRATMP$\n_mode = POLP$\na = (1 + x + y/3)^6$", "r = a*a$"),
    ("polp-pow", "_modenum = NUMRATMP$\n_mode = POLP$", "r = (1/2 + x + y)^10$"),
    ("polh-mul", "_modenum = NUMRATMP$\n_mode = POLH$\ninithomogene(2, 6)$\na = (1 + x + y)^3$", "r = a*a$"),
    # dense blocks of long integers: their product by transforms over the workers
    ("polh-transforms", "_modenum = NUMRATMP$\n_mode = POLP$\ninithomogene(2, 90)$\nvarhomogene(x, y)$\n"
     "a = (3 + x + y)^45$\nhomogene(a)$\nb = a$", "r = a*b$"),
    ("polh-transforms-self", "_modenum = NUMRATMP$\n_mode = POLP$\ninithomogene(2, 180)$\nvarhomogene(x, y)$\n"
     "a = (3 + x + y)^45$\nhomogene(a)$", "a = a*a$", "invhomogene(a)$\nsize(a - (3 + x + y)^90);"),
    # homogeneous blocks multiplied block by block: dense blocks by the packed
    # product, sparse ones pair by pair, their product tables built by the
    # workers (whose notices would cut into the error's lines)
    ("polh-blocks-dense", "_info off$\n_modenum = NUMRATMP$\n_mode = POLP$\ninithomogene(3, 12)$\nvarhomogene(x, y, z)$\n"
     "a = (1 + x/3 + y + 2*z)^5$\nhomogene(a)$", "r = a*a$", "q = a*a$\nq - (1 + x/3 + y + 2*z)^10;"),
    ("polh-blocks-sparse", "_info off$\n_modenum = NUMDBL$\n_mode = POLP$\ninithomogene(3, 12)$\nvarhomogene(x, y, z)$\n"
     "b = 1 + x^4*y/5 + z^6 + y^2*z$\nhomogene(b)$", "r = b*b$", "q = b*b$\nq - (1 + x^4*y/5 + z^6 + y^2*z)^2;"),
    # d'Alembert blocks of fractions whose numerators over their common
    # denominator pass a word: the sums in three words by the grids
    ("hdal-two-words", "_info off$\n_modenum = NUMRATMP$\n_mode = POLP$\ns = z + zb + w + wb$\nvarconj((z, zb))$\n"
     "varconj((w, wb))$\ninithdal(4, 40)$\nvarhdal(z, zb, w, wb)$\na = (1 + z*zb/3 + w*wb/5 + z*wb/2 + zb*w/7)^9$\n"
     "hdal(a)$\nb = a + 1$", "r = a*b$", "q = a*b$\nq - r;"),
    ("dbl-poly-pow", "_modenum = NUMDBL$", "r = (1 + x + y)^14$"),
    ("fpmp-poly-pow", "_modenum = NUMFPMP$", "r = (1/3 + x)^20$"),
    ("rat-poly-div", "_modenum = NUMRAT$\nT = ({x, 8})$\nusetronc(T)$", "r = 1/(1 - x/2 - x^2)$"),
    ("ratmp-trunc-exp", "_modenum = NUMRATMP$\nT = ({x, 10})$\nusetronc(T)$", "r = exp(x + x^2/3)$"),
    ("ratmp-trunc-log", "_modenum = NUMRATMP$\nT = ({x, 10})$\nusetronc(T)$", "r = log(1 + x/2)$"),
    ("dbl-trunc-sqrt", "_modenum = NUMDBL$\nT = ({x, 12})$\nusetronc(T)$", "r = sqrt(4 + x)$"),
    ("ratmp-sin", "_modenum = NUMRATMP$", "r = sin(x + 2*y)^3$"),
    ("polyv-pow", "_modenum = NUMRATMP$\n_mode = POLYV$", "r = (1 + x)^40$"),
    # the power's walks of one term a variable: in one variable, by rows, and
    # over a denominator's primes
    ("polyv-pow-walk", "_modenum = NUMRATMP$\n_mode = POLYV$", "r = (1 + 2*x)^40$"),
    ("poly-pow-walk", "_modenum = NUMRATMP$", "r = (1 + 3*x + 2*y)^30$"),
    ("polyv-pow-scaled", "_modenum = NUMRATMP$\n_mode = POLYV$", "r = (1 + x/3)^40$"),
    ("polyv-mul", "_modenum = NUMDBL$\n_mode = POLYV$\na = (1 + x + y)^5$", "r = a*a$"),
    # long fractions of words, whose sums go out in ranges on workers
    ("polyv-mul-ranges", "_modenum = NUMRATMP$\n_mode = POLYV$\np = 0$\nq = 0$\n"
     "for k = 0 to 90 { p = p + (k + 1)*x^k/(1 + mod(k, 6))$ q = q + x^(91*k)$ };\na = p*q$\nb = a + 1/7$",
     "r = a*b$"),
    # long doubles with gaps, through the transform over their spans (the
    # operands summed a hundred terms at a time: each term added to the whole
    # series made the setup a second and more of every run)
    ("polyv-mul-gaps", "_modenum = NUMDBL$\n_mode = POLYV$\np = 0$\nq = 0$\n"
     "for b = 0 to 20 { s = 0$ t = 0$ for k = 100*b to 100*b + 99 { s = s + (1 + mod(7919*k, 1000))*x^(2*k)$ "
     "t = t + (1 + mod(104729*k, 1000))*x^(2*k + 1)$ }; p = p + s$ q = q + t$ };",
     "r = p*q$"),
    ("polpv-pow", "_modenum = NUMRATMP$\n_mode = POLPV$", "r = (2 + x)^30*(1 + y)$"),
    ("polpv-mul", "_modenum = NUMDBL$\n_mode = POLPV$\na = (1 + x + y)^5$", "r = a*a$"),
    # blocks and Fourier blocks
    # small leaves under angles: the flat product writing its sums in the
    # blocks' own records, exact (integers and fractions in one block) and doubles
    ("polh-leaves", "_info off$\n_modenum = NUMRATMP$\n_mode = POLP$\nX = expi(u, 1, 0)$\ninithomogene(2, 20)$\n"
     "varhomogene(x, y)$\na = (2 + x + y/3 + X + 1/X)^4$\nhomogene(a)$", "r = a*a$",
     "q = a*a$\ninvhomogene(q)$\nq - (2 + x + y/3 + X + 1/X)^8;"),
    ("polh-leaves-dbl", "_info off$\n_modenum = NUMDBL$\n_mode = POLP$\nX = expi(u, 1, 0)$\ninithomogene(2, 20)$\n"
     "varhomogene(x, y)$\na = (2 + x + y/4 + X + 1/X)^4$\nhomogene(a)$", "r = a*a$"),
    # complex leaves, expanded before the products decline them
    ("polh-leaves-cplx", "_info off$\n_modenum = NUMDBL$\n_mode = POLP$\nX = expi(u, 1, 0)$\ninithomogene(2, 20)$\n"
     "varhomogene(x, y)$\na = (2 + x + I*y/4 + X + 1/X)^3$\nhomogene(a)$", "r = a*a$"),
    ("cf-pow", "_modenum = NUMRATMP$\ninitcf((x, -40, 40))$\nf = convcf(2^100 + x)$", "r = f^20$"),
    ("cf-mul", "_modenum = NUMDBL$\ninitcf((x, -30, 30), (z, -3, 3))$\nf = convcf(1 + x + z)$", "r = f*f*f$"),
    ("cf-rat", "_modenum = NUMRAT$\ninitcf((x, -20, 20))$\nf = convcf(1/2 + x)$", "r = f^6$"),
    # fraction blocks mostly empty for their box, multiplied over a product
    # of the same box: the target's arrays freed into the new blocks' zeros
    ("cf-leaves-target", "_info off$\n_modenum = NUMRATMP$\n_mode = POLP$\nX = expi(u, 1, 0)$\nY = expi(v, 1, 0)$\n"
     "initcf((X, -6, 6), (Y, -6, 6))$\na = convcf((1 + x/3 + (X + 1/X)/2 + (Y + 1/Y)/7)^3)$\nr = a*a$", "r = a*a$"),
    # algebra
    ("gcd", "_modenum = NUMRATMP$\np = (x + 2)^4*(x*y - 1)^2$", "r = gcd(p, (x + 2)^2*(y + 1))$"),
    ("resultant", "_modenum = NUMRATMP$\np = (x + 1)^12 + y$", "r = resultant(p, x + 2*y, x)$"),
    ("factor", "_modenum = NUMRATMP$", "for j = 1 to 1 { coef_factor((x^4 - 1)*(x^3 + 2), F, E)$ r = F[1]*E[1] + F[2]$ };"),
    ("deriv", "_modenum = NUMDBL$\np = (x + 1)^60$", "r = deriv(p, x)$"),
    # a command's new series handed to the holder an operation works on
    ("coef-operand", "_modenum = NUMRATMP$\nE = expi(t, 1, 0)$", "r = puismax(coef_ang((1 + x + y/3 + E)^4, (E, 1)), x)$"),
    # the angular part of homogeneous blocks and through linked variables, of
    # temporaries
    ("coef-ang-blocks", "_info off$\n_modenum = NUMRATMP$\n_mode = POLP$\nX = expi(u, 1, 0)$\ninithomogene(2, 20)$\n"
     "varhomogene(x, X)$\na = (2 + x + y/3 + X)^4$\nhomogene(a)$", "r = coef_ang(a*a, (X, 2))$"),
    ("coef-ang-linked", "_modenum = NUMRATMP$\nX = expi(M, 1, 0)$\nc = (X + 2*X^-1 + 5)^3*(1 + y/7)$\nS = 1 + u/3$\n"
     "make_link((v, S))$\n_link on$", "r = coef_ang(c*v^2, (X, 1)) + coef_ang(c*v, (y, 1))$"),
    ("integ", "_modenum = NUMRATMP$\np = (x + y)^20$", "r = integ(p, x)$"),
    ("deriv-workers", "_modenum = NUMDBL$", "r = deriv((x + 1)^500, x)$"),
    # a list of variables bound to degrees made for the call
    ("coef-ext", "_modenum = NUMRATMP$\np = (1 + x + y)^8$", "r = coef_ext(p, (x, 3), (y, 2))$"),
    # a constant's value lent to the search, and kept by the constant
    ("coef-ext-const", "_modenum = NUMRATMP$\nc = (1/3)^50$\np = x + 1$", "r = coef_ext(c, (x, 0))$ r = c - r + 1$"),
    # a variable first named in the list of coef_ext or coef_num, whose search
    # rebuilds the terms of the series' other variables
    ("coef-new-variable", "_modenum = NUMRATMP$\np = (1 + y/3)^4$", "r = coef_ext(p, (x, 0)) + coef_num(p, (z, 2))$"),
    # of a temporary, whose holder takes the coefficient found
    ("coef-ext-temporary", "_modenum = NUMRATMP$\np = (1 + x/3 + y)^5$", "r = coef_ext(p*3, (x, 2))$"),
    # values at points of sparse and dense series, some variables left, of a
    # temporary, and of a constant, whose value is lent to the evaluation
    ("coef-num", "_modenum = NUMRATMP$\np = (1 + x/3 + y)^5$", "r = coef_num(p, (x, 1/7)) + coef_num(p*3, (x, 2), (y, 1/2))$"),
    ("coef-num-dense", "_modenum = NUMRATMP$\n_mode = POLP$\np = (1 + x/3 + y)^5$", "r = coef_num(p, (x, 1/7))$"),
    ("coef-num-const", "_modenum = NUMRATMP$\nc = (1/3)^50$\np = x + 1$", "r = coef_num(c, (x, 2))$ r = c - r + 1$"),
    # fractions whose parts are fraction variables: their sums, products,
    # quotients and powers, each reduced by a gcd, and their values at points
    ("fracvar-arith", "_modenum = NUMRATMP$\nfracvar(x, y)$\nf = (x - 1)/(x + 1)$\ng = (y + 2)/(x - y)$",
     "r = f*g + f/g - f^3 + 1/f$"),
    ("fracvar-coef", "_modenum = NUMRATMP$\nfracvar(x, y)$\nf = (x - 1)/(x + 1)$\ng = (y + 2)/(x - y)$",
     "r = coef_num(f*g, (x, 1/7)) + coef_num(g, (y, 2))$"),
    # roots of a polynomial of MPFR numbers: the complex ones found together,
    # the real ones isolated in intervals
    ("fpmp-roots", "_modenum = NUMFPMP$\n_modenum_prec = 60$\np = (x - 1/3)*(x^2 - 2)*(x + 5)$",
     "for j = 1 to 1 { n = roots_numeric(p, REAL, 10, Z, E, F)$ r = n$ };"),
    ("fpmp-roots-interval", "_modenum = NUMFPMP$\n_modenum_prec = 60$\np = (x - 1/3)*(x^2 - 2)*(x + 5)$",
     "for j = 1 to 1 { n = roots_interval(p, REAL, 1E-6, R)$ r = n$ };"),
    # real roots of exact polynomials isolated in intervals
    ("roots-interval-exact", "_modenum = NUMRATMP$\np = (x - 1/3)*(x^2 - 2)*(x + 5)$",
     "for j = 1 to 1 { n = roots_interval(p, REAL, 1E-6, R)$ r = n$ };"),
    # integer coefficients and a double root: the square-free part by the gcd
    ("roots-interval-integer", "_modenum = NUMRAT$\np = (x - 3)^2*(x^2 - 2)*(x + 5)$",
     "for j = 1 to 1 { n = roots_interval(p, REAL, 1E-6, R)$ r = n$ };"),
    # determinants of series matrices by evaluation and interpolation on a grid
    ("det-interpol", "_modenum = NUMRATMP$\nM = [x + y, 1/3, x : y^2, x - 2, 1 : 1, y, x*y]$",
     'r = det(M, "interpol")$'),
    # the same over the Gaussian integers
    ("det-interpol-gauss", "_modenum = NUMRATMP$\nM = [x + 2*I, y : 1 + I*x, y^2 - x]$", 'r = det(M, "interpol")$'),
    # functions of several numbers in NUMFPMP, and the lists and bounds of
    # numbers made for a call
    ("fpmp-hypergeometric", "_modenum = NUMFPMP$\n_modenum_prec = 60$",
     "r = hyp2f1(1/3, 1/5, 3/2, 1/7) + lapcoef(1/2, 2, 1/3) + lapphi(1/2, 2, 1, 1/3)$"),
    ("fpmp-lists", "_modenum = NUMFPMP$\n_modenum_prec = 60$\na = 1.5$",
     "r = max(1/3, exp(a), 2/7) + min(a, 1/7, exp(1/3)) + <1/3|exp(a)>$"),
    # series of functions, their coefficients made one from the other, and the
    # powers and factorials they are made of
    ("series-functions", "_modenum = NUMRATMP$", "r = bin(x, 1/3, 6) + bess(x, -3, 8) + _Tan(x, 7) + _Arcsin(x, 7) + _Exp(x, 6)$"),
    ("fpmp-series-functions", "_modenum = NUMFPMP$\n_modenum_prec = 60$",
     "r = bin(x, 1/3, 6) + bess(x, 3, 8) + _Tan(x, 7) + _Arcsin(x, 7) + _Sin(x, 6)$"),
    # strings, arrays, vectors
    ("string", "", 'for j = 1 to 1 { s = "ab"$ for k = 1 to 8 { s = s + s$ }; r = size(s)$ };'),
    ("array", "_modenum = NUMRATMP$", "for j = 1 to 1 { dim t[1:20]$ for k = 1 to 20 { t[k] = (1 + x)^k$ }; r = t[20] - t[19]$ };"),
    # an array copied element by element, and arrays of variables read as
    # the arrays of their values in arithmetic
    ("array-copy", "_modenum = NUMRATMP$\ndim t[1:6]$\nfor k = 1 to 6 { t[k] = (1 + x/3)^(3*k)$ };", "r = t$", "r[6] - t[6];"),
    ("array-variables", "_modenum = NUMRATMP$\ndimvar V[1:3]$\ndim t[1:3]$\nfor k = 1 to 3 { t[k] = (1 + x/3)^(2*k)$ };",
     "r = V*t + t*V$", "r[3] - 2*V[3]*t[3];"),
    # declarations of arrays, of two dimensions and of vectors, in one statement
    ("declare", "_modenum = NUMRATMP$",
     "for j = 1 to 1 { dim t[1:3], s[0:1, 1:2]$ vnumR u[1:2]([1:3])$ t[2] = 5$ s[1, 2] = t[2]/3$ r = s[1, 2] + u[2][3]$ };"),
    ("vector", "", "for j = 1 to 1 { v = vnumR[1:1000]$ w = sqrt(v)*v + 1$ r = sum(w)$ };"),
    ("vector-c", "", "for j = 1 to 1 { v = vnumC[1:200]$ w = v*v + exp(v/100)$ r = sum(w)$ };"),
    # series files
    ("file-write", "_modenum = NUMRATMP$\ns = (1 + x/3 + y)^8$", 'for j = 1 to 1 { saveidentificateur(s, "s1")$ r = load_filename("s1")$ };'),
    ("file-read", '_modenum = NUMRATMP$\ns = (1 + x/3 + y)^8$\nsaveidentificateur(s)$\nt = s$\ns = 0$',
     'for j = 1 to 1 { loadidentificateur(s)$ r = s - t + 1$ };'),
    # integers of one word and of several, their terms' nodes taken in batches
    ("file-read-int", '_modenum = NUMRATMP$\ns = (2^70 + x - 3*y)^9 + 5*x^2$\nsaveidentificateur(s)$\nt = s$\ns = 0$',
     'for j = 1 to 1 { loadidentificateur(s)$ r = s - t + 1$ };'),
    # fractions of several limbs, whose denominators are proven on their way
    ("file-read-limbs", '_modenum = NUMRATMP$\ns = (x + 1/3)^60$\nsaveidentificateur(s)$\nt = s$\ns = 0$',
     'for j = 1 to 1 { loadidentificateur(s)$ r = s - t + 1$ };'),
    # and over a prime that 2^64 - 1 lacks, whose numerators are taken
    # modulo it through tables of their places
    ("file-read-limbs-odd", '_modenum = NUMRATMP$\ns = (x + 1/7)^200$\nsaveidentificateur(s)$\nt = s$\ns = 0$',
     'for j = 1 to 1 { loadidentificateur(s)$ r = s - t + 1$ };'),
    ("file-read-f", '_modenum = NUMRATMP$\ns = (2 + x + y)^6$\nsaveidentificateurF(s)$\nt = s$\ns = 0$',
     'for j = 1 to 1 { loadidentificateurF(s)$ r = s - t + 1$ };'),
    ("fpmp-file-read", "_modenum = NUMFPMP$\n_modenum_prec = 60$\ns = (1/3 + x + 2.5*I*y)^4$\n"
     "saveidentificateur(s)$\nt = s$\ns = 0$", "for j = 1 to 1 { loadidentificateur(s)$ r = s - t + 1$ };"),
    # SCSCP: the call written and its answer read, from zelk's own server
    ("scscp-read", '_modenum = NUMRATMP$\nc = scscp_connect("localhost", SCSCP_PORT)$\np = (1 + x/3 + y)^4$',
     'r = scscp_execute(c, "object", "arith1", "plus", p, 1)$'),
]

# The change of numeric mode remakes every variable of the context, which a
# slot left to a variable that was never made would meet.
PROBE = "_modenum = NUMRATMP$\ncoef_ext((1 + y)^60, (y, 30));"
SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|invalid memory access|"
                       r"Segmentation|Aborted|internal error|fatal error", re.I)
# of the reports, the one of memory left unreleased at the end
LEAK = re.compile(r"ERROR: LeakSanitizer")
ERROR_LINE = re.compile(r"^ZELK\[ \d+ \] : ")
NOMEM = re.compile(r"^ZELK\[ \d+ \] : not enough memory to allocate ")
REPORT = re.compile(r"ZELK_FAIL_ALLOC: statement (\d+) made (\d+) allocations[^\n]*\n")


def count_statements(text):
    """Top-level statements of a text: ; and $ outside braces and strings."""
    n, depth, quoted = 0, 0, False
    for ch in text:
        if quoted:
            quoted = ch != '"'
        elif ch == '"':
            quoted = True
        elif ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
        elif ch in ";$" and depth == 0:
            n += 1
    return n


class Server:
    """zelk's own SCSCP server, next to the console, for the rows that call
    it (their setup names SCSCP_PORT); nothing of it is refused."""
    port = None

    def __init__(self, zelk):
        self.work = tempfile.TemporaryDirectory()
        with open(os.path.join(self.work.name, "zelk.ini"), "w") as f:
            f.write("_modenum = NUMRATMP$\n")
        env = {"LANG": "en", "HOME": self.work.name, "TMPDIR": self.work.name, "PATH": os.environ.get("PATH", ""),
               "ASAN_OPTIONS": "detect_leaks=0:allocator_may_return_null=1"}
        self.log = open(os.path.join(self.work.name, "server.log"), "w+")
        self.process = subprocess.Popen([os.path.join(os.path.dirname(zelk), "zelkscscp"), "0"], cwd=self.work.name,
                                        env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        until = time.time() + 120
        while Server.port is None and time.time() < until and self.process.poll() is None:
            self.log.seek(0)
            m = re.search(r"port (\d+)", self.log.read())
            if m:
                Server.port = m.group(1)
            else:
                time.sleep(0.1)
        if Server.port is None:
            self.log.seek(0)
            raise SystemExit("the SCSCP server did not start:\n" + self.log.read())

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.log.close()
        self.work.cleanup()


def script(row, workers, with_statement=True):
    name, setup, statement = row[:3]
    if "SCSCP_PORT" in setup:
        setup = setup.replace("SCSCP_PORT", Server.port)
    head = "_cpu = %d$\n%s\nr = 0$\n" % (workers, setup) if setup else "_cpu = %d$\nr = 0$\n" % workers
    body = (statement if with_statement else "r = 0$") + "\n"
    # the statement once more, nothing refused: what a refusal left behind (a
    # library's cache, a table) gives it no other value
    again = statement + "\nr;\n"
    # then the row's own statements, which print the same whether it was
    # refused or not: the work the refusal left half done, done again
    if len(row) > 3:
        again += row[3] + "\n"
    return head, head + body + "r;\n" + again + PROBE + "\n"


# The rows whose every refused allocation releases all the statement held:
# a leak there is a failure in every mode but --no-leaks.
LEAKFREE = {"dbl", "dblint", "quad", "rat", "cplx", "intmp-pow", "const-power", "string", "vector", "vector-c", "dbl-trunc-sqrt",
            "deriv", "deriv-workers", "scscp-read", "poly-mul", "poly-mul-self", "poly-mul-into", "poly-add-into",
            "polh-transforms-self", "polp-mul", "polh-mul", "dbl-poly-pow",
            "cf-rat", "polh-transforms", "polh-blocks-dense", "polh-leaves", "polh-leaves-dbl", "polh-leaves-cplx", "polh-blocks-sparse", "poly-pow", "rat-poly-div",
            "ratmp-trunc-exp", "ratmp-sin", "polyv-mul", "polpv-mul", "cf-mul", "cf-pow", "fpmp", "ratmp",
            "fpmp-poly-pow", "polyv-pow", "polpv-pow", "polp-pow", "ratmp-trunc-log",
            "polyv-pow-walk", "poly-pow-walk", "new-variables", "gcd", "resultant", "integ", "file-write",
            "file-read", "factor", "array", "array-copy", "array-variables", "declare", "file-read-f", "polyv-pow-scaled", "fpmp-long", "coef-ext", "coef-ext-const",
            "sub-limbs", "sub-gauss", "polyv-mul-ranges", "polyv-mul-gaps", "file-read-limbs", "file-read-int",
            "fpmp-products", "fpmp-functions", "fpmp-powers", "fpmp-text", "fpmp-converted",
            "fpmp-file-read", "coef-new-variable", "coef-ext-temporary", "coef-operand", "coef-ang-blocks", "coef-ang-linked", "coef-num", "coef-num-dense", "coef-num-const",
            "fpmp-hypergeometric", "fpmp-lists", "series-functions", "fpmp-series-functions", "fpmp-roots",
            "fpmp-roots-interval", "fracvar-arith", "fracvar-coef", "roots-interval-exact", "roots-interval-integer",
            "det-interpol", "det-interpol-gauss"}

LEAKS = ["all"]


def looks_for_leaks(row):
    return LEAKS[0] == "all" or (LEAKS[0] == "clean" and row[0] in LEAKFREE)


def session_env(zelk, home, leaks):
    # Each allocation's stack kept to its eight innermost callers, as in the
    # other tests of the checked console: the whole stack taken at every
    # allocation was a twentieth of a session, and what is detected stays the
    # same (only a report's list of callers is shorter).
    return {"LANG": "en", "HOME": home, "PATH": os.environ.get("PATH", ""), "ZELKDIR": os.path.dirname(zelk),
            "ASAN_OPTIONS": "detect_leaks=%d:allocator_may_return_null=1:abort_on_error=0:malloc_context_size=8" % leaks}


class ForkServer:
    """The checked console started once, forking a session for each request
    (console/forkserver.h). It reads its sanitizers' options when it starts,
    so a server serves the sessions of one leak setting; its environment is a
    session's, less what a session sets of its own."""

    def __init__(self, zelk, leaks):
        self.home = tempfile.TemporaryDirectory()
        self.sock, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        env = session_env(zelk, self.home.name, leaks)
        env["ZELK_FORK_SERVER"] = str(theirs.fileno())
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([zelk], cwd=self.home.name, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT, pass_fds=(theirs.fileno(),))
        theirs.close()

    def said(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def receive_int(self, deadline):
        self.sock.settimeout(max(0.001, deadline - time.time()))
        try:
            data = self.sock.recv(64)
        except socket.timeout:
            return None
        if len(data) != 4:
            raise ConnectionError("the fork server ended:\n" + self.said())
        return int.from_bytes(data, sys.byteorder, signed=True)

    def run(self, work, env, text, timeout):
        """As subprocess.run with input=text, stdout and stderr to one pipe:
        (status, output), or (None, output) past the timeout."""
        deadline = time.time() + timeout
        in_r, in_w = os.pipe()
        out_r, out_w = os.pipe()
        try:
            request = (work + "\0" + "".join("%s=%s\0" % kv for kv in env.items())).encode()
            socket.send_fds(self.sock, [request], [in_r, out_w, out_w])
        finally:
            os.close(in_r)
            os.close(out_w)
        pid = self.receive_int(deadline)
        if pid is None:
            os.close(in_w)
            os.close(out_r)
            raise ConnectionError("the fork server made no child:\n" + self.said())
        data, chunks, ended = text.encode(), [], False
        os.set_blocking(in_w, False)
        with selectors.DefaultSelector() as sel:
            sel.register(out_r, selectors.EVENT_READ)
            if data:
                sel.register(in_w, selectors.EVENT_WRITE)
            else:
                os.close(in_w)
            while not ended:
                left = deadline - time.time()
                events = sel.select(left) if left > 0 else []
                if not events:
                    break
                for key, _ in events:
                    if key.fd == in_w:
                        try:
                            data = data[os.write(in_w, data[:65536]):]
                        except BrokenPipeError:
                            data = b""
                        if not data:
                            sel.unregister(in_w)
                            os.close(in_w)
                    else:
                        chunk = os.read(out_r, 65536)
                        if chunk:
                            chunks.append(chunk)
                        else:
                            ended = True
            if data:
                sel.unregister(in_w)
                os.close(in_w)
        os.close(out_r)
        if not ended:
            os.kill(pid, signal.SIGKILL)
        status = self.receive_int(time.time() + 60)
        if status is None:
            raise ConnectionError("the fork server did not wait for its child:\n" + self.said())
        out = b"".join(chunks).decode(errors="replace")
        return (os.waitstatus_to_exitcode(status) if ended else None), out

    def stop(self):
        self.sock.close()
        try:
            self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        self.home.cleanup()


# the servers of each thread of the sweep, by leak setting; None: sessions
# started afresh
SERVERS = {"local": threading.local(), "all": [], "lock": threading.Lock(), "zelk": None}


def server(leaks):
    mine = SERVERS["local"].__dict__.setdefault("servers", {})
    if leaks not in mine:
        mine[leaks] = ForkServer(SERVERS["zelk"], leaks)
        with SERVERS["lock"]:
            SERVERS["all"].append(mine[leaks])
    return mine[leaks]


def stop_servers():
    for s in SERVERS["all"]:
        s.stop()
    SERVERS["all"].clear()


def run(zelk, text, env_extra, timeout, leaks=True, fresh=False):
    with tempfile.TemporaryDirectory() as work:
        env = session_env(zelk, work, leaks)
        env.update(env_extra)
        if SERVERS["zelk"] and not fresh:
            try:
                return server(leaks).run(work, env, text, timeout)
            except (ConnectionError, OSError) as e:
                return -1, "the session could not be forked: %s" % e
        try:
            p = subprocess.run([zelk], input=text.encode(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               cwd=work, env=env, timeout=timeout)
        except subprocess.TimeoutExpired:
            return None, "timeout"
        except OSError as e:
            # (a console being written by a build: text file busy)
            return -1, "the console did not start: %s" % e
        return p.returncode, p.stdout.decode(errors="replace")


def strip(out):
    """The output without the injection's line and without error messages
    (an error's line and the lines of its place that follow it)."""
    kept, inerror = [], False
    for line in REPORT.sub("", out).splitlines():
        # the console's prompts, which an error's message shifts
        line = re.sub(r"^(> ?)+", "", line)
        if ERROR_LINE.match(line):
            inerror = True
            continue
        if inerror and line.startswith("\t"):
            continue
        # notices, said once whether the statement ran or not
        if line.startswith(" Information"):
            continue
        inerror = False
        if line.strip():
            kept.append(line)
    return "\n".join(kept)


def error_lines(out):
    return [l for l in (re.sub(r"^(> ?)+", "", l) for l in out.splitlines()) if ERROR_LINE.match(l)]


def unrefused_fault(rc, out, timeout):
    """What is wrong with a run where nothing is refused; None when nothing."""
    if rc is None:
        return "no end in %d s" % timeout
    if SANITIZER.search(out):
        return "a sanitizer or an end"
    if not REPORT.search(out):
        return "no count of allocations"
    if rc != 0:
        return "exit status %d" % rc
    if error_lines(out):
        return "an error: " + error_lines(out)[0]
    return None


def probe_console(zelk, timeout):
    """The console must be a checked build that counts its allocations: one
    that does not (a plain build, a stale or half-written file) would fail
    every row with nothing refused, which says nothing of the rows."""
    if not os.access(zelk, os.X_OK):
        print("cannot judge: %s is not an executable console" % zelk)
        raise SystemExit(2)
    rc, out = run(zelk, "r = 1$\n", {"ZELK_FAIL_ALLOC": "0", "ZELK_FAIL_ALLOC_STATEMENT": "1"}, timeout, False,
                  fresh=True)
    fault = unrefused_fault(rc, out, timeout)
    if fault == "no count of allocations":
        fault += " (not a checked build with the allocation-failure injection)"
    if fault:
        print("cannot judge: %s runs 'r = 1$' with %s:\n%s" % (zelk, fault, out))
        raise SystemExit(2)


def console_stamp(zelk):
    st = os.stat(zelk)
    return st.st_size, st.st_mtime_ns


class Case:
    def __init__(self, zelk, row, workers, timeout):
        self.zelk, self.row, self.workers, self.timeout = zelk, row, workers, timeout
        head, self.text = script(row, workers)
        self.statement = count_statements(head) + 1
        self.leaks = looks_for_leaks(row)
        env = {"ZELK_FAIL_ALLOC": "0", "ZELK_FAIL_ALLOC_STATEMENT": str(self.statement)}
        rc, out = run(zelk, self.text, env, timeout, self.leaks)
        fault = unrefused_fault(rc, out, timeout)
        if fault and rc is None:
            # once more, after a pause: a machine busy or a page cache cold
            # is no fault of the row
            time.sleep(5)
            rc, out = run(zelk, self.text, env, timeout, self.leaks)
            fault = unrefused_fault(rc, out, timeout)
        self.problem = None
        if fault:
            self.problem = "the row fails with nothing refused (%s):\n%s" % (fault, out or "")
            self.allocations = 0
            return
        m = list(REPORT.finditer(out))
        self.allocations = int(m[0].group(2))
        self.ok = strip(out)
        if SERVERS["zelk"]:
            # a forked session is what a console started afresh is, or the
            # sweep would judge something else than the console: the same
            # output, and on one worker the same allocations (on several, a
            # statement's count may follow how its work was split)
            rc, fresh = run(zelk, self.text, env, timeout, self.leaks, fresh=True)
            m = list(REPORT.finditer(fresh))
            made = int(m[0].group(2)) if m and not unrefused_fault(rc, fresh, timeout) else None
            if made is None or (workers == 1 and made != self.allocations) or strip(fresh) != self.ok:
                self.problem = ("a forked session differs from one started afresh (%s allocations, %s):\n%s\n"
                                "started afresh:\n%s" % (self.allocations, made, out, fresh))
                return
        rc, out = run(zelk, script(row, workers, False)[1], {}, timeout, self.leaks)
        self.failed = strip(out)

    def check(self, n):
        env = {"ZELK_FAIL_ALLOC": str(n), "ZELK_FAIL_ALLOC_STATEMENT": str(self.statement)}
        rc, out = run(self.zelk, self.text, env, self.timeout, self.leaks)
        if rc is None:
            return "no end in %d s" % self.timeout
        nomem = any(NOMEM.match(re.sub(r"^(> ?)+", "", l)) for l in out.splitlines())
        found = SANITIZER.search(out)
        if found:
            if LEAK.search(out) and not SANITIZER.search(LEAK.sub("", out)):
                return "leak:\n" + out
            return "sanitizer or end:\n" + out
        # a failed statement makes the session's status 1
        if rc != (1 if nomem else 0):
            return "exit status %d:\n%s" % (rc, out)
        got = strip(out)
        if got == self.ok:
            return None
        if nomem and got == self.failed:
            return None
        return ("a wrong value" if not nomem else "error 436 but not the output of a failed statement") + ":\n" + out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("zelk")
    ap.add_argument("--rows", default="")
    ap.add_argument("--workers", default="1,4")
    ap.add_argument("--sample", type=int, default=0, help="N drawn per row and worker count; 0: every N")
    ap.add_argument("--max", type=int, default=0, help="above this many allocations, every N is not run "
                    "but this many, spread over the statement")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--timeout", type=int, default=120)
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--show", type=int, default=4000, help="characters shown of each failure's output")
    ap.add_argument("--no-leaks", action="store_true", help="memory left unreleased at the end is not looked for")
    ap.add_argument("--leaks-where-clean", action="store_true",
                    help="memory left unreleased is looked for on the rows of LEAKFREE alone")
    ap.add_argument("--fresh", action="store_true", help="every session a console started afresh, not forked")
    a = ap.parse_args()
    # the runs start in folders of their own
    a.zelk = os.path.abspath(a.zelk)
    LEAKS[0] = "none" if a.no_leaks else "clean" if a.leaks_where_clean else "all"
    seed = a.seed if a.seed is not None else int.from_bytes(os.urandom(4), "little")
    print("seed %d" % seed, flush=True)
    rows = [r for r in ROWS if re.search(a.rows, r[0])]
    if a.list:
        for r in rows:
            print(r[0])
        return 0
    started = time.time()
    probe_console(a.zelk, a.timeout)
    stamp = console_stamp(a.zelk)
    server = Server(a.zelk) if any("SCSCP_PORT" in r[1] for r in rows) else None
    SERVERS["zelk"] = None if a.fresh else a.zelk
    try:
        status = sweep(a, rows, seed, started)
    finally:
        stop_servers()
        if server:
            server.stop()
    if console_stamp(a.zelk) != stamp:
        print("cannot judge: %s was rebuilt while the sweep ran" % a.zelk)
        return 2
    return status


def sweep(a, rows, seed, started):
    rng = random.Random(seed)
    cases = []
    # _cpu takes no more than the processors online (the scheduler's workers)
    online = os.sysconf("SC_NPROCESSORS_ONLN")
    counts = [min(int(x), online) for x in a.workers.split(",")]
    for w in sorted(set(counts), key=counts.index):
        for r in rows:
            cases.append(Case(a.zelk, r, w, a.timeout))
    failures, runs = [], 0
    tasks = []
    for c in cases:
        label = "%s, %d worker%s" % (c.row[0], c.workers, "" if c.workers == 1 else "s")
        if c.problem:
            failures.append((label, 0, c.problem))
            continue
        m = c.allocations
        if a.sample:
            ns = sorted(set(rng.randint(1, m) for _ in range(a.sample))) if m else []
        elif a.max and m > a.max:
            ns = sorted(set([1 + (k * (m - 1)) // (a.max - 1) for k in range(a.max)]))
        else:
            ns = list(range(1, m + 1))
        print("%-24s %6d allocations, %d N" % (label, m, len(ns)), flush=True)
        tasks += [(label, c, n) for n in ns]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for (label, c, n), problem in zip(tasks, pool.map(lambda t: t[1].check(t[2]), tasks)):
            runs += 1
            if problem:
                failures.append((label, n, problem))
    for label, n, problem in failures:
        print("FAILED %s, N = %d (seed %d): %s" % (label, n, seed, problem[:a.show]))
    leaks = sum(1 for f in failures if f[2].startswith("leak:"))
    print("%d rows, %d runs, %d failures (%d of them leaks alone), %.0f s (seed %d)" %
          (len(cases), runs, len(failures), leaks, time.time() - started, seed))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
