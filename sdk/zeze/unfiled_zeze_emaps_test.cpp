// E-maps through the ZEZE device's slots against the simulated platform: the
// base setting, pictures and markers field for field, an image uploaded and
// downloaded back byte for byte, and downloads that never leave the
// logged-in device (no other host, no redirect, no file beyond the cap).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/zeze/unfiled_zeze_res_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class PlatformEMaps : public zeze_test::PlatformResTest {
 protected:
  void SetUp() override {
    PlatformResTest::SetUp();
    dir_ = http_test::makeTempDir();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

tagstTALVEXEMapPicInfo picture(const char *name) {
  tagstTALVEXEMapPicInfo p{};
  p.udwID = 0;
  std::snprintf(p.szName, sizeof p.szName, "%s", name);
  p.udwType = 2;
  p.udwSubType = 7;
  p.bIsBuiltin = true;
  std::strcpy(p.szURL, "/local/floor.png");
  return p;
}

tagstTALVEXEMapMarkerInfo marker(uint32_t type) {
  tagstTALVEXEMapMarkerInfo m{};
  m.udwID = 9;
  m.udwPID = 3;
  m.udwType = type;
  m.udwLinkID = 44;
  m.udwColor = 0xFF0000;
  m.udwPicID = 101;
  m.dPosX = 0.25;
  m.dPosY = 0.75;
  std::strcpy(m.szName, "door");
  return m;
}

TEST_F(PlatformEMaps, RequestsBodiesAndCodes) {
  tagstTALVEXEMapBasicInfo basic{1, 48.5, 9.25, 12, {}};
  tagstTALVEXEMapPicInfo pic = picture("floor 1");
  tagstTALVEXBatchResultInfo entries[2] = {{5, -1, {}}, {6, -1, {}}};
  tagstTALVEXBatchDeleteList batch{2, entries};
  tagstTALVEXBatchDeleteList none{0, nullptr};
  std::list<tagstTALVEXEMapPicInfo> pics;
  tagstTALVEXEMapMarkerInfo mark = marker(2);
  uint32_t id = 0;
  std::list<tagstTALVEXEMapMarkerInfo> marks;
  const std::string file = dir_ + "/up.png";
  http_test::writeFile(file, "png");
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *request;
  };
  const Op ops[] = {
      {"setEMapBasicInfo", [&] { return dev().setEMapBasicInfo(&basic); },
       R"(POST /ZEZE/V1.0/Emaps/BasicInfo {"Type":1,"GisMapInfo":{"Latitude":48.5,)"
       R"("Longitude":9.25,"InitZoomLevel":12}})"},
      {"getEMapBasicInfo", [&] { return dev().getEMapBasicInfo(&basic); },
       "GET /ZEZE/V1.0/Emaps/BasicInfo "},
      {"addEMapPic", [&] { return dev().addEMapPic(&pic); },
       R"(POST /ZEZE/V1.0/Emaps/Pictures {"ID":0,"Name":"floor 1","Type":2,"SubType":7,)"
       R"("IsBuiltin":1,"URL":"/local/floor.png"})"},
      {"deleteEMapPic", [&] { return dev().deleteEMapPic(&batch); },
       R"(DELETE /ZEZE/V1.0/EMaps/Pictures {"Num":2,"IDList":[5,6]})"},
      {"deleteEMapPic none", [&] { return dev().deleteEMapPic(&none); },
       R"(DELETE /ZEZE/V1.0/EMaps/Pictures {"Num":0,"IDList":[]})"},
      {"getEMapPicList", [&] { return dev().getEMapPicList(pics); },
       "GET /ZEZE/V1.0/EMaps/Pictures "},
      {"getEMapPicDetailInfo", [&] { return dev().getEMapPicDetailInfo(-4, &pic); },
       "GET /ZEZE/V1.0/Emaps/Pictures/-4 "},
      {"uploadEMapPic", [&] { return dev().uploadEMapPic(file.c_str(), 8); },
       "POST /ZEZE/V1.0/EMaps/Pictures/8/Upload "},
      {"addEMapMarker", [&] { return dev().addEMapMarker(&mark, &id); },
       R"(POST /ZEZE/V1.0/Emaps/Markers {"ID":9,"PID":3,"Type":2,"LinkID":44,)"
       R"("MarkerStyle":{"Color":16711680,"PicID":101},"PosX":0.25,"PosY":0.75,"Name":"door"})"},
      {"modifyEMapMarker", [&] { return dev().modifyEMapMarker(&mark); },
       R"(PUT /ZEZE/V1.0/Emaps/Markers {"ID":9,"PID":3,"Type":2,"LinkID":44,)"
       R"("MarkerStyle":{"Color":16711680,"PicID":101},"PosX":0.25,"PosY":0.75,"Name":"door"})"},
      {"deleteEMapMarker", [&] { return dev().deleteEMapMarker(&batch); },
       R"(DELETE /ZEZE/V1.0/Emaps/Markers {"Num":2,"IDList":[5,6]})"},
      {"getEMapMarkerList all", [&] { return dev().getEMapMarkerList(255, marks); },
       "GET /ZEZE/V1.0/Emaps/Markers "},
      {"getEMapMarkerList type 2", [&] { return dev().getEMapMarkerList(2, marks); },
       "GET /ZEZE/V1.0/Emaps/Markers?Type=2 "},
      {"getEMapMarkerDetailInfo", [&] { return dev().getEMapMarkerDetailInfo(7, &mark); },
       "GET /ZEZE/V1.0/Emaps/Markers/7 "},
  };
  knobs(R"("status":60005)");
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 60005);
    const std::string seen = lastRequest();
    // The upload's body is a form, not JSON: its line is compared up to it.
    EXPECT_EQ(seen.substr(0, std::strlen(op.request)), op.request);
  }
}

