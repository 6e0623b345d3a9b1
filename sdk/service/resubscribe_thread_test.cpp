// The subscribed-device registry: each device at most once, pointers only.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/service/keep_alive_thread.h"

using namespace ns_RirIRE;

namespace {

std::string Captured(const std::function<int()> &fn, int *result) {
  testing::internal::CaptureStdout();
  *result = fn();
  return testing::internal::GetCapturedStdout();
}

// Never dereferenced: the registry only compares the pointers.
CZevAdoice *Fake(int n) {
  return reinterpret_cast<CZevAdoice *>(static_cast<uintptr_t>(0x1000 * n));
}

}  // namespace

TEST(ReSubScribeRegistry, AddFindDelete) {
  CReSubScribeThread *thread = CReSubScribeThread::GetInstance();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(CReSubScribeThread::GetInstance(), thread);
  CZevAdoice *a = Fake(1);
  int rc = 0;
  std::string log = Captured([&] { return thread->findDevice(a); }, &rc);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(log, "");  // absent: silent
  EXPECT_EQ(thread->addDevice(a), 0);
  log = Captured([&] { return thread->addDevice(a); }, &rc);
  EXPECT_EQ(rc, -1);
  EXPECT_NE(log.find("The SubScribe device is exit, userID : "), std::string::npos);
  EXPECT_EQ(thread->deviceCount(), 1);
  log = Captured([&] { return thread->findDevice(a); }, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(log.find("The SubScribe device is exit"), std::string::npos);
  log = Captured([&] { return thread->deleteDevice(Fake(2)); }, &rc);
  EXPECT_EQ(rc, -1);
  EXPECT_NE(log.find("The SubScribe device is not exit, userID : "), std::string::npos);
  EXPECT_EQ(thread->deleteDevice(a), 0);
  EXPECT_EQ(thread->findDevice(a), -1);
  EXPECT_TRUE(CReSubScribeThread::ReleaseInstance());
}

// Devices still registered at release are left alone (never called).
TEST(ReSubScribeRegistry, ReleaseWithDevicesRegistered) {
  CReSubScribeThread *thread = CReSubScribeThread::GetInstance();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(thread->addDevice(Fake(3)), 0);
  EXPECT_EQ(thread->addDevice(Fake(4)), 0);
  EXPECT_TRUE(CReSubScribeThread::ReleaseInstance());
  EXPECT_TRUE(CReSubScribeThread::ReleaseInstance());  // none left: true
  CReSubScribeThread *fresh = CReSubScribeThread::GetInstance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->deviceCount(), 0);
  EXPECT_TRUE(CReSubScribeThread::ReleaseInstance());
}
