// Pass-record search over a device whose record operation is faked (the
// device's own request comes with the access-control family): records are
// parsed from JSON as the device would send them, then walked out through
// caller storage of various sizes.
#include "sdk/api/talvex_pass_record.h"

#include <cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/api/talvex_query_internal.h"
#include "sdk/api/talvex_test_support.h"
#include "sdk/zeze/pass_record_list.h"
#include "sdk/zeze/zeze_person_parse.h"

using namespace ns_RirIRE;
using talvex_test::Registered;

namespace {

// "QUJD..." pictures: Base64 of `bytes` repeated bytes.
std::string Picture(const std::string &name, char fill, int bytes) {
  static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string raw(bytes, fill), out;
  for (size_t i = 0; i < raw.size(); i += 3) {
    const uint32_t n = (uint8_t(raw[i]) << 16) |
                       (i + 1 < raw.size() ? uint8_t(raw[i + 1]) << 8 : 0) |
                       (i + 2 < raw.size() ? uint8_t(raw[i + 2]) : 0);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += i + 1 < raw.size() ? kB64[(n >> 6) & 63] : '=';
    out += i + 2 < raw.size() ? kB64[n & 63] : '=';
  }
  return R"({"Name": ")" + name + R"(", "Size": )" + std::to_string(out.size()) + R"(, "Data": ")" +
         out + R"("})";
}

// Record 1: two faces (2 and 1 features, pictures), one card with an ID
// picture, one gate, one library match. Record 2: one gate only.
const std::vector<std::string> &Records() {
  static const std::vector<std::string> records = {
      R"({"Reference": "ref-1", "Seq": 7, "ChannelID": 3, "ChannelName": "Gate A",
          "Timestamp": 1700000001, "NotificationType": 2,
          "FaceInfoNum": 2, "FaceInfoList": [
            {"ID": 11, "Timestamp": 1700000002, "CapSrc": 1, "Temperature": 36.5, "MaskFlag": 1,
             "FeatureNum": 2, "FeatureList": [{"FeatureVersion": "v1", "Feature": "AQID"},
                                              {"FeatureVersion": "v2", "Feature": "BAUG"}],
             "PanoImage": )" +
          Picture("pano.jpg", 'P', 300) + R"(, "FaceImage": )" + Picture("face.jpg", 'F', 120) +
          R"(, "FaceArea": {"LeftTopX": 1, "LeftTopY": 2, "RightBottomX": 3, "RightBottomY": 4}},
            {"ID": 12, "FeatureNum": 1, "FeatureList": [{"FeatureVersion": "v3", "Feature": "BwgJ"}]}],
          "CardInfoNum": 1, "CardInfoList": [{"ID": 21, "CardID": "CARD-21", "Name": "Holder",
             "IDImage": )" +
          Picture("id.jpg", 'I', 90) + R"(}],
          "GateInfoNum": 1, "GateInfoList": [{"ID": 31, "InPersonCnt": 4, "OutPersonCnt": 5}],
          "LibMatInfoNum": 1, "LibMatInfoList": [{"ID": 41, "LibID": 42,
             "MatchPersonInfo": {"PersonName": "Matched", "PersonCode": "PC-M"}}]})",
      R"({"Reference": "ref-2", "Seq": 8, "GateInfoNum": 1,
          "GateInfoList": [{"ID": 32, "InPersonCnt": 6}]})"};
  return records;
}

// A device whose pass-record operation answers `records` (JSON texts).
class FakePacsDevice : public CNetZEZE {
 public:
  explicit FakePacsDevice(std::vector<std::string> records) : m_records(std::move(records)) {}
  int32_t getPassRecordList(tagTALVEXPagedQuery *query, tagTALVEXQueryResultInfo *result,
                            CPersonVerifyInfoList *list) override {
    m_lastLimit = query->udwLimit;
    for (const std::string &text : m_records) {
      cJSON *json = cJSON_Parse(text.c_str());
      EXPECT_NE(json, nullptr) << text;
      tagTALVEXPersonVerification record{};
      parsePersonVerificationInfo(json, &record);
      cJSON_Delete(json);
      list->m_lstRecord.push_back(record);
    }
    result->udwTotal = result->udwNum = static_cast<uint32_t>(m_records.size());
    return 0;
  }
  // The device has no picture under any path.
  int32_t getPerosonVerifyPic(const char *, tagTALVEXFileInfo *) override { return 210; }
  std::vector<std::string> m_records;
  uint32_t m_lastLimit = 0;
};