TEST_F(PlatformEMaps, BasicInfoAndPicturesRoundTrip) {
  tagstTALVEXEMapBasicInfo basic{3, -33.875, 151.25, 17, {}};
  ASSERT_EQ(dev().setEMapBasicInfo(&basic), 0);
  tagstTALVEXEMapBasicInfo back{};
  ASSERT_EQ(dev().getEMapBasicInfo(&back), 0);
  EXPECT_EQ(back.udwType, 3u);
  EXPECT_DOUBLE_EQ(back.dLatitude, -33.875);
  EXPECT_DOUBLE_EQ(back.dLongitude, 151.25);
  EXPECT_EQ(back.udwInitZoomLevel, 17u);
  tagstTALVEXEMapPicInfo first = picture(std::string(200, 'p').c_str());
  ASSERT_EQ(dev().addEMapPic(&first), 0);
  EXPECT_EQ(first.udwID, 100u);
  EXPECT_STREQ(first.szURL, "/EMapFiles/100.jpg");
  tagstTALVEXEMapPicInfo detail{};
  ASSERT_EQ(dev().getEMapPicDetailInfo(100, &detail), 0);
  EXPECT_EQ(detail.udwID, 100u);
  EXPECT_EQ(std::string(detail.szName), std::string(127, 'p'));
  EXPECT_EQ(detail.udwType, 2u);
  EXPECT_EQ(detail.udwSubType, 7u);
  EXPECT_TRUE(detail.bIsBuiltin);
  EXPECT_STREQ(detail.szURL, "/EMapFiles/100.jpg");
  // A list item without "URL" gives its record an empty one.
  state(R"("pictures":[{"ID":1,"Name":"a","Type":1,"SubType":2,"IsBuiltin":0,"URL":"/x.jpg"},)"
        R"({"ID":2,"Name":"b","IsBuiltin":1}],"result_limit":2)");
  std::list<tagstTALVEXEMapPicInfo> pics;
  ASSERT_EQ(dev().getEMapPicList(pics), 0);
  ASSERT_EQ(pics.size(), 2u);
  EXPECT_STREQ(pics.front().szURL, "/x.jpg");
  EXPECT_FALSE(pics.front().bIsBuiltin);
  EXPECT_STREQ(pics.back().szURL, "");
  EXPECT_TRUE(pics.back().bIsBuiltin);
  EXPECT_EQ(pics.back().udwType, 0u);
  tagstTALVEXBatchResultInfo entries[3] = {{2, -1, {}}, {77, -1, {}}, {1, -1, {}}};
  tagstTALVEXBatchDeleteList batch{3, entries};
  ASSERT_EQ(dev().deleteEMapPic(&batch), 0);
  EXPECT_EQ(entries[0].dwResultCode, 0);
  EXPECT_EQ(entries[1].dwResultCode, 40004);
  EXPECT_EQ(entries[2].dwResultCode, -1);
  struct Code {
    const char *name, *knobs;
    int list, del;
    const char *listLine, *delLine;
  } codes[] = {{"no arrays", R"("missing":["PictureList","Result"])", 204, 204,
                "(getEMapPicListByUrl) GetEMapPicListByUrl, Pic Data is NULL",
                "(deleteEMapPic) DeleteByUrl, Result Data is NULL, url"},
               {"empty list", R"("missing":[])", 205, 0,
                "(getEMapPicListByUrl) GetEMapPicListByUrl, Get empty pic list", nullptr}};
  state(R"("pictures":[])");
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    pics.clear();
    expectLogged([&] { return dev().getEMapPicList(pics); }, c.list, c.listLine);
    expectLogged([&] { return dev().deleteEMapPic(&batch); }, c.del, c.delLine);
    EXPECT_TRUE(pics.empty());
  }
}

