// The object files of the kernel library read as ELF: their functions and the
// calls between them, for the tests that check what the compiled kernel does
// rather than what its text seems to say.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

struct t_objfunc {
  std::string source;              // the object's source, as object_source names it
  std::vector<std::string> names;  // mangled, aliases at the same address included
  bool global = false;
  bool weak = false;                // templates, inline functions
  std::vector<size_t> calls;        // functions of the objects it calls or jumps to
  std::set<std::string> external;   // names it calls that no object defines
  std::set<std::string> variables;  // global variables of the objects it reads, writes or takes
};

struct t_objects {
  std::vector<t_objfunc> funcs;
  // the functions an entry of .init_array, .preinit_array or .ctors names (the
  // dynamic initialisers and the functions marked as constructors), and every
  // function of their sections: clang puts a file's initialisers in one section,
  // where the calls among them leave no relocation
  std::vector<size_t> initialisers;
  std::map<std::string, size_t> by_name;  // global names; a strong definition wins
  std::map<std::string, std::string> variable_home;  // a strong global variable's source
  std::vector<std::string> problems;      // files that could not be read
};

// The source an object file was compiled from: its path below the target's
// "<target>.dir/" folder, without ".o".
std::string object_source(const std::string& object);

// The object files listed in a file, one a line.
std::vector<std::string> listed_objects(const std::string& list);

// Reads relocatable ELF files of x86-64. A call is a relocation at the operand
// of a call or jump; calls inside one section leave no relocation, so the
// objects must be compiled with -ffunction-sections, as the kernel is.
t_objects read_objects(const std::vector<std::string>& files);

// The function names (clone suffixes such as ".constprop.0" kept) that the
// symbol table of a linked ELF file defines.
std::set<std::string> linked_functions(const std::string& file, std::string* problem);

std::string demangled(const std::string& name);