// Caller storage of the shape the caller sizes after a refusal.
struct CallerRecord {
  tagTALVEXPersonVerification rec{};
  std::vector<tagTALVEXCtrlFaceInfo> faces;
  std::vector<std::vector<tagTALVEXFeatureInfo>> features;
  std::vector<tagTALVEXCtrlCardInfo> cards;
  std::vector<tagTALVEXCtrlGateInfo> gates;
  std::vector<tagTALVEXLibMatchInfo> libs;
  std::vector<std::vector<unsigned char>> buffers;

  unsigned char *Buffer(uint32_t size) {
    buffers.emplace_back(size);
    return buffers.back().data();
  }
  // Arrays as large as the counts the refusal wrote back.
  void SizeArrays() {
    faces.assign(rec.FaceInfoNum, tagTALVEXCtrlFaceInfo{});
    cards.assign(rec.CardInfoNum, tagTALVEXCtrlCardInfo{});
    gates.assign(rec.GateInfoNum, tagTALVEXCtrlGateInfo{});
    libs.assign(rec.LibMatInfoNum, tagTALVEXLibMatchInfo{});
    rec.FaceInfoList = faces.empty() ? nullptr : faces.data();
    rec.CardInfoList = cards.empty() ? nullptr : cards.data();
    rec.GateInfoList = gates.empty() ? nullptr : gates.data();
    rec.LibMatInfoList = libs.empty() ? nullptr : libs.data();
  }
  // Feature arrays and picture buffers as large as the refusal asked.
  void SizeEntries() {
    features.resize(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
      features[i].assign(faces[i].FeatureNum, tagTALVEXFeatureInfo{});
      faces[i].FeatureList = features[i].empty() ? nullptr : features[i].data();
      for (tagTALVEXFileInfo *f : {&faces[i].PanoImage, &faces[i].FaceImage}) {
        if (f->Size > 0) f->Data = Buffer(f->Size);
      }
    }
    for (auto &card : cards) {
      if (card.IDImage.Size > 0) card.IDImage.Data = Buffer(card.IDImage.Size);
    }
  }
};

class PassRecordSearch : public talvex_test::SimSuite {};

void *Search(void *device) {
  tagTALVEXPagedQuery query{};
  query.udwLimit = 20;
  tagTALVEXQueryResultInfo result{};
  return TALVEX_FindPassRecordList(device, &query, &result);
}

bool Filled(const unsigned char *data, char fill, int n) {
  for (int i = 0; i < n; ++i)
    if (data[i] != static_cast<unsigned char>(fill)) return false;
  return true;
}

}  // namespace

