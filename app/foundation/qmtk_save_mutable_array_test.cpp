#include "app/foundation/qmtk_save_mutable_array.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>

namespace {

struct Item {
  int id = 0;
  bool operator==(const Item &o) const { return id == o.id; }
};
std::ostream &operator<<(std::ostream &s, const Item &i) { return s << i.id; }

using Ptr = std::shared_ptr<Item>;
Ptr item(int id) { return std::make_shared<Item>(Item{id}); }

std::vector<int> ids(const std::vector<Ptr> &l) {
  std::vector<int> out;
  for (const auto &p : l) out.push_back(p->id);
  return out;
}

struct Logged {
  std::vector<std::string> lines;
  Logged() {
    setQMTKSaveMutableArrayLogSink([this](const std::string &l) { lines.push_back(l); });
  }
  ~Logged() { setQMTKSaveMutableArrayLogSink(nullptr); }
};

struct Case {
  const char *what;
  std::vector<int> start;
  std::function<void(QMTKSaveMutableArray<Item> &)> act;
  std::vector<int> after;
  std::vector<std::string> log;
};

TEST(QMTKSaveMutableArray, EdgeCases) {
  const Case cases[] = {
      {"addDiff appends a repeated argument once",
       {2},
       [](auto &a) {
         a.addDiffObjectsFromArray({item(1), item(2), item(1)});
       },
       {2, 1},
       {}},
      {"exchange with one index out of range changes nothing",
       {1, 2, 3},
       [](auto &a) { a.exchangeObjectAtIndex(0, 3); },
       {1, 2, 3},
       {"array index=0\xE3\x80\x81"
        "3,over err!"}},
      {"exchange in range swaps",
       {1, 2, 3},
       [](auto &a) { a.exchangeObjectAtIndex(0, 2); },
       {3, 2, 1},
       {}},
      {"objectAtIndex at the count answers none and logs",
       {1, 2},
       [](auto &a) { EXPECT_EQ(a.objectAtIndex(2), nullptr); },
       {1, 2},
       {"array index=2, over err!"}},
      {"insert at the count appends", {1}, [](auto &a) { a.insertObject(item(2), 1); }, {1, 2}, {}},
      {"insert past the count changes nothing",
       {1},
       [](auto &a) { a.insertObject(item(2), 2); },
       {1},
       {}},
      {"remove and replace past the end change nothing",
       {1},
       [](auto &a) {
         a.removeObjectAtIndex(1);
         a.replaceObjectAtIndex(1, item(5));
       },
       {1},
       {}},
      {"removeObject removes every equal element",
       {1, 2, 1},
       [](auto &a) { a.removeObject(item(1)); },
       {2},
       {}},
      {"removeLastObject on an empty list", {}, [](auto &a) { a.removeLastObject(); }, {}, {}},
      {"an absent object is not added", {}, [](auto &a) { a.addObject(nullptr); }, {}, {}},
      {"removeObjectsInArray",
       {1, 2, 3, 2},
       [](auto &a) {
         a.removeObjectsInArray({item(2), item(3)});
       },
       {1},
       {}},
      {"reset replaces everything",
       {1, 2},
       [](auto &a) { a.resetObjectsFromArray({item(7)}); },
       {7},
       {}},
      {"sort with a comparison",
       {3, 1, 2},
       [](auto &a) {
         a.sortUsingComparator([](const Item &x, const Item &y) { return x.id < y.id; });
       },
       {1, 2, 3},
       {}},
      {"sort by descending key",
       {3, 1, 2},
       [](auto &a) {
         a.sortUsingDescriptors(
             {{[](const Item &x, const Item &y) { return x.id - y.id; }, false}});
       },
       {3, 2, 1},
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Logged logged;
    QMTKSaveMutableArray<Item> a;
    for (int id : c.start) a.addObject(item(id));
    c.act(a);
    EXPECT_EQ(ids(a.snapshot()), c.after);
    EXPECT_EQ(logged.lines, c.log);
  }
}

TEST(QMTKSaveMutableArray, Queries) {
  QMTKSaveMutableArray<Item> a;
  auto one = item(1);
  a.addObject(one);
  EXPECT_EQ(a.indexOfObject(item(1)), -1);  // equal but distinct
  EXPECT_EQ(a.indexOfObject(one), 0);
  EXPECT_TRUE(a.containsObject(one));
  EXPECT_TRUE(a.containsObject(item(1)));

  QMTKSaveMutableArray<Item> empty;
  EXPECT_TRUE(empty.isEqualToArray({}));
  EXPECT_FALSE(a.isEqualToArray({}));

  QMTKSaveMutableArray<Item> five;
  for (int i = 0; i < 5; ++i) five.addObject(item(i));
  EXPECT_EQ(ids(five.objectsInRange(3, 10)), (std::vector<int>{3, 4}));
  EXPECT_TRUE(five.objectsInRange(5, 1).empty());
  EXPECT_TRUE(five.objectsInRange(0, 0).empty());
  std::vector<Ptr> out{item(9)};
  five.objectsInRange(1, 2, out);
  EXPECT_EQ(ids(out), (std::vector<int>{9, 1, 2}));
  EXPECT_EQ(ids(five.subObjectsInArray({item(0), item(4)})), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(five.description(), "{ 0 1 2 3 4}");

  auto snap = five.allObjects();
  five.removeAllObjects();
  EXPECT_EQ(snap->count(), 5);
  EXPECT_EQ(five.count(), 0);
}

TEST(QMTKSaveMutableArray, EightThreadsEndWithAConsistentCount) {
  constexpr int kThreads = 8, kRounds = 300;
  QMTKSaveMutableArray<Item> a;
  std::atomic<int> ready{0};
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t) {
    ts.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kRounds; ++i) {
        auto mine = item(t * kRounds + i);
        a.addObject(mine);
        a.addObject(item(-1 - t));
        auto snap = a.allObjects();
        EXPECT_TRUE(snap->containsObject(mine));
        a.removeObject(mine);
        (void)a.objectsInRange(0, 3);
      }
    });
  }
  for (auto &t : ts) t.join();
  // Each thread leaves kRounds copies of its own marker and nothing else.
  EXPECT_EQ(a.count(), kThreads * kRounds);
  for (int t = 0; t < kThreads; ++t) {
    std::vector<Ptr> only{item(-1 - t)};
    EXPECT_EQ(static_cast<int>(a.count() - static_cast<int64_t>(a.subObjectsInArray(only).size())),
              kRounds);
  }
}

TEST(QMTKLockedSet, LockMadeOnceAndOperationsHold) {
  QMTKLockedSet<int> s;
  std::vector<std::shared_ptr<std::mutex>> locks(8);
  std::vector<std::thread> ts;
  for (int t = 0; t < 8; ++t) {
    ts.emplace_back([&, t] {
      locks[t] = s.lock();
      for (int i = 0; i < 500; ++i) {
        s.zq_addObject(t * 1000 + i);
        if (i % 2) s.zq_removeObject(t * 1000 + i);
      }
    });
  }
  for (auto &t : ts) t.join();
  for (const auto &l : locks) EXPECT_EQ(l, locks[0]);
  {
    auto l = s.lock();
    std::lock_guard<std::mutex> g(*l);
    EXPECT_EQ(s.set().size(), 8u * 250u);
  }
  auto mine = std::make_shared<std::mutex>();
  s.setLock(mine);
  EXPECT_EQ(s.lock(), mine);
  s.zq_removeAllObjects();
  EXPECT_TRUE(s.set().empty());
}

}  // namespace
