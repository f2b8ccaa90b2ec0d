// The libraries of this process: those a loaded object asks the loader for,
// and whether one is mapped at all.
#pragma once
#include <dlfcn.h>
#include <link.h>
#include <cstdio>
#include <string>
#include <vector>

// The files the object holding addr (a function of the kernel library, say)
// asks the loader for when it is mapped.
inline std::vector<std::string> object_needed(void* addr) {
  struct t_found {
    void* addr;
    std::vector<std::string> names;
  } found{addr, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* f = static_cast<t_found*>(data);
        const auto a = reinterpret_cast<ElfW(Addr)>(f->addr);
        const ElfW(Dyn)* dyn = nullptr;
        bool mine = false;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& p = info->dlpi_phdr[i];
          const ElfW(Addr) start = info->dlpi_addr + p.p_vaddr;
          if (p.p_type == PT_LOAD && a >= start && a < start + p.p_memsz) mine = true;
          if (p.p_type == PT_DYNAMIC) dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + p.p_vaddr);
        }
        if (!mine || !dyn) return 0;
        const char* strtab = nullptr;
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d)
          if (d->d_tag == DT_STRTAB) strtab = reinterpret_cast<const char*>(d->d_un.d_ptr);
        for (const ElfW(Dyn)* d = dyn; strtab && d->d_tag != DT_NULL; ++d)
          if (d->d_tag == DT_NEEDED) f->names.push_back(strtab + d->d_un.d_val);
        return 1;
      },
      &found);
  return found.names;
}

// Whether a mapped object's path holds part ("libflint", say).
inline bool library_mapped(const char* part) {
  struct t_look {
    const char* part;
    bool seen;
  } look{part, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* l = static_cast<t_look*>(data);
        if (info->dlpi_name && std::string(info->dlpi_name).find(l->part) != std::string::npos) l->seen = true;
        return l->seen ? 1 : 0;
      },
      &look);
  return look.seen;
}

// The names the object holding addr leaves for the loader to find in other
// libraries, as nm reads its dynamic symbol table; empty when nm cannot run.
inline std::vector<std::string> object_undefined(void* addr) {
  std::vector<std::string> names;
  Dl_info info{};
  if (!dladdr(addr, &info) || !info.dli_fname) return names;
  const std::string cmd = "nm -D --undefined-only --format=posix '" + std::string(info.dli_fname) + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char line[512];
  while (fgets(line, sizeof line, p)) {
    std::string s(line);
    names.push_back(s.substr(0, s.find(' ')));
  }
  pclose(p);
  return names;
}
