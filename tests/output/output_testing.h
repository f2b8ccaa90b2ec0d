// Capture of what a renderer or printer writes: an in-memory output and error
// stream, read back as strings.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

class t_capture {
 public:
  t_capture() {
    m_out = open_memstream(&m_obuf, &m_osize);
    m_err = open_memstream(&m_ebuf, &m_esize);
  }
  ~t_capture() {
    fclose(m_out);
    fclose(m_err);
    free(m_obuf);
    free(m_ebuf);
  }
  t_capture(const t_capture&) = delete;
  t_capture& operator=(const t_capture&) = delete;
  FILE* out() { return m_out; }
  FILE* err() { return m_err; }
  std::string outtext() {
    fflush(m_out);
    return std::string(m_obuf, m_osize);
  }
  std::string errtext() {
    fflush(m_err);
    return std::string(m_ebuf, m_esize);
  }

 private:
  char* m_obuf = nullptr;
  char* m_ebuf = nullptr;
  size_t m_osize = 0;
  size_t m_esize = 0;
  FILE* m_out;
  FILE* m_err;
};
