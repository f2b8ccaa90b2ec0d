// Runs a PARI/GP script and returns the lines it prints, for the tests that
// check the modular library against GP. Tests skip when gp is not installed.
#pragma once
#include <gmp.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

inline bool gp_available() { return system("command -v gp > /dev/null 2>&1") == 0; }

#define SKIP_WITHOUT_GP() \
  if (!gp_available()) GTEST_SKIP() << "gp (PARI/GP) is not installed: the comparison with GP is skipped"

// The lines gp -q prints for the script; ok is false when gp fails.
inline std::vector<std::string> gp_run(const std::string& script, bool& ok) {
  char name[] = "/tmp/zelk_gp_XXXXXX";
  const int fd = mkstemp(name);
  std::vector<std::string> lines;
  ok = false;
  if (fd < 0) return lines;
  close(fd);
  {
    std::ofstream f(name);
    // long results grow the stack past its default size
    f << "default(parisizemax, 2^31);\n" << script << "\nquit\n";
    if (!f.good()) return lines;
  }
  const std::string cmd = std::string("gp -q -f ") + name + " < /dev/null 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p) {
    std::string line;
    int c;
    while ((c = fgetc(p)) != EOF) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += (char)c;
      }
    }
    ok = pclose(p) == 0;
  }
  unlink(name);
  return lines;
}

// Runs the script into got, a success when gp ran and printed the lines
// expected: ASSERT_TRUE(gp_lines(script, n, got)).
inline ::testing::AssertionResult gp_lines(const std::string& script, size_t expected, std::vector<std::string>& got) {
  bool ok;
  got = gp_run(script, ok);
  if (!ok) return ::testing::AssertionFailure() << "gp failed";
  if (got.size() != expected)
    return ::testing::AssertionFailure() << "gp printed " << got.size() << " lines, " << expected << " expected";
  return ::testing::AssertionSuccess();
}

// The first prime from a random value of [lo, hi).
inline unsigned long long gp_random_prime(unsigned long long lo, unsigned long long hi, std::mt19937_64& rng) {
  mpz_t p;
  mpz_init_set_ui(p, lo + rng() % (hi - lo));
  mpz_nextprime(p, p);
  const unsigned long long n = mpz_get_ui(p);
  mpz_clear(p);
  return n;
}

// "[1, 2, 3]" as its numbers
inline std::vector<unsigned long long> gp_vector(const std::string& s) {
  std::vector<unsigned long long> v;
  const char* c = s.c_str();
  while (*c && *c != '[') ++c;
  while (*c && *c != ']') {
    ++c;
    char* end;
    const unsigned long long x = strtoull(c, &end, 10);
    if (end == c) break;
    v.push_back(x);
    c = end;
  }
  return v;
}

inline std::string gp_list(const std::vector<unsigned long long>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s + "]";
}