TEST_F(PassRecordSearch, RoomIsAskedForThenTheRecordIsCopiedWhole) {
  Registered<FakePacsDevice> device(new FakePacsDevice(Records()));
  void *h = Search(device.handle());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(device.get()->m_lastLimit, 20u);

  CallerRecord out;
  // No room at all: the four counts needed come back.
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(h, &out.rec));
  EXPECT_EQ(TALVEX_GetLastError(), 130);
  EXPECT_EQ(out.rec.FaceInfoNum, 2u);
  EXPECT_EQ(out.rec.CardInfoNum, 1u);
  EXPECT_EQ(out.rec.GateInfoNum, 1u);
  EXPECT_EQ(out.rec.LibMatInfoNum, 1u);
  // Counts right but an array missing: 101.
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(h, &out.rec));
  EXPECT_EQ(TALVEX_GetLastError(), 101);
  // Arrays, but no feature arrays or picture buffers: their sizes come back.
  out.SizeArrays();
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(h, &out.rec));
  EXPECT_EQ(TALVEX_GetLastError(), 130);
  EXPECT_EQ(out.faces[0].FeatureNum, 2u);
  EXPECT_EQ(out.faces[1].FeatureNum, 1u);
  EXPECT_EQ(out.faces[0].PanoImage.Size, 300u);
  EXPECT_EQ(out.faces[0].FaceImage.Size, 120u);
  EXPECT_EQ(out.faces[1].PanoImage.Size, 0u);
  // The card's picture is asked for once the faces fit.
  out.SizeEntries();
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(h, &out.rec));
  EXPECT_EQ(TALVEX_GetLastError(), 130);
  EXPECT_EQ(out.cards[0].IDImage.Size, 90u);
  out.SizeEntries();
  unsigned char *pano = out.faces[0].PanoImage.Data;
  ASSERT_TRUE(TALVEX_FindNextPassRecordInfo(h, &out.rec));
  // The record's own fields, and each count says the entries written.
  EXPECT_STREQ(out.rec.Reference, "ref-1");
  EXPECT_EQ(out.rec.Seq, 7u);
  EXPECT_EQ(out.rec.ChannelID, 3u);
  EXPECT_STREQ(out.rec.ChannelName, "Gate A");
  EXPECT_EQ(out.rec.Timestamp, 1700000001u);
  EXPECT_EQ(out.rec.NotificationType, 2u);
  EXPECT_EQ(out.rec.FaceInfoNum, 2u);
  EXPECT_EQ(out.rec.CardInfoNum, 1u);
  EXPECT_EQ(out.rec.GateInfoNum, 1u);
  EXPECT_EQ(out.rec.LibMatInfoNum, 1u);
  const tagTALVEXCtrlFaceInfo &f0 = out.faces[0];
  EXPECT_EQ(f0.ID, 11u);
  EXPECT_EQ(f0.CapSrc, 1u);
  EXPECT_FLOAT_EQ(f0.Temperature, 36.5f);
  EXPECT_EQ(f0.MaskFlag, 1u);
  EXPECT_EQ(f0.FaceArea.RightBottomY, 4);
  ASSERT_EQ(f0.FeatureNum, 2u);
  EXPECT_STREQ(f0.FeatureList[1].FeatureVersion, "v2");
  EXPECT_EQ(f0.FeatureList[1].Feature[0], 4);
  EXPECT_EQ(f0.FeatureList[1].Feature[2], 6);
  EXPECT_EQ(f0.PanoImage.Data, pano);  // the caller's own buffer, filled
  EXPECT_STREQ(f0.PanoImage.Name, "pano.jpg");
  EXPECT_EQ(f0.PanoImage.Size, 300u);
  EXPECT_TRUE(Filled(f0.PanoImage.Data, 'P', 300));
  EXPECT_TRUE(Filled(f0.FaceImage.Data, 'F', 120));
  EXPECT_EQ(out.faces[1].ID, 12u);
  EXPECT_EQ(out.faces[1].FeatureNum, 1u);
  EXPECT_STREQ(out.faces[1].FeatureList[0].FeatureVersion, "v3");
  EXPECT_STREQ(out.cards[0].CardID, "CARD-21");
  EXPECT_STREQ(out.cards[0].Name, "Holder");
  EXPECT_TRUE(Filled(out.cards[0].IDImage.Data, 'I', 90));
  EXPECT_EQ(out.gates[0].OutPersonCnt, 5u);
  EXPECT_EQ(out.libs[0].LibID, 42u);
  EXPECT_STREQ(out.libs[0].MatchPersonInfo.PersonCode, "PC-M");

  // The second record has a gate only: the other counts say none written.
  ASSERT_TRUE(TALVEX_FindNextPassRecordInfo(h, &out.rec));
  EXPECT_STREQ(out.rec.Reference, "ref-2");
  EXPECT_EQ(out.rec.FaceInfoNum, 0u);
  EXPECT_EQ(out.rec.CardInfoNum, 0u);
  EXPECT_EQ(out.rec.GateInfoNum, 1u);
  EXPECT_EQ(out.rec.LibMatInfoNum, 0u);
  EXPECT_EQ(out.gates[0].ID, 32u);
  // Then the end.
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(h, &out.rec));
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  EXPECT_TRUE(TALVEX_FindClosePassRecordList(h));
  EXPECT_FALSE(TALVEX_FindClosePassRecordList(h));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
}

