// The find-handle families of logs, alarms, permissions, CDN channels,
// alarm pictures and organisation nodes on a handle from a real login: each
// runs find, next to its end code and close; a handle of another family, a
// second close, a call after logout; a search that matches nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

// Big enough for the record of any of the families.
struct AnyRecord {
  alignas(8) unsigned char bytes[2048];
};

struct Family {
  const char *name;
  std::function<void *(void *user)> find;
  std::function<BOOL(void *handle, void *record)> next;
  BOOL (*close)(void *);
  int32_t endCode;
  int32_t unknownCode;
};

tagTALVEXLogFindCond g_logCond{90, 1000, 0, 2000000000, 100, 0};
tagTALVEXQueryCondition g_logV30Cond{100, 0, 0, nullptr, 0};
tagTALVEXPageResult g_logV30Result{};
tagTALVEXAlarmFindCond g_alarmCond{1, 0, 2000000000};
tagTALVEXAlarmSnapShotCond g_picCond{2, 1700000000, 6};
tagstTALVEXOrgFindCond g_orgCond{0, 0, 0};

const std::vector<Family> &Families() {
  static const std::vector<Family> families = {
      {"log", [](void *u) { return TALVEX_FindLogInfoList(u, &g_logCond); },
       [](void *h, void *r) {
         return TALVEX_FindNextLogInfo(h, static_cast<tagTALVEXOptLogInfo *>(r));
       },
       TALVEX_FindCloseLogInfo, 11, 10803},
      {"log V30",
       [](void *u) { return TALVEX_FindLogInfoList_V30(u, &g_logV30Cond, &g_logV30Result); },
       [](void *h, void *r) {
         return TALVEX_FindNextLogInfo_V30(h, static_cast<tagTALVEXLogInfoV30 *>(r));
       },
       TALVEX_FindCloseLogInfoList_V30, 11, 10803},
      {"alarm", [](void *u) { return TALVEX_FindAlarmInfoList(u, &g_alarmCond); },
       [](void *h, void *r) {
         return TALVEX_FindNextAlarmInfo(h, static_cast<tagTALVEXFindAlarmInfo *>(r));
       },
       TALVEX_FindCloseAlarmInfo, 11, 10803},
      {"permission", [](void *u) { return TALVEX_FindChnPermission(u, "guard one"); },
       [](void *h, void *r) {
         return TALVEX_FindNextChnPermission(h, static_cast<tagTALVEXChnPermissionInfo *>(r));
       },
       TALVEX_FindCloseChnPermission, 11, 10803},
      {"CDN", [](void *u) { return TALVEX_FindCDNChlList(u); },
       [](void *h, void *r) {
         return TALVEX_FindNextCDNChlInfo(h, static_cast<tagstTALVEXCDNChnInfo *>(r));
       },
       TALVEX_FindCloseCDNChlInfo, 11, 10803},
      {"alarm picture", [](void *u) { return TALVEX_FindAlarmSnapShotURL(u, &g_picCond); },
       [](void *h, void *r) {
         return TALVEX_FindNextAlarmSnapShotURL(h, static_cast<tagTALVEXAlarmSnapShotPicInfo *>(r));
       },
       TALVEX_FindCloseAlarmSnapShotURL, 11, 10803},
      {"organisation", [](void *u) { return TALVEX_FindOrgInfoList(u, &g_orgCond); },
       [](void *h, void *r) {
         return TALVEX_FindNextOrgInfo(h, static_cast<tagstTALVEXOrgDetailInfo *>(r));
       },
       TALVEX_FindCloseOrgInfo, 205, 205},
  };
  return families;
}

const char kPictures[] =
    R"({"routes": {"GET /ZEZE/V1.0/Channels/2/Alarm/SnapshotURL?Type=LineDetectorCrossed&Time=1700000000": )"
    R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )"
    R"({"Num": 2, "PicInfos": [{"URL": "http://127.0.0.1/a.jpg", "Name": "a", "Size": 5},)"
    R"( {"URL": "http://127.0.0.1/b.jpg", "Name": "b", "Size": 6}]}}}}}})";

class FindListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(kPictures);
    ASSERT_TRUE(TALVEX_Init());
    user_ = login(101);
    ASSERT_NE(user_, nullptr) << TALVEX_GetLastError();
  }
  void TearDown() override {
    if (user_ != nullptr) TALVEX_Logout(user_);
    TALVEX_Cleanup();
  }
  void *login(int32_t deviceType) {
    tagTALVEXDevLoginInfoV30 login{};
    std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "127.0.0.1");
    login.dwPort = sim_.port;
    std::snprintf(login.szUserName, sizeof login.szUserName, "admin");
    std::snprintf(login.szPassword, sizeof login.szPassword, "admin123");
    login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
    login.dwDeviceType = deviceType;
    tagTALVEXLoginLockInfo lock{};
    return TALVEX_Login_V30(&login, &lock);
  }

  zeze_test::SimDevice sim_;
  void *user_ = nullptr;
};

TEST_F(FindListsTest, EachFamilyRunsToItsEndAndCloses) {
  for (const Family &f : Families()) {
    SCOPED_TRACE(f.name);
    SetTalvexLastError(4242);
    void *h = f.find(user_);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    EXPECT_EQ(TALVEX_GetLastError(), 4242);
    int taken = 0;
    AnyRecord record{};
    while (f.next(h, &record)) ++taken;
    EXPECT_GT(taken, 0);
    EXPECT_EQ(TALVEX_GetLastError(), f.endCode);
    EXPECT_EQ(f.next(h, &record), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), f.endCode);
    SetTalvexLastError(4242);
    testing::internal::CaptureStdout();
    EXPECT_EQ(f.close(h), TRUE);
    const std::string closed = testing::internal::GetCapturedStdout();
    EXPECT_NE(closed.find(f.close == TALVEX_FindCloseLogInfoList_V30
                              ? "TALVEX_FindCloseLogInfoList_V30 succeed, find handle : "
                              : "Succeed, find handle : "),
              std::string::npos)
        << closed;
    EXPECT_EQ(TALVEX_GetLastError(), 4242);
    EXPECT_EQ(f.close(h), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), 101200);
    EXPECT_EQ(f.next(h, &record), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), 101200);
  }
}

// A find-next takes only its own family's handles; any close frees any.
TEST_F(FindListsTest, AnotherFamilysHandleIsUnknown) {
  const auto &families = Families();
  for (size_t i = 0; i < families.size(); ++i) {
    const Family &f = families[i];
    const Family &other = families[(i + 1) % families.size()];
    SCOPED_TRACE(f.name);
    void *foreign = other.find(user_);
    ASSERT_NE(foreign, nullptr);
    AnyRecord record{};
    std::memset(record.bytes, 0x5A, sizeof record.bytes);
    EXPECT_EQ(f.next(foreign, &record), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), f.unknownCode);
    EXPECT_EQ(record.bytes[0], 0x5A);
    EXPECT_EQ(f.close(foreign), TRUE);  // another family's close
  }
  void *h = families[0].find(user_);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TALVEX_FindClose(h), TRUE);
}

// After logout the handles answer 101200, and the registry no longer knows
// them: a later handle at the same address belongs to its own device.
TEST_F(FindListsTest, LogoutEndsEveryHandle) {
  std::vector<void *> handles;
  for (const Family &f : Families()) handles.push_back(f.find(user_));
  ASSERT_TRUE(TALVEX_Logout(user_));
  void *const gone = user_;
  user_ = nullptr;
  CSingleObject *sdk = GetSingleObject();
  {
    CReadLockGuard guard(sdk->m_findHandleLock);
    for (void *h : handles) EXPECT_EQ(sdk->m_mapFindHandle.count(h), 0u);
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(Families()[i].name);
    AnyRecord record{};
    EXPECT_EQ(sdk->getDeviceByFindHandle(handles[i]), nullptr);
    EXPECT_EQ(Families()[i].next(handles[i], &record), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), 101200);
    EXPECT_EQ(Families()[i].close(handles[i]), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), 101200);
  }
  EXPECT_EQ(TALVEX_FindCDNChlList(gone), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
}

