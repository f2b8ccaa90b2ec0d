// The text a piece of code writes: on a stream handed to it, or on the kernel's
// own output streams, which are given back as they were afterwards.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "runtime/system/zlk_state.h"

// What f(stream) writes on the stream it gets.
template <class F>
std::string capture_file(F f) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* m = open_memstream(&buf, &len);
  f(m);
  fclose(m);
  std::string s(buf, len);
  free(buf);
  return s;
}

using t_kernel_stream = std::pair<FILE* (*)(), FILE* (*)(FILE*)>;

// What f() writes on the listed kernel streams, all into one text.
template <class F>
std::string capture_kernel(std::initializer_list<t_kernel_stream> streams, F f) {
  return capture_file([&](FILE* m) {
    std::vector<FILE*> old;
    for (const t_kernel_stream& s : streams) {
      old.push_back(s.first());
      s.second(m);
    }
    f();
    fflush(m);
    size_t n = 0;
    for (const t_kernel_stream& s : streams) s.second(old[n++]);
  });
}

template <class F>
std::string capture_stdout(F f) {
  return capture_kernel({{zlk_getstdout, zlk_setstdout}}, f);
}
template <class F>
std::string capture_stderr(F f) {
  return capture_kernel({{zlk_getstderr, zlk_setstderr}}, f);
}
template <class F>
std::string capture_warnings(F f) {
  return capture_kernel({{zlk_getstdwarn, zlk_setstdwarn}}, f);
}