TEST_F(PlatformEMaps, MarkersRoundTrip) {
  tagstTALVEXEMapMarkerInfo door = marker(2);
  tagstTALVEXEMapMarkerInfo cam = marker(5);
  uint32_t ids[2] = {};
  ASSERT_EQ(dev().addEMapMarker(&door, &ids[0]), 0);
  ASSERT_EQ(dev().addEMapMarker(&cam, &ids[1]), 0);
  EXPECT_EQ(ids[0], 100u);
  EXPECT_EQ(ids[1], 101u);
  tagstTALVEXEMapMarkerInfo back{};
  ASSERT_EQ(dev().getEMapMarkerDetailInfo(100, &back), 0);
  tagstTALVEXEMapMarkerInfo want = door;
  want.udwID = 100;
  EXPECT_EQ(std::memcmp(&back, &want, sizeof back), 0);
  cam.udwID = 101;
  cam.dPosX = -1.5;
  std::strcpy(cam.szName, "camera");
  ASSERT_EQ(dev().modifyEMapMarker(&cam), 0);
  std::list<tagstTALVEXEMapMarkerInfo> all, typed;
  ASSERT_EQ(dev().getEMapMarkerList(255, all), 0);
  ASSERT_EQ(dev().getEMapMarkerList(5, typed), 0);
  ASSERT_EQ(all.size(), 2u);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(std::memcmp(&typed.front(), &cam, sizeof cam), 0);
  // An item without "MarkerStyle" has colour and picture 0.
  knobs(R"("missing":["MarkerStyle"])");
  all.clear();
  ASSERT_EQ(dev().getEMapMarkerList(255, all), 0);
  EXPECT_EQ(all.front().udwColor, 0u);
  EXPECT_EQ(all.front().udwPicID, 0u);
  EXPECT_EQ(all.front().udwLinkID, 44u);
  knobs(R"("missing":[])");
  state(R"("result_limit":2)");
  tagstTALVEXBatchResultInfo entries[3] = {{100, -1, {}}, {101, -1, {}}, {5, -9, {}}};
  tagstTALVEXBatchDeleteList batch{3, entries};
  ASSERT_EQ(dev().deleteEMapMarker(&batch), 0);
  EXPECT_EQ(entries[0].dwResultCode, 40004);  // the state was replaced: nothing is there
  EXPECT_EQ(entries[2].dwResultCode, -9);
  struct Code {
    const char *name, *knobs;
    int list, del;
    const char *listLine, *delLine;
  } codes[] = {
      {"no arrays", R"("missing":["MarkerInfoList","Result"])", 204, 204,
       "(getEMapMarkerListByUrl) GetEMapMarkerListByUrl, Hotspot Data is NULL",
       "(deleteEMapMarker) DeleteByUrl, Result Data is NULL"},
      {"empty list", R"("missing":[])", 205, 0,
       "(getEMapMarkerListByUrl) GetEMapMarkerListByUrl, Get empty hotspot list", nullptr}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    all.clear();
    expectLogged([&] { return dev().getEMapMarkerList(255, all); }, c.list, c.listLine);
    expectLogged([&] { return dev().deleteEMapMarker(&batch); }, c.del, c.delLine);
  }
}