TEST_F(PassRecordSearch, EmptySearchEndsAtOnceAndUnreadRecordsAreFreedAtClose) {
  Registered<FakePacsDevice> empty(new FakePacsDevice({}));
  void *h = Search(empty.handle());
  ASSERT_NE(h, nullptr);
  tagTALVEXPersonVerification out{};
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(h, &out));
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  EXPECT_TRUE(TALVEX_FindClosePassRecordList(h));
  // Records with pictures left unread: the close frees them (the leak
  // checker of the sanitizer build sees to it), and so does a logout.
  Registered<FakePacsDevice> full(new FakePacsDevice(Records()));
  EXPECT_TRUE(TALVEX_FindClosePassRecordList(Search(full.handle())));
  ASSERT_NE(Search(full.handle()), nullptr);
  full.unregister();
}

TEST_F(PassRecordSearch, AnotherSearchsHandleIsRefused) {
  Registered<FakePacsDevice> device(new FakePacsDevice(Records()));
  // A find object of another kind, registered as a handle of the device.
  auto *other = new CRecordQryList();
  talvex_frame_detail::RegisterFindHandle(device.get(), other);
  tagTALVEXPersonVerification out{};
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(other, &out));
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  EXPECT_TRUE(TALVEX_FindClosePassRecordList(other));
}

TEST_F(PassRecordSearch, ArgumentsAndUnknownHandles) {
  Registered<FakePacsDevice> device(new FakePacsDevice(Records()));
  tagTALVEXPagedQuery query{};
  tagTALVEXQueryResultInfo result{};
  tagTALVEXPersonVerification out{};
  tagTALVEXFileInfo file{};
  int gone = 0;
  struct Case {
    const char *name;
    std::function<bool()> call;
    int32_t code;
  };
  const std::vector<Case> cases = {
      {"list null device", [&] { return !!TALVEX_FindPassRecordList(nullptr, &query, &result); },
       102},
      {"list null query",
       [&] { return !!TALVEX_FindPassRecordList(device.handle(), nullptr, &result); }, 102},
      {"list null result",
       [&] { return !!TALVEX_FindPassRecordList(device.handle(), &query, nullptr); }, 102},
      {"list unknown device", [&] { return !!TALVEX_FindPassRecordList(&gone, &query, &result); },
       101200},
      {"next null handle", [&] { return !!TALVEX_FindNextPassRecordInfo(nullptr, &out); }, 102},
      {"next null record",
       [&] { return !!TALVEX_FindNextPassRecordInfo(device.handle(), nullptr); }, 102},
      {"next unknown handle", [&] { return !!TALVEX_FindNextPassRecordInfo(&gone, &out); }, 101200},
      {"close null", [&] { return !!TALVEX_FindClosePassRecordList(nullptr); }, 102},
      {"close unknown", [&] { return !!TALVEX_FindClosePassRecordList(&gone); }, 101200},
      {"pic null device", [&] { return !!TALVEX_GetPerosonVerifyPic(nullptr, "a", &file); }, 102},
      {"pic null path",
       [&] { return !!TALVEX_GetPerosonVerifyPic(device.handle(), nullptr, &file); }, 102},
      {"pic null record",
       [&] { return !!TALVEX_GetPerosonVerifyPic(device.handle(), "a", nullptr); }, 102},
      {"pic unknown device", [&] { return !!TALVEX_GetPerosonVerifyPic(&gone, "a", &file); },
       101200},
      // The device's own code passes through.
      {"pic not on the device",
       [&] { return !!TALVEX_GetPerosonVerifyPic(device.handle(), "a", &file); }, 210},
  };
  for (const Case &c : cases) {
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(TALVEX_GetLastError(), c.code) << c.name;
  }
}
