#!/usr/bin/env bash
# Numbers written into the integer fields of a foreign structure and given to
# integer parameters, judged by Python's exact arithmetic: a value is taken
# when it is an integer of the C type's range, and then arrives as itself;
# any other (a fraction, a double that is no integer, one past the range) is
# refused, naming the field or parameter and its range. 400 cases in the exact
# and the double modes, half from a fixed seed, half from a seed drawn at each
# run, printed when a case fails.
set -u
zelk="$(realpath "$1")"; lib="$(dirname "$zelk")/tests/extern"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work"; cp "$lib"/*.so .
export LANG=en HOME="$work" ZELKDIR="$(dirname "$zelk")"
drawn=$(( $(date +%s) % 100000 ))
python3 - "$zelk" "$drawn" <<'PY'
import fractions, random, re, subprocess, sys
zelk, drawn = sys.argv[1], int(sys.argv[2])
R = lambda bits, signed: (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)
fields = {'c': R(8, 1), 'uc': R(8, 0), 's': R(16, 1), 'us': R(16, 0), 'k': R(32, 1), 'u': R(32, 0),
          'l': R(64, 1), 'ul': R(64, 0), 'z': R(64, 0)}
# a parameter: its range and what the function answers for v
params = {'i8_echo': (R(8, 1), lambda v: v), 'u8_echo': (R(8, 0), lambda v: v), 'i16_echo': (R(16, 1), lambda v: v),
          'u32_echo': (R(32, 0), lambda v: v), 'i32_echo': (R(32, 1), lambda v: v), 'i64_echo': (R(64, 1), lambda v: v)}
head = ['L = "libzelkexterntest"$', 'extern_lib(L)$',
        'extern_type("struct ext { char c; unsigned char uc; short s; unsigned short us; int k; unsigned int u; long l; unsigned long ul; size_t z; float f; double d; };")$',
        'extern_function(L, "ext ext_hi(void);")$', 'extern_function(L, "int i8_echo(int8_t v);")$',
        'extern_function(L, "int u8_echo(uint8_t v);")$', 'extern_function(L, "int i16_echo(int16_t v);")$',
        'extern_function(L, "long u32_echo(uint32_t v);")$', 'extern_function(L, "int i32_echo(int32_t v);")$',
        'extern_function(L, "long i64_echo(int64_t v);")$', 'v = ext_hi()$']
def value(rng, lo, hi, exact):
    # near the ends of the range, inside it, or a fraction; doubles stay where
    # a double holds every quarter
    k = rng.randrange(6)
    if not exact:
        lo, hi = max(lo, -(1 << 50)), min(hi, 1 << 50)
    base = rng.choice([lo - 1, lo, lo + 1, hi - 1, hi, hi + 1, rng.randint(lo, hi), 0])
    if k < 3:
        return fractions.Fraction(base)
    if exact:
        q = rng.randint(2, 7)
        return fractions.Fraction(base * q + rng.choice([0, 1, q - 1]), q)
    return fractions.Fraction(base) + fractions.Fraction(rng.choice([1, 2, 3]), 4)
def text(v, exact):
    if exact:
        return '(%d)/%d' % (v.numerator, v.denominator) if v.denominator != 1 else '(%d)' % v.numerator
    return '(%r)' % float(v)
failures = 0
for seed in (166, drawn):
    rng = random.Random(seed)
    for mode, exact in (('NUMRATMP', True), ('NUMDBL', False)):
        lines, cases = head + ['_modenum = %s$' % mode], []
        for n in range(100):
            if rng.randrange(2):
                f = rng.choice(list(fields)); lo, hi = fields[f]
                v = value(rng, lo, hi, exact)
                stmt = 'v@%s = %s$ v@%s;' % (f, text(v, exact), f)
                answer = v
            else:
                f = rng.choice(list(params)); (lo, hi), fn = params[f]
                v = value(rng, lo, hi, exact)
                stmt = '%s(%s);' % (f, text(v, exact))
                answer = fn(v) if v.denominator == 1 else None
            ok = v.denominator == 1 and lo <= v <= hi
            lines += ['msg("case %d\\n")$' % n, stmt]
            cases.append((stmt, ok, answer))
        lines.append('msg("case end\\n")$')
        out = subprocess.run([zelk], input='\n'.join(lines) + '\n', stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
        parts = re.split(r'case (\d+|end)\n', out)
        got = {parts[i]: parts[i + 1] for i in range(1, len(parts) - 1, 2)}
        for n, (stmt, ok, answer) in enumerate(cases):
            o = got.get(str(n), '<no output>')
            refused = 'takes the integers' in o
            good = not refused and ok
            if good:
                # a char field shows a printable value as its character
                m = re.search(r"= '(.)'|= (-?\d+)|\t\s*(-?\s?\d+)\s*$", o, re.M)
                got_value = None if not m else ord(m.group(1)) if m.group(1) else int((m.group(2) or m.group(3)).replace(' ', ''))
                good = got_value == answer
            if good != ok or (not ok and not refused):
                failures += 1
                print('seed %d %s: %s expected %s, got:\n%s' % (seed, mode, stmt, 'taken' if ok else 'refused', o))
print('%d passed, %d failed' % (400 - failures, failures))
sys.exit(1 if failures else 0)
PY
