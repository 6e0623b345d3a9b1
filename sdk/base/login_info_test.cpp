/*
 * Checks the defaults and copying of the login record, then the shared network parameters. The
 * copy test fills a record, copies it both ways and changes the copies to show the source stays
 * untouched.
 */
#include "sdk/base/login_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ns_RirIRE {
namespace {

// Position in this list matters: the copy test writes "value" plus the index, so the password at 2
// gets "value2" and the token id at 3 "value3". A string member left out here is not covered by
// the tests.
std::vector<std::string *> Strings(CLoginInfo &info) {
  return {&info.m_strServerIP,      &info.m_strUserName,      &info.m_strPassword,
          &info.m_strTokenID,       &info.m_strRealm,         &info.m_strLocalIP,
          &info.m_strAuthorization, &info.m_strRSAPublicKeyE, &info.m_strRSAPublicKeyN};
}

TEST(LoginInfo, FreshRecordHasDefaults) {
  CLoginInfo info;
  EXPECT_EQ(info.m_dwPort, 82u);
  EXPECT_EQ(info.m_dwRtspPort, 554u);
  EXPECT_EQ(info.m_dwDeviceType, 0u);
  EXPECT_EQ(info.m_dwConnectMode, 0u);
  for (const std::string *s : Strings(info)) EXPECT_TRUE(s->empty());
}

TEST(LoginInfo, CopiesAreDeepAndComplete) {
  CLoginInfo a;
  std::vector<std::string *> fields = Strings(a);
  for (size_t i = 0; i < fields.size(); ++i) *fields[i] = "value" + std::to_string(i);
  // Each number set here differs from its default, so a member missed by a copy would show.
  a.m_enAuthMode = 2;
  a.m_dwDeviceType = 101;
  a.m_enLoginProto = 1;
  a.m_dwPort = 8080;
  a.m_dwRtspPort = 10554;
  a.m_dwIPType = 1;
  a.m_dwConnectMode = 3;

  CLoginInfo b(a);
  // Built empty first, so the next line runs the assignment operator and not the copy constructor.
  CLoginInfo c;
  c = a;
  for (CLoginInfo *copy : {&b, &c}) {
    std::vector<std::string *> copied = Strings(*copy);
    for (size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(*copied[i], *fields[i]) << i;
    EXPECT_EQ(copy->m_enAuthMode, 2);
    EXPECT_EQ(copy->m_dwDeviceType, 101u);
    EXPECT_EQ(copy->m_enLoginProto, 1);
    EXPECT_EQ(copy->m_dwPort, 8080u);
    EXPECT_EQ(copy->m_dwRtspPort, 10554u);
    EXPECT_EQ(copy->m_dwIPType, 1u);
    EXPECT_EQ(copy->m_dwConnectMode, 3u);
  }
  b.m_strPassword = "changed";
  c.m_strTokenID = "changed";
  EXPECT_EQ(a.m_strPassword, "value2");
  EXPECT_EQ(a.m_strTokenID, "value3");
}

TEST(NetworkParam, TimeOuts) {
  EXPECT_EQ(GetNetworkParam().getRevTimeOut(), 5);
  EXPECT_EQ(GetNetworkParam().getFileRepTimeOut(), 60);
  EXPECT_EQ(&GetNetworkParam(), &GetNetworkParam());
}

// The object is process-wide: the first check needs the default still in place, and the final 0
// restores it for later tests.
TEST(NetworkParam, CallDeadlineSetterAndDefault) {
  CNetworkParam &param = NetworkParamForUpdate();
  EXPECT_EQ(GetNetworkParam().getCallDeadlineMs(), CNetworkParam::kDefaultCallDeadlineMs);
  EXPECT_EQ(CNetworkParam::kDefaultCallDeadlineMs, 15000u);
  param.setCallDeadlineMs(3000);
  EXPECT_EQ(GetNetworkParam().getCallDeadlineMs(), 3000u);
  param.setCallDeadlineMs(0);
  EXPECT_EQ(GetNetworkParam().getCallDeadlineMs(), 15000u);
}

}  // namespace
}  // namespace ns_RirIRE