TEST_F(FindListsTest, ArgumentsBeforeTheDevice) {
  tagTALVEXOptLogInfo log{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(TALVEX_FindNextLogInfo(nullptr, nullptr), FALSE);
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_NE(line.find("Invalid param, lpFindHandle"), std::string::npos);
  EXPECT_EQ(line.find("pstLogInfo"), std::string::npos);
  void *h = TALVEX_FindLogInfoList(user_, &g_logCond);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TALVEX_FindNextLogInfo(h, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_TRUE(TALVEX_FindNextLogInfo(h, &log));
  EXPECT_TRUE(TALVEX_FindCloseLogInfo(h));
  const struct {
    void *handle;
    int32_t error;
  } finds[] = {
      {TALVEX_FindLogInfoList(nullptr, nullptr), 102},
      {TALVEX_FindLogInfoList(user_, nullptr), 102},
      {TALVEX_FindLogInfoList_V30(user_, &g_logV30Cond, nullptr), 102},
      {TALVEX_FindAlarmInfoList(user_, nullptr), 102},
      {TALVEX_FindChnPermission(user_, nullptr), 102},
      {TALVEX_FindAlarmSnapShotURL(user_, nullptr), 102},
      {TALVEX_FindOrgInfoList(user_, nullptr), 102},
  };
  for (const auto &f : finds) EXPECT_EQ(f.handle, nullptr);
  EXPECT_EQ(TALVEX_FindCloseOrgInfo(nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
}

// A search that matches nothing makes no handle: null with the family's code.
TEST_F(FindListsTest, NoMatchIsNoHandle) {
  tagTALVEXAlarmFindCond quietChannel{9, 0, 2000000000};
  tagTALVEXAlarmSnapShotCond otherTime{2, 1700000001, 6};
  tagstTALVEXOrgFindCond noRoot{77, 0, 1};  // by a type no node has
  const struct {
    const char *name;
    std::function<void *()> find;
    int32_t code;
  } cases[] = {
      {"permission", [&] { return TALVEX_FindChnPermission(user_, "nobody"); }, 11},
      {"alarm", [&] { return TALVEX_FindAlarmInfoList(user_, &quietChannel); }, 11},
      {"alarm picture", [&] { return TALVEX_FindAlarmSnapShotURL(user_, &otherTime); }, 205},
      {"organisation", [&] { return TALVEX_FindOrgInfoList(user_, &noRoot); }, 205},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetTalvexLastError(0);
    EXPECT_EQ(c.find(), nullptr);
    EXPECT_EQ(TALVEX_GetLastError(), c.code);
  }
  // A device whose log and CDN lists are empty.
  sim_.config(
      R"({"family_state": {"system_devices": {"logs": []}, "network": {"cdn_channels": []}}})");
  const struct {
    const char *name;
    std::function<void *()> find;
  } empty[] = {
      {"log", [&] { return TALVEX_FindLogInfoList(user_, &g_logCond); }},
      {"log V30",
       [&] { return TALVEX_FindLogInfoList_V30(user_, &g_logV30Cond, &g_logV30Result); }},
      {"CDN", [&] { return TALVEX_FindCDNChlList(user_); }},
  };
  for (const auto &c : empty) {
    SCOPED_TRACE(c.name);
    SetTalvexLastError(0);
    EXPECT_EQ(c.find(), nullptr);
    EXPECT_EQ(TALVEX_GetLastError(), 11);
  }
}

// Texts a list holds without their terminator still reach the caller
// terminated; reserved bytes keep what the caller put there.
TEST_F(FindListsTest, CopiedTextsEndInNul) {
  auto *list = new CLogQryList();
  tagTALVEXOptLogInfo entry{};
  entry.dwID = 7;
  std::memset(entry.szIP, '9', sizeof entry.szIP);
  std::memset(entry.szLoginName, 'u', sizeof entry.szLoginName);
  list->m_lstLogInfo.push_back(entry);
  talvex_frame_detail::RegisterFindHandle(static_cast<CZevAdoice *>(user_), list);

  tagTALVEXOptLogInfo out;
  std::memset(&out, 0x5A, sizeof out);
  ASSERT_EQ(TALVEX_FindNextLogInfo(list, &out), TRUE);
  EXPECT_EQ(out.dwID, 7);
  EXPECT_EQ(std::string(out.szIP), std::string(63, '9'));
  EXPECT_EQ(std::string(out.szLoginName), std::string(255, 'u'));
  EXPECT_EQ(out.szDetailInfo[0], '\0');
  EXPECT_EQ(out.byRes[0], 0x5A);
  EXPECT_EQ(out.byRes[255], 0x5A);
  EXPECT_TRUE(TALVEX_FindCloseLogInfo(list));
}

}  // namespace
