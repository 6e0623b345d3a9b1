/*
 * Checks that adds from several threads are all kept, that a read sees the writes queued before
 * it, and that out-of-range indexes leave the array as it was.
 */
#include "app/foundation/jx_mutable_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(JXMutableArray, AddsFromTwoThreadsAtOnceKeepBoth) {
  JXMutableArray<int> a;
  std::thread one([&] { a.addObject(1); });
  std::thread two([&] { a.addObject(2); });
  one.join();
  two.join();
  auto all = a.allObjects();
  // Either thread may queue its add first, so the result is sorted before it is compared.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2}));
}

TEST(JXMutableArray, CountRightAfterAnAddIncludesIt) {
  JXMutableArray<int> a;
  for (size_t i = 0; i < 50; ++i) {
    a.addObject(static_cast<int>(i));
    // The add may not have run when it returns, but count() is queued behind it and waits, so it
    // answers i + 1.
    ASSERT_EQ(a.count(), i + 1);
  }
}

TEST(JXMutableArray, OperationsByTable) {
  JXMutableArray<std::string> a;
  EXPECT_FALSE(a.lastObject());
  EXPECT_FALSE(a.objectAtIndex(0));
  a.removeLastObject();      // empty: nothing to remove
  a.removeObjectAtIndex(3);  // out of range: nothing changes
  a.addObject("b");
  a.insertObject("a", 0);
  // Index 2 equals the size of {a, b}, which is still allowed and appends, giving {a, b, d}. The
  // replace at 2 below then turns d into c.
  a.insertObject("d", 2);
  a.insertObject("x", 9);  // past the end: refused
  a.replaceObjectAtIndex(2, "c");
  a.replaceObjectAtIndex(7, "y");
  EXPECT_EQ(a.allObjects(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(a.lastObject(), "c");
  EXPECT_EQ(a.objectAtIndex(1), "b");
  a.removeObjectAtIndex(0);
  // Removing index 0 left {b, c}, and dropping the last leaves only b.
  a.removeLastObject();
  EXPECT_EQ(a.allObjects(), std::vector<std::string>{"b"});
  EXPECT_EQ(a.count(), 1u);
  EXPECT_STREQ(JXMutableArray<int>::kQueueLabel, "COM.JX.MUTABLEARRAY");
}

}  // namespace
