/*
 * Reads ELF files from their raw bytes and builds a graph of functions, calls and variable uses
 * from relocatable objects. load_elf checks the tables and section ranges first; the other code
 * then reads through pointers into the loaded bytes. For each object read_objects collects the
 * functions, then walks the relocations, turning local targets into indices and keeping global
 * ones as names. Those names are resolved after the last object, since a later one may define or
 * replace them.
 */
#include "kernel_objects.h"

#include <cxxabi.h>
#include <elf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// syms, strtab, xindex and shstrtab point into bytes, so bytes must not change once load_elf has
// set them, and a copy of the struct would still point into the first one's buffer.
struct t_elf {
  std::vector<char> bytes;
  std::vector<Elf64_Shdr> sections;
  const Elf64_Sym* syms = nullptr;
  size_t nsyms = 0;
  const char* strtab = nullptr;
  size_t strsize = 0;
  const Elf32_Word* xindex = nullptr;  // section numbers beyond SHN_LORESERVE
  size_t nxindex = 0;
  const char* shstrtab = nullptr;
  size_t shstrsize = 0;

  const char* name(uint32_t off) const { return off < strsize ? strtab + off : ""; }
  // The symbol's section field has 16 bits. SHN_XINDEX sends the lookup to the parallel table, at
  // the symbol's own index; other reserved values, such as SHN_ABS and SHN_COMMON, give SHN_UNDEF,
  // so callers treat them as defined in no section.
  size_t section_of(size_t sym) const {
    const uint16_t s = syms[sym].st_shndx;
    if (s == SHN_XINDEX) return sym < nxindex ? xindex[sym] : SHN_UNDEF;
    return s >= SHN_LORESERVE ? SHN_UNDEF : s;
  }
  const char* data(const Elf64_Shdr& s) const { return bytes.data() + s.sh_offset; }
  std::string section_name(const Elf64_Shdr& s) const {
    if (s.sh_name >= shstrsize) return "";
    return std::string(shstrtab + s.sh_name, strnlen(shstrtab + s.sh_name, shstrsize - s.sh_name));
  }
};

bool in_file(const t_elf& e, uint64_t off, uint64_t size) {
  // Comparing size with what is left after off avoids the sum off + size, which could wrap: 8 plus
  // 2^64 - 4 would give 4 and pass.
  return off <= e.bytes.size() && size <= e.bytes.size() - off;
}

// The ELF file read and its section and symbol tables checked; "" or what is
// wrong with it.
std::string load_elf(const std::string& file, t_elf& e) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return "cannot open";
  const std::streamoff size = in.tellg();
  if (size < 0) return "cannot read";
  e.bytes.resize((size_t)size);
  in.seekg(0);
  if (!in.read(e.bytes.data(), size)) return "cannot read";
  Elf64_Ehdr h;
  if (e.bytes.size() < sizeof h) return "too short for ELF";
  std::memcpy(&h, e.bytes.data(), sizeof h);
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS64 ||
      h.e_ident[EI_DATA] != ELFDATA2LSB || h.e_machine != EM_X86_64)
    return "not an ELF file of x86-64";
  if (h.e_shentsize != sizeof(Elf64_Shdr) || !in_file(e, h.e_shoff, sizeof(Elf64_Shdr))) return "no sections";
  Elf64_Shdr first;
  std::memcpy(&first, e.bytes.data() + h.e_shoff, sizeof first);
  // A zero e_shnum is how ELF says that the count did not fit its 16 bits and stands in the first
  // header's sh_size, so that header is read before the table.
  const uint64_t n = h.e_shnum ? h.e_shnum : first.sh_size;
  if (n > e.bytes.size() / sizeof(Elf64_Shdr) || !in_file(e, h.e_shoff, n * sizeof(Elf64_Shdr)))
    return "section table out of the file";
  e.sections.resize(n);
  std::memcpy(e.sections.data(), e.bytes.data() + h.e_shoff, n * sizeof(Elf64_Shdr));
  for (size_t i = 0; i < n; ++i) {
    const Elf64_Shdr& s = e.sections[i];
    // A SHT_NOBITS section such as .bss has a size but no bytes in the file, so its range is not
    // checked.
    if (s.sh_type != SHT_NOBITS && !in_file(e, s.sh_offset, s.sh_size)) return "a section lies out of the file";
    if (s.sh_type == SHT_SYMTAB) {
      if (s.sh_link >= n || s.sh_entsize != sizeof(Elf64_Sym)) return "bad symbol table";
      e.syms = reinterpret_cast<const Elf64_Sym*>(e.data(s));
      e.nsyms = s.sh_size / sizeof(Elf64_Sym);
      e.strtab = e.data(e.sections[s.sh_link]);
      e.strsize = e.sections[s.sh_link].sh_size;
    }
  }
  for (const Elf64_Shdr& s : e.sections)
    if (s.sh_type == SHT_SYMTAB_SHNDX) {
      e.xindex = reinterpret_cast<const Elf32_Word*>(e.data(s));
      e.nxindex = s.sh_size / sizeof(Elf32_Word);
    }
  const size_t shstr = h.e_shstrndx == SHN_XINDEX ? first.sh_link : h.e_shstrndx;
  if (shstr < n) {
    e.shstrtab = e.data(e.sections[shstr]);
    e.shstrsize = e.sections[shstr].sh_size;
  }
  if (!e.syms) return "no symbol table";
  // name() hands out plain C strings from this table; the final zero byte ends each of them inside
  // it.
  if (e.strsize == 0 || e.strtab[e.strsize - 1] != '\0') return "bad string table";
  return "";
}

