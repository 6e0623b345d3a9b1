#include "sdk/base/login_info.h"

#include <gtest/gtest.h>

namespace ns_RirIRE {
namespace {

TEST(LoginInfo, FreshRecordHasDefaults) {
  CLoginInfo info;
  EXPECT_EQ(info.m_dwPort, 82);
  EXPECT_EQ(info.m_dwRtspPort, 554);
  EXPECT_EQ(info.m_dwDeviceType, 0);
  EXPECT_EQ(info.m_dwConnectMode, 0);
  for (const std::string *s :
       {&info.m_strServerIP, &info.m_strUserName, &info.m_strPassword, &info.m_strNatIP,
        &info.m_strRealm, &info.m_strLocalIP, &info.m_strAuthorization, &info.m_strRSAPublicKeyE,
        &info.m_strRSAPublicKeyN}) {
    EXPECT_TRUE(s->empty());
  }
}

TEST(LoginInfo, CopiesAreDeepAndComplete) {
  CLoginInfo a;
  a.m_strServerIP = "10.0.0.2";
  a.m_strPassword = "secret";
  a.m_strRSAPublicKeyN = "C0FFEE";
  a.m_enAuthMode = 2;
  a.m_dwDeviceType = 101;
  a.m_enLoginProto = 1;
  a.m_dwPort = 8080;
  a.m_dwRtspPort = 10554;
  a.m_dwConnectMode = 3;

  CLoginInfo b(a);
  CLoginInfo c;
  c = a;
  for (const CLoginInfo *copy : {&b, &c}) {
    EXPECT_EQ(copy->m_strServerIP, "10.0.0.2");
    EXPECT_EQ(copy->m_strRSAPublicKeyN, "C0FFEE");
    EXPECT_EQ(copy->m_enAuthMode, 2);
    EXPECT_EQ(copy->m_dwDeviceType, 101);
    EXPECT_EQ(copy->m_enLoginProto, 1);
    EXPECT_EQ(copy->m_dwPort, 8080);
    EXPECT_EQ(copy->m_dwRtspPort, 10554);
    EXPECT_EQ(copy->m_dwConnectMode, 3);
  }
  b.m_strPassword = "changed";
  EXPECT_EQ(a.m_strPassword, "secret");
}

TEST(NetworkParam, TimeOuts) {
  EXPECT_EQ(GetNetworkParam().getRevTimeOut(), 5);
  EXPECT_EQ(GetNetworkParam().getFileRepTimeOut(), 60);
  EXPECT_EQ(&GetNetworkParam(), &GetNetworkParam());
}

}  // namespace
}  // namespace ns_RirIRE
