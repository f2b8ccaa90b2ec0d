// The build folder and the source folder of the program under test, found at
// run time: written into the tests' sources, the folders of one checkout would
// keep the compiler cache from serving a clone in any other folder.
#pragma once
#include <string>

// The folder the test program was built in (the top of the build tree, where
// every program of the build lies), without a final '/'.
const std::string& test_build_dir();
// The source tree that build was configured from, without a final '/'.
const std::string& test_source_dir();
