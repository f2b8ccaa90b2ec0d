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

# ccache sees paths relative to the repository and leaves the build folder out
# of the hash, so a fresh clone anywhere (CI) reuses the objects of every other
# checkout. The compiler then gets relative paths as well: __FILE__ and the
# debug line tables carry no folder of this machine.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(ZELK_CCACHE ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${ZELK_ROOT} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ZELK_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZELK_CCACHE})
endif()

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
