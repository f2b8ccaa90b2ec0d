// Libraries the kernel loads on first use (LAPACK, libxml2, FLINT, FFTW): a
// session that never needs one neither maps it nor the libraries it brings in.
// The record of
// entry points is filled once, by whichever thread asks first, and kept for the
// life of the process, as the library stays loaded.
#pragma once
#include <dlfcn.h>
#include <atomic>
#include <mutex>
#include <string>
#include "runtime/errors/zlk_error.h"

// The loader's text of its last failure ("" when it has none).
inline std::string zlk_lazylib_loadertext() {
  const char* t = dlerror();
  return t ? t : "";
}

// One entry point of h into f; false, with the loader's text in why (unless why
// already holds an earlier one), when it is missing.
template <class F>
bool zlk_lazylib_resolve(void* h, const char* name, F& f, std::string& why) {
  dlerror();
  f = reinterpret_cast<F>(dlsym(h, name));
  if (!f && why.empty()) why = zlk_lazylib_loadertext();
  return f != nullptr;
}

// The entry points T of one library: get(load) calls load(T&) on the first
// call, and again on the next call after it returned false; getonce(load)
// never again after it returned false, for a library the kernel does without.
template <class T>
class t_zlk_lazylib {
 public:
  template <class L>
  const T* get(L&& load) {
    if (const T* l = m_loaded.load(std::memory_order_acquire)) return l;
    std::lock_guard<std::mutex> hold(m_loading);
    if (const T* l = m_loaded.load(std::memory_order_acquire)) return l;
    T lib{};
    if (!load(lib)) return nullptr;
    m_lib = lib;
    m_loaded.store(&m_lib, std::memory_order_release);
    return &m_lib;
  }
  template <class L>
  const T* getonce(L&& load) {
    if (const T* l = m_loaded.load(std::memory_order_acquire)) return l;
    if (m_failed.load(std::memory_order_relaxed)) return nullptr;
    return get([&](T& lib) {
      if (m_failed.load(std::memory_order_relaxed)) return false;
      const bool ok = load(lib);
      if (!ok) m_failed.store(true, std::memory_order_relaxed);
      return ok;
    });
  }
  bool loaded() const { return m_loaded.load(std::memory_order_acquire) != nullptr; }
  const T* ifloaded() const { return m_loaded.load(std::memory_order_acquire); }

 private:
  std::mutex m_loading;
  T m_lib{};
  std::atomic<const T*> m_loaded{nullptr};
  std::atomic<bool> m_failed{false};
};

// Opens file and hands resolve(handle, why) the handle to find its entry
// points; false, after warning 51 with the file name and the loader's text,
// when the file cannot be loaded or resolve finds an entry point missing (the
// library then goes): for the libraries the kernel does without.
template <class R>
bool zlk_lazylib_openorwarn(const char* file, R&& resolve) {
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  std::string why = h ? "" : zlk_lazylib_loadertext();
  if (h && resolve(h, why)) return true;
  if (h) dlclose(h);
  zlk_runwarning(51, file, why.c_str());
  return false;
}
