// The share password request: the digest sent, one request at a time, and
// the frames for an unknown orientation.

#include "app/share/zq_share_password_model.h"

#include <gtest/gtest.h>

namespace {

TEST(SharePasswordModel, DigestIsLowerHexMd5OfTheTextAsTyped) {
  const struct {
    const char *password, *digest;
  } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
               {"abc", "900150983cd24fb0d6963f7d28e17f72"},
               {" abc", "12cfaf7fd98f33be8038b3d56c18f061"}};
  for (const auto &c : cases) EXPECT_EQ(ZQSharePasswordModel::digest(c.password), c.digest);
}

TEST(SharePasswordModel, OneRequestAtATimeAndAnswersEndIt) {
  std::vector<ZQSharePasswordModel::Reply> failed, accepted;
  std::vector<std::string> digests;
  ZQSharePasswordModel model(
      [&](const std::string &qrid, const std::string &digest, auto f, auto a) {
        EXPECT_EQ(qrid, "Ab3dE5gH");
        digests.push_back(digest);
        failed.push_back(f);
        accepted.push_back(a);
      });
  model.sendQrid = "Ab3dE5gH";
  int ok = 0, refused = 0;
  EXPECT_TRUE(model.share(
      "pw", [&] { ++ok; }, [&](const QMTKHttpResponse &) { ++refused; }));
  EXPECT_TRUE(model.isRequesting());
  EXPECT_FALSE(model.share("pw", nullptr, nullptr));
  failed[0](QMTKHttpResponse{});
  EXPECT_FALSE(model.isRequesting());
  EXPECT_TRUE(model.share(
      "pw2", [&] { ++ok; }, nullptr));
  accepted[1](QMTKHttpResponse{});
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(digests, (std::vector<std::string>{ZQSharePasswordModel::digest("pw"),
                                               ZQSharePasswordModel::digest("pw2")}));
}

TEST(SharePasswordModel, NoFramesForAnUnknownOrientation) {
  EXPECT_FALSE(ZQSharePasswordFrames::forScreen(375, false, false, false));
  const auto f = ZQSharePasswordFrames::forScreen(375, false, true, false);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->row, (ZQSharePasswordRect{10, 84, 375, 44}));
  EXPECT_EQ(f->rowBackground, (ZQSharePasswordRect{0, 0, 365, 44}));
  EXPECT_EQ(f->ok, (ZQSharePasswordRect{42, 138, 290, 44}));
}

}  // namespace
