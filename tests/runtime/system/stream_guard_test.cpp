// Every test gives the kernel's output streams back as it found them. A stream
// swapped for a capture file and left behind outlives the file: the next test
// that writes a message there writes into freed memory.
#include <gtest/gtest.h>
#include <cstdio>
#include "runtime/system/zlk_state.h"

namespace {

class StreamGuard : public testing::EmptyTestEventListener {
  FILE* m_out = nullptr;
  FILE* m_warn = nullptr;
  FILE* m_err = nullptr;

  void OnTestStart(const testing::TestInfo&) override {
    m_out = zlk_getstdout();
    m_warn = zlk_getstdwarn();
    m_err = zlk_getstderr();
  }
  // Listeners end in reverse order: this failure is recorded before the
  // test's result is printed.
  void OnTestEnd(const testing::TestInfo&) override {
    EXPECT_EQ(zlk_getstdout(), m_out) << "the kernel's output stream was left changed";
    EXPECT_EQ(zlk_getstdwarn(), m_warn) << "the kernel's warning stream was left changed";
    EXPECT_EQ(zlk_getstderr(), m_err) << "the kernel's error stream was left changed";
  }
};

const bool s_installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new StreamGuard);
  return true;
}();

}  // namespace
