#include "sdk/base/dynamic_password.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ns_RirIRE {
namespace {

// The reference: /usr/bin/md5sum over exactly the given bytes.
std::string Md5sum(const std::string &input) {
  char path[] = "/tmp/talvex_dynpw_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  if (fd < 0) return "";
  EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fd);
  std::string cmd = std::string("/usr/bin/md5sum < ") + path;
  FILE *p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  std::string out;
  if (p != nullptr) {
    char buf[128];
    while (fgets(buf, sizeof(buf), p) != nullptr) out += buf;
    pclose(p);
  }
  unlink(path);
  return out.substr(0, out.find(' '));  // "<32 hex digits>  -"
}

std::string Calc(const std::string &tag, const std::string &key, const std::string &time,
                 const std::string &sn) {
  std::string out = "unset";
  EXPECT_EQ(CalcDynamicPasswd(tag, key, time, sn, out), 0);
  return out;
}

TEST(DynamicPassword, EqualsMd5sumOfTheInputText) {
  std::string pw = Calc("A", "k3yZ", "1718000015", "ZQ123456789");
  EXPECT_EQ(pw.size(), 32u);
  EXPECT_EQ(pw.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(pw, Md5sum("1718000010:k3yZ:ZQ123456789"));
}

TEST(DynamicPassword, SameThirtySecondStepGivesSamePassword) {
  std::string at60 = Calc("A", "key", "60", "SN1");
  std::string at89 = Calc("A", "key", "89", "SN1");
  std::string at90 = Calc("A", "key", "90", "SN1");
  EXPECT_EQ(at60, at89);
  EXPECT_NE(at60, at90);
  EXPECT_EQ(at60, Md5sum("60:key:SN1"));
  EXPECT_EQ(at90, Md5sum("90:key:SN1"));
}

TEST(DynamicPassword, TimeReadLikeStrtoul) {
  EXPECT_EQ(Calc("A", "key", "ZeroTime", "SN1"), Md5sum("0:key:SN1"));
  EXPECT_EQ(Calc("A", "key", "95abc", "SN1"), Md5sum("90:key:SN1"));
  EXPECT_EQ(Calc("A", "key", "  125", "SN1"), Md5sum("120:key:SN1"));
}

TEST(DynamicPassword, OtherTagsGiveEmptyOutput) {
  EXPECT_EQ(Calc("a", "key", "60", "SN1"), "");
  EXPECT_EQ(Calc("AB", "key", "60", "SN1"), "");
  EXPECT_EQ(Calc("A ", "key", "60", "SN1"), "");
  EXPECT_EQ(Calc("", "key", "60", "SN1"), "");
}

TEST(DynamicPassword, EmptyInputIsRefusedAndKeyNotLogged) {
  std::string out = "previous";
  testing::internal::CaptureStdout();
  EXPECT_EQ(CalcDynamicPasswd("A", "s3cretKey", "60", "", out), -1);
  EXPECT_EQ(CalcDynamicPasswd("A", "", "60", "SN1", out), -1);
  EXPECT_EQ(CalcDynamicPasswd("A", "s3cretKey", "", "SN1", out), -1);
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "previous");
  EXPECT_NE(log.find("(CalcDynamicPasswd) Calculate dynamic password. Invalid param"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[id:355]"), std::string::npos);
  EXPECT_NE(log.find("SN1"), std::string::npos);
  EXPECT_EQ(log.find("s3cretKey"), std::string::npos);
}

TEST(DynamicPassword, LongTextCutTo259BeforeDigest) {
  std::string key(300, 'k');
  std::string full = "30:" + key + ":SN1";
  ASSERT_GT(full.size(), 259u);
  EXPECT_EQ(Calc("A", key, "45", "SN1"), Md5sum(full.substr(0, 259)));
  // "30:" + 253 characters + ":SN" is exactly 259 characters: digested whole.
  std::string key256(253, 'q');
  EXPECT_EQ(Calc("A", key256, "30", "SN"), Md5sum("30:" + key256 + ":SN"));
}

TEST(DynamicPassword, CloudTimeTexts) {
  std::string out;
  EXPECT_EQ(CalcDynamicPasswd("A", "key", "1718000029", "SN1", out), 0);
  EXPECT_EQ(out, Md5sum("1718000010:key:SN1"));
  // The singleton's time before any server time was stored.
  EXPECT_EQ(CalcDynamicPasswd("A", "key", "ZeroTime", "SN1", out), 0);
  EXPECT_EQ(out, Md5sum("0:key:SN1"));
  out = "kept";
  testing::internal::CaptureStdout();
  EXPECT_EQ(CalcDynamicPasswd("A", "key", "", "SN1", out), -1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace ns_RirIRE
