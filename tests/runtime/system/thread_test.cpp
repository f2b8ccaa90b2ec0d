#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>
#include "runtime/system/zlk_thread.h"
#include "parallel/velta.h"

TEST(Thread, MasterIsTheRecordedThread) {
  zlk_threadinit();
  EXPECT_NE(zlk_threadismaster(), 0);
  EXPECT_EQ(std::async(std::launch::async, [] { return zlk_threadismaster(); }).get(), 0);
}

// Many threads ask for the same objects the way the block tables do: check,
// lock, build if still missing, unlock. Every object is built exactly once and
// nobody comes back empty-handed before it is in place.
TEST(ThreadArrayLock, EachObjectBuiltOnce) {
  constexpr int kObjects = 200;
  const int nthreads = 8;
  st_zlk_threadal* table = zlk_threadarrayinitlock();
  std::vector<std::atomic<int>> ready(kObjects), builds(kObjects);
  std::atomic<int> nullbeforeready{0};
  std::vector<std::thread> ts;
  for (int t = 0; t < nthreads; ++t) {
    ts.emplace_back([&] {
      for (int i = 0; i < kObjects; ++i) {
        const int k = i / 2;  // all threads walk the same keys at the same time
        if (ready[k].load()) continue;
        st_zlk_threadal_slot* s = zlk_threadarraylock(table, k, -k);
        if (s != nullptr) {
          if (!ready[k].load()) {
            builds[k].fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));  // let the others arrive
            ready[k].store(1);
          }
          zlk_threadarrayunlock(table, s);
        } else if (!ready[k].load()) {
          nullbeforeready.fetch_add(1);
        }
      }
    });
  }
  for (auto& th : ts) th.join();
  EXPECT_EQ(nullbeforeready.load(), 0);
  for (int k = 0; k < kObjects / 2; ++k) EXPECT_EQ(builds[k].load(), 1) << k;
  zlk_threadarraydeletelock(table);
}

TEST(ThreadArrayLock, DifferentKeysDoNotWait) {
  st_zlk_threadal* table = zlk_threadarrayinitlock();
  st_zlk_threadal_slot* mine = zlk_threadarraylock(table, 1, 1);
  ASSERT_NE(mine, nullptr);
  auto other = std::async(std::launch::async, [&] {
    st_zlk_threadal_slot* s = zlk_threadarraylock(table, 1, 2);
    if (s) zlk_threadarrayunlock(table, s);
    return s;
  });
  // Only a guard against a hang: the answer must come while we hold our slot.
  ASSERT_EQ(other.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  st_zlk_threadal_slot* s = other.get();
  EXPECT_NE(s, nullptr);
  EXPECT_NE(s, mine);
  zlk_threadarrayunlock(table, mine);
  zlk_threadarraydeletelock(table);
}

// More builds than slots: the extra request waits for a slot to free and then
// gets that slot.
TEST(ThreadArrayLock, FullTableWaitsForAFreeSlot) {
  st_zlk_threadal* table = zlk_threadarrayinitlock();
  const int n = VELTA_getmaxavailablecpu();
  std::vector<st_zlk_threadal_slot*> held;
  for (int i = 0; i < n; ++i) held.push_back(zlk_threadarraylock(table, 100 + i, 0));
  for (auto* s : held) ASSERT_NE(s, nullptr);
  std::atomic<bool> freed{false};
  auto extra = std::async(std::launch::async, [&] {
    st_zlk_threadal_slot* s = zlk_threadarraylock(table, 7, 7);
    const bool after = freed.load();
    if (s) zlk_threadarrayunlock(table, s);
    return std::make_pair(s, after);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(extra.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  freed.store(true);
  zlk_threadarrayunlock(table, held[n / 2]);
  auto [s, after] = extra.get();
  EXPECT_EQ(s, held[n / 2]);
  EXPECT_TRUE(after);
  for (int i = 0; i < n; ++i)
    if (i != n / 2) zlk_threadarrayunlock(table, held[i]);
  zlk_threadarraydeletelock(table);
}

TEST(DataRaceDetector, WriteOwner) {
  const int saved = VELTA_getindexcpu();
  auto as = [](int worker, const t_dataracedetector& d) {
    VELTA_setindexcpu(worker);
    return d.iswriteowner();
  };
  t_dataracedetector d;
  VELTA_setindexcpu(2);
  d.writeaccess();  // outside a region: nothing recorded
  for (int w : {0, 1, 2}) EXPECT_EQ(as(w, d), 1) << w;

  t_dataracedetector::addOpenMPregion();
  EXPECT_EQ(as(2, d), 0);
  VELTA_setindexcpu(2);
  d.writeaccess();
  EXPECT_EQ(as(2, d), 1);
  EXPECT_EQ(as(1, d), 0);
  EXPECT_EQ(as(0, d), 0);
  t_dataracedetector copy(d);
  EXPECT_EQ(as(2, copy), 1);
  d.clearaccess();
  EXPECT_EQ(as(2, d), 0);
  EXPECT_EQ(as(0, d), 0);
  t_dataracedetector::removeOpenMPregion();
  EXPECT_EQ(as(1, d), 1);
  VELTA_setindexcpu(saved);
}
