# What the repository's two CMake projects share (the kernel with its tests and
# fuzzing programs, and the ThreadSanitizer build): the version, the compiler
# cache and the libraries the kernel links. Included before project(); the
# libraries are looked up by zelk_find_libraries() after it.
set(ZELK_VERSION 1.4.62)
get_filename_component(ZELK_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS ON)   # __float128 and friends
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Most of a checked build's time goes into parsing the same system headers
# (the standard library, GMP, MPFR, MPC, the test framework) in every source:
# they are parsed once per target, which takes nearly half off the kernel's
# build. Only headers of the system go in, so a source that forgets an include
# of the project's own still fails to build. Sources compiled with options of
# their own (optimisation, rounding) skip it, since a precompiled header must
# be used with the options it was made with. The builds that check (the
# sanitizers' builds) take it; an optimised build is made as before.
option(ZELK_PCH "Precompile the system headers every source of a target includes" ON)

# ccache sees paths relative to the repository and leaves the build folder out
# of the hash, so a fresh clone anywhere (CI) reuses the objects of every other
# checkout. The compiler then gets relative paths as well: __FILE__ and the
# debug line tables carry no folder of this machine.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The sloppiness lets the cache serve sources compiled with a precompiled
  # header, whose file's time it would otherwise hash. A precompiled header
  # names the build's folder: the cache hashes a digest of what went into it
  # instead (cmake/ccache_pch.sh), the same in every clone.
  # In its depend mode the cache takes the headers a compile read from the
  # compiler's dependency file: a miss runs the compiler alone, where it would
  # first run the preprocessor over the whole source to hash its output (a
  # fifth more compile time, which is all of a cold build's).
  set(ZELK_CCACHE ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${ZELK_ROOT} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
  if(ZELK_PCH)
    list(APPEND ZELK_CCACHE CCACHE_PCH_EXTSUM=1 sh ${ZELK_ROOT}/cmake/ccache_pch.sh)
  endif()
  list(APPEND ZELK_CCACHE ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ZELK_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZELK_CCACHE})
endif()

function(zelk_precompile target)
  if(NOT ZELK_PCH OR CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
     OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(Clang|GNU)$")
    return()
  endif()
  list(TRANSFORM ARGN PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" OUTPUT_VARIABLE headers)
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${target} PRIVATE ${headers})
  # The header goes in by the driver's -include, which takes the precompiled
  # file beside it: the cache then sees the header's path relative to the
  # clone (an argument after -Xclang, CMake's own form, it hashes as it is).
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER> PARENT_SCOPE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # the header's time stamp would keep the compiler cache from reusing it
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
  else()
    # gcc's output for the cache's preprocessor names the header it took
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(src ${sources})
    get_source_file_property(own ${src} COMPILE_OPTIONS)
    if(own)
      set_source_files_properties(${src} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The file name a library's own record gives it (its SONAME), which the kernel
# loads on first use: the link name's target may be any provider's file.
function(zelk_soname out lib)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${lib} OUTPUT_VARIABLE headers RESULT_VARIABLE read)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${headers}")
  if(NOT read EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no SONAME in ${lib}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

macro(zelk_find_libraries)
  find_package(Threads REQUIRED)
  find_library(GMP_LIB gmp REQUIRED)
  find_library(MPFR_LIB mpfr REQUIRED)
  find_library(MPC_LIB mpc REQUIRED)
  find_library(LTDL_LIB ltdl REQUIRED)
  find_library(FFI_LIB ffi REQUIRED)
  # OpenBLAS: the optimised BLAS, which holds LAPACK as well, so that the
  # matrix products and the LAPACK routines run on the same tuned kernels
  set(BLA_VENDOR OpenBLAS)
  find_package(LAPACK REQUIRED)
  find_package(LibXml2 REQUIRED)
  # the console's line editing at a terminal
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBEDIT REQUIRED IMPORTED_TARGET libedit)
endmacro()
