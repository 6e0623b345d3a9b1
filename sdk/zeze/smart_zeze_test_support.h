// Test helper of the smart family tests: the simulated device with the
// smart routes' state, the last request it saw, log capture, and JPEG
// pictures of exact sizes (a large ffmpeg JPEG cut with head -c).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/zeze_family_fixture_test_support.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace smart_test {

using zeze_test::Seen;

using zeze_test::B64;
using zeze_test::Formatted;

// A noise JPEG of several MiB made once by ffmpeg; picture(n) is its first
// n bytes, cut by head -c.
class Jpegs {
 public:
  static Jpegs &get() {
    static Jpegs j;
    return j;
  }
  std::string picture(size_t n) {
    const std::string out = dir_ + "/cut-" + std::to_string(n) + ".jpg";
    const std::string cmd =
        "/usr/bin/head -c " + std::to_string(n) + " '" + source_ + "' > '" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string bytes = http_test::readFile(out);
    EXPECT_EQ(bytes.size(), n);
    return bytes;
  }
  const std::string &dir() const { return dir_; }
  ~Jpegs() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  Jpegs() {
    dir_ = http_test::makeTempDir();
    source_ = dir_ + "/noise.jpg";
    const std::string cmd =
        "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i "
        "'nullsrc=s=2560x2560,geq=random(1)*255:random(2)*255:random(3)*255' "
        "-frames:v 1 -q:v 1 '" +
        source_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string head = http_test::readFile(source_);
    EXPECT_GT(head.size(), 4u * 1024 * 1024);
    EXPECT_EQ(head.compare(0, 2, "\xff\xd8"), 0);
  }
  std::string dir_, source_;
};

class SmartZezeTest : public zeze_test::FamilyFixture {
 protected:
  void TearDown() override {
    std::error_code ignored;
    for (const std::string &dir : dirs_) std::filesystem::remove_all(dir, ignored);
  }
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    smart_.init(&cache_);
    smart_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"smart_faces":{)" + members + "}}}");
  }
  size_t requests() { return sim_.requests().size(); }
  // A directory the device writes the decoded pictures into.
  std::string pictureDir() {
    const std::string dir = http_test::makeTempDir();
    dirs_.push_back(dir);
    state(R"("picture_dir":")" + dir + "\"");
    return dir;
  }
  std::vector<std::string> dirs_;

  CSmartZEZE smart_;
};

}  // namespace smart_test
}  // namespace ns_RirIRE