bool is_function(const Elf64_Sym& s) {
  return ELF64_ST_TYPE(s.st_info) == STT_FUNC || ELF64_ST_TYPE(s.st_info) == STT_GNU_IFUNC;
}

// Whether the 32-bit operand at off of the code is that of a direct call or
// jump (conditional ones included) or of an indirect one through the GOT.
bool is_branch_operand(const char* code, uint64_t off) {
  // b(k) is the byte k places before the operand: E8 for a call, 0F 84 for a conditional jump, FF
  // 15 for a call through memory. Each test of off comes first, so that off - k cannot wrap.
  const auto b = [&](uint64_t k) { return (unsigned char)code[off - k]; };
  if (off >= 1 && (b(1) == 0xE8 || b(1) == 0xE9)) return true;
  if (off >= 2 && b(2) == 0x0F && b(1) >= 0x80 && b(1) <= 0x8F) return true;
  return off >= 2 && b(2) == 0xFF && (b(1) == 0x15 || b(1) == 0x25);
}

}  // namespace

std::string object_source(const std::string& object) {
  // For example, build/k.dir/./low/a.cpp.o loses everything through the last .dir/, then ./ and
  // .o, which leaves low/a.cpp. A path without .dir/ keeps its folders.
  const size_t dir = object.rfind(".dir/");
  std::string rel = dir == std::string::npos ? object : object.substr(dir + 5);
  if (rel.compare(0, 2, "./") == 0) rel.erase(0, 2);
  if (rel.size() > 2 && rel.compare(rel.size() - 2, 2, ".o") == 0) rel.resize(rel.size() - 2);
  return rel;
}

std::vector<std::string> listed_objects(const std::string& list) {
  std::vector<std::string> v;
  std::ifstream in(list);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) v.push_back(line);
  return v;
}

