/*
 * Checks through a destructor counter that the object dies on exactly the last release, in one
 * thread and after four threads have used it.
 */
#include "sdk/base/ref_object.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ns_RirIRE {
namespace {

class Counted : public CRefObject {
 public:
  explicit Counted(int *destroyed) : m_destroyed(destroyed) {}
  ~Counted() override { ++*m_destroyed; }

 private:
  // Points outside the object, so the count can still be read after the delete.
  int *m_destroyed;
};

TEST(RefObject, LastReleaseDestroys) {
  int destroyed = 0;
  auto *obj = new Counted(&destroyed);
  EXPECT_EQ(obj->GetRefCount(), 1);
  EXPECT_EQ(obj->AddRef(), 2);
  EXPECT_EQ(obj->ReleaseRef(), 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(obj->ReleaseRef(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(RefObject, ConcurrentAddAndReleaseBalance) {
  int destroyed = 0;
  auto *obj = new Counted(&destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([obj] {
      for (int i = 0; i < 2000; ++i) {
        obj->AddRef();
        obj->ReleaseRef();
      }
    });
  }
  // The creator's reference is held throughout, so none of the 8000 releases in the threads can
  // reach 0.
  for (auto &t : threads) t.join();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(obj->GetRefCount(), 1);
  obj->ReleaseRef();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace ns_RirIRE