TEST_F(PlatformEMaps, ListsByUrlAskTheLoggedInDevice) {
  CUnfiledZEZE unf;
  unf.init(&cache_);
  unf.setLoginInfo(sim_.loginInfo());
  state(R"("pictures":[{"ID":1,"Name":"a"}],"markers":[{"ID":3,"Type":0,"Name":"m"}])");
  std::list<tagstTALVEXEMapPicInfo> pics;
  std::list<tagstTALVEXEMapMarkerInfo> marks;
  ASSERT_EQ(unf.getEMapPicListByUrl("HTTP://192.0.2.9:8081/ZEZE/V1.0/EMaps/Pictures", pics), 0);
  EXPECT_EQ(lastRequest(), "GET /ZEZE/V1.0/EMaps/Pictures ");
  ASSERT_EQ(unf.getEMapMarkerListByUrl("http://192.0.2.9/ZEZE/V1.0/Emaps/Markers?Type=0", marks),
            0);
  EXPECT_EQ(lastRequest(), "GET /ZEZE/V1.0/Emaps/Markers?Type=0 ");
  EXPECT_EQ(pics.size(), 1u);
  EXPECT_EQ(marks.size(), 1u);
  const size_t before = sim_.requestCount();
  expectLogged(
      [&] { return unf.getEMapPicListByUrl("http://192.0.2.9/V1.0/EMaps/Pictures", pics); }, -1,
      "Get Auth Uri fail,url : http://192.0.2.9/V1.0/EMaps/Pictures");
  EXPECT_EQ(unf.getEMapMarkerListByUrl("http://192.0.2.9/V1.0/Emaps/Markers", marks), -1);
  expectLogged([&] { return unf.getEMapPicListByUrl(nullptr, pics); }, 102,
               "GetEMapPicListByUrl, Invalid param, url : ");
  EXPECT_EQ(unf.getEMapMarkerListByUrl(nullptr, marks), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(PlatformEMaps, PictureUploadsAndDownloadsBack) {
  std::string image;
  for (int i = 0; i < 70000; ++i) image += static_cast<char>((i * 31 + 7) & 0xff);
  const std::string upload = dir_ + "/floor.png";
  http_test::writeFile(upload, image);
  struct Answer {
    const char *name, *answer;
    int rc;
  } answers[] = {{"envelope", "json", 0},
                 {"empty body", "empty", 0},
                 {"text with 200", "text", 0},
                 {"HTML error page", "html500", 202}};
  for (const Answer &a : answers) {
    SCOPED_TRACE(a.name);
    state(std::string(R"("upload_answer":")") + a.answer + "\"");
    EXPECT_EQ(dev().uploadEMapPic(upload.c_str(), 12), a.rc);
  }
  const std::string local = dir_ + "/made/here/floor.png";
  ASSERT_EQ(dev().downloadEMapPic("/EMapFiles/12.jpg", local.c_str()), 0);
  EXPECT_EQ(http_test::readFile(local), image);
  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().uploadEMapPic(nullptr, 12), 102);
  EXPECT_EQ(dev().uploadEMapPic("", 12), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(PlatformEMaps, DownloadsStayOnTheLoggedInDevice) {
  http_test::PyFixture other;
  ASSERT_TRUE(other.start());
  const std::string otherHost = "127.0.0.1:" + std::to_string(other.port1);
  state(R"("other_host":")" + otherHost + R"(","files":{"/EMapFiles/1.jpg":"AAEC"})");
  const std::string local = dir_ + "/pic.jpg";
  const std::string elsewhere = "http://" + otherHost + "/EMapFiles/1.jpg";
  const std::string noPath = "EMapFiles/1.jpg";
  const std::string longPath = "/" + std::string(600, 'a');
  struct Refused {
    const char *name;
    const char *path;
  } refused[] = {
      {"another host", elsewhere.c_str()},
      {"no leading slash", noPath.c_str()},
      {"user information", "/@127.0.0.1/EMapFiles/1.jpg"},
      {"backslash", "/EMapFiles\\1.jpg"},
      {"blank", "/EMap Files/1.jpg"},
      {"control byte", "/EMapFiles/1.jpg\r\nX: y"},
      {"too long", longPath.c_str()},
      {"no path", nullptr},
  };
  const size_t before = sim_.requestCount();
  for (const Refused &r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(dev().downloadEMapPic(r.path, local.c_str()), 102);
    EXPECT_FALSE(std::filesystem::exists(local));
  }
  EXPECT_EQ(dev().downloadEMapPic("/EMapFiles/1.jpg", nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  // What the device sends is kept only when it is the picture itself.
  ASSERT_EQ(dev().downloadEMapPic("/EMapFiles/1.jpg", local.c_str()), 0);
  EXPECT_EQ(http_test::readFile(local), std::string("\x00\x01\x02", 3));
  struct Failed {
    const char *name, *path;
  } failed[] = {{"redirect to the other host", "/EMapFiles/moved.jpg"},
                {"larger than the cap", "/EMapFiles/big.jpg"},
                {"missing", "/EMapFiles/none.jpg"}};
  for (const Failed &f : failed) {
    SCOPED_TRACE(f.name);
    const std::string target = dir_ + "/" + std::to_string(&f - failed) + ".jpg";
    EXPECT_NE(dev().downloadEMapPic(f.path, target.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    // Nothing of the failed transfer stays beside it either.
    size_t entries = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir_)) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(entries, 1u);
  }
  // An earlier picture of the same name survives a failed download.
  EXPECT_NE(dev().downloadEMapPic("/EMapFiles/big.jpg", local.c_str()), 0);
  EXPECT_EQ(http_test::readFile(local), std::string("\x00\x01\x02", 3));
  std::string log;
  ASSERT_EQ(httpGet(other.url("/log"), log), 0);
  EXPECT_EQ(log, "");
}

}  // namespace
}  // namespace ns_RirIRE