t_objects read_objects(const std::vector<std::string>& files) {
  t_objects all;
  // calls and entries by a global name, resolved once every object is read
  std::vector<std::pair<size_t, std::string>> named_calls, named_refs;
  std::vector<std::string> named_entries;
  std::vector<size_t> section_of_func;  // a number for each section of every object
  // The base added to an object's section numbers: after an object with 10 sections, section 3 of
  // the next becomes 13, so sections of different objects never share a number.
  size_t sections = 0;
  for (const std::string& file : files) {
    t_elf e;
    const std::string bad = load_elf(file, e);
    if (!bad.empty()) {
      all.problems.push_back(file + ": " + bad);
      continue;
    }
    const std::string source = object_source(file);
    // One function per address; per section its functions by address.
    std::map<std::pair<size_t, uint64_t>, size_t> at;
    struct t_body {
      uint64_t start, end;
      size_t func;
      bool operator<(const t_body& o) const { return start < o.start; }
    };
    std::map<size_t, std::vector<t_body>> in_section;
    std::vector<size_t> of_symbol(e.nsyms, SIZE_MAX);
    for (size_t i = 1; i < e.nsyms; ++i) {
      const Elf64_Sym& s = e.syms[i];
      const size_t sec = e.section_of(i);
      if (ELF64_ST_TYPE(s.st_info) == STT_OBJECT && ELF64_ST_BIND(s.st_info) == STB_GLOBAL && sec != SHN_UNDEF)
        all.variable_home.insert({e.name(s.st_name), source});
      if (!is_function(s) || sec == SHN_UNDEF || sec >= e.sections.size()) continue;
      // The index offered is the one the next push_back will fill, so it is right when the address
      // is new; an alias gets the index already stored and only adds its name and binding to that
      // function.
      auto [it, fresh] = at.insert({{sec, s.st_value}, all.funcs.size()});
      if (fresh) {
        all.funcs.push_back({source, {}, false, true, {}, {}, {}});
        section_of_func.push_back(sections + sec);
        // A size of 0 counts as 1, so the function's first byte still lies in its range.
        in_section[sec].push_back({s.st_value, s.st_value + std::max<uint64_t>(s.st_size, 1), it->second});
      }
      t_objfunc& f = all.funcs[it->second];
      const std::string name = e.name(s.st_name);
      f.names.push_back(name);
      const int bind = ELF64_ST_BIND(s.st_info);
      if (bind == STB_GLOBAL || bind == STB_WEAK) {
        f.global = true;
        auto [g, added] = all.by_name.insert({name, it->second});
        // A strong definition takes the name over from a weak one read earlier; a weak one never
        // displaces an entry.
        if (bind == STB_GLOBAL && !added && all.funcs[g->second].weak) g->second = it->second;
      }
      if (bind != STB_WEAK) f.weak = false;
      of_symbol[i] = it->second;
    }
    for (auto& [sec, v] : in_section) std::sort(v.begin(), v.end());
    // The function whose body holds an offset of a section.
    auto function_at = [&](size_t sec, uint64_t off) -> size_t {
      auto v = in_section.find(sec);
      if (v == in_section.end()) return SIZE_MAX;
      // Finds the first body starting after off; the one before it is the candidate. With bodies 0
      // to 16 and 32 to 40, offset 35 lands in the second, while 20 steps back to the first and
      // fails the end test.
      auto it = std::upper_bound(v->second.begin(), v->second.end(), t_body{off, 0, 0});
      if (it == v->second.begin()) return SIZE_MAX;
      --it;
      return off < it->end ? it->func : SIZE_MAX;
    };
    // What a relocation names: a function of this object (by its symbol or by
    // its section and offset), or a global name to resolve later.
    auto target = [&](const Elf64_Rela& r, int64_t pc, size_t* func, std::string* name) {
      const size_t sym = ELF64_R_SYM(r.r_info);
      if (sym == 0 || sym >= e.nsyms) return false;
      const Elf64_Sym& s = e.syms[sym];
      // Only a local symbol is settled by its index here. A global or weak one goes by name even
      // if this object defines it, because another object's definition may win.
      if (of_symbol[sym] != SIZE_MAX && ELF64_ST_BIND(s.st_info) == STB_LOCAL) {
        *func = of_symbol[sym];
        return true;
      }
      // A PC-relative addend counts from the operand, the processor from the operand's end 4 bytes
      // on: addend 28 with pc 4 means offset 32. Pointers in entry tables are absolute and take pc
      // 0.
      if (ELF64_ST_TYPE(s.st_info) == STT_SECTION) {
        *func = function_at(e.section_of(sym), (uint64_t)(r.r_addend + pc));
        return *func != SIZE_MAX;
      }
      *name = e.name(s.st_name);
      return !name->empty();
    };
    for (const Elf64_Shdr& rs : e.sections) {
      if (rs.sh_type != SHT_RELA || rs.sh_info >= e.sections.size() || rs.sh_entsize != sizeof(Elf64_Rela)) continue;
      const Elf64_Shdr& to = e.sections[rs.sh_info];
      const auto* rel = reinterpret_cast<const Elf64_Rela*>(e.data(rs));
      const size_t nrel = rs.sh_size / sizeof(Elf64_Rela);
      const bool code = (to.sh_flags & SHF_EXECINSTR) && to.sh_type == SHT_PROGBITS;
      // (.ctors has no section type of its own: its name tells it)
      const bool entries = to.sh_type == SHT_INIT_ARRAY || to.sh_type == SHT_PREINIT_ARRAY ||
                           e.section_name(to).compare(0, 6, ".ctors") == 0;
      for (size_t k = 0; k < nrel; ++k) {
        const Elf64_Rela& r = rel[k];
        const uint32_t type = ELF64_R_TYPE(r.r_info);
        size_t func = SIZE_MAX;
        std::string name;
        if (entries && type == R_X86_64_64) {
          if (!target(r, 0, &func, &name)) continue;
          if (func != SIZE_MAX) all.initialisers.push_back(func);
          else named_entries.push_back(name);
        } else if (code && r.r_offset + 4 <= to.sh_size &&
                   (type == R_X86_64_PLT32 || type == R_X86_64_PC32 || type == R_X86_64_GOTPCREL ||
                    type == R_X86_64_GOTPCRELX) &&
                   is_branch_operand(e.data(to), r.r_offset)) {
          const size_t caller = function_at(rs.sh_info, r.r_offset);
          if (caller == SIZE_MAX || !target(r, 4, &func, &name)) continue;
          if (func != SIZE_MAX) all.funcs[caller].calls.push_back(func);
          else named_calls.push_back({caller, name});
        } else if (code) {
          // What is left are mostly data accesses and addresses taken. Local symbols are skipped
          // since variable_home holds global names only; function names drop out when they are
          // looked up there.
          const size_t sym = ELF64_R_SYM(r.r_info);
          if (sym == 0 || sym >= e.nsyms || ELF64_ST_BIND(e.syms[sym].st_info) == STB_LOCAL) continue;
          const size_t user = function_at(rs.sh_info, r.r_offset);
          if (user != SIZE_MAX) named_refs.push_back({user, e.name(e.syms[sym].st_name)});
        }
      }
    }
    // Moved on only now, because section_of_func was filled with the old base.
    sections += e.sections.size();
  }
  for (const auto& [caller, name] : named_calls) {
    auto it = all.by_name.find(name);
    if (it != all.by_name.end()) all.funcs[caller].calls.push_back(it->second);
    else all.funcs[caller].external.insert(name);
  }
  for (const auto& [user, name] : named_refs)
    if (all.variable_home.count(name)) all.funcs[user].variables.insert(name);
  for (const std::string& name : named_entries) {
    auto it = all.by_name.find(name);
    if (it != all.by_name.end()) all.initialisers.push_back(it->second);
  }
  // Widening to whole sections also sorts the list and drops repeats: entries 7, 3, 7 with 3 and 4
  // in one section become 3, 4, 7.
  std::set<size_t> init_sections;
  for (const size_t f : all.initialisers) init_sections.insert(section_of_func[f]);
  all.initialisers.clear();
  for (size_t f = 0; f < all.funcs.size(); ++f)
    if (init_sections.count(section_of_func[f])) all.initialisers.push_back(f);
  for (t_objfunc& f : all.funcs) {
    std::sort(f.calls.begin(), f.calls.end());
    f.calls.erase(std::unique(f.calls.begin(), f.calls.end()), f.calls.end());
  }
  return all;
}

std::set<std::string> linked_functions(const std::string& file, std::string* problem) {
  std::set<std::string> names;
  t_elf e;
  *problem = load_elf(file, e);
  // On failure the set is empty and *problem says why; on success *problem is an empty string,
  // whatever it held before.
  if (!problem->empty()) return names;
  for (size_t i = 1; i < e.nsyms; ++i)
    if (is_function(e.syms[i]) && e.section_of(i) != SHN_UNDEF) names.insert(e.name(e.syms[i].st_name));
  return names;
}

std::string demangled(const std::string& name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !d) return name;
  std::string out(d);
  // The demangler's buffer comes from malloc and belongs to the caller, so it is freed once out
  // holds a copy.
  std::free(d);
  return out;
}
