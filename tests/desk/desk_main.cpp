// The front end's units run in a toolkit program without a GUI: threads,
// events and configuration work, no window is made.
#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv) {
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 1;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
