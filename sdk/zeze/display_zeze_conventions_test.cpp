// The video-wall family's shared rules: the list into a caller's array, the
// batch result reply, the encoder of a source's login (checked by the
// simulated device's own decryption), the wall segment of a path and the
// key-refresh wrapper.
#include "sdk/zeze/display_zeze_conventions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/engine/zeze_envelope.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

struct JsonDoc {
  explicit JsonDoc(const char *text) : doc(cJSON_Parse(text)) {}
  ~JsonDoc() { cJSON_Delete(doc); }
  cJSON *doc;
};

const XWCapacitySpec kSpec{"List", "pstList memory is not enough", "List is NULL"};

TEST(XWCapacityRule, CountsCodesAndCopies) {
  struct Case {
    const char *reply;
    uint32_t capacity;
    bool nullArray;
    int rc;
    uint32_t count;
    std::vector<uint32_t> copied;
    const char *line;
  };
  const Case cases[] = {
      {R"({"Num":2,"List":[{"ID":7},{"ID":8}]})", 2, false, 0, 2, {7, 8}, nullptr},
      {R"({"Num":3,"List":[{"ID":7},{"ID":8},{"ID":9}]})", 2, false, 18, 3, {}, "not enough"},
      {R"({"List":[{"ID":7}]})", 4, false, 0, 0, {}, nullptr},
      {R"({"Num":1})", 4, false, -1, 4, {}, "List is NULL"},
      {R"({"Num":5,"List":[{"ID":7},{"ID":8}]})", 6, false, 0, 2, {7, 8}, nullptr},
      {R"({"Num":1,"List":[{"ID":7},{"ID":8}]})", 6, false, 0, 1, {7}, nullptr},
      // No array to copy into holds nothing.
      {R"({"Num":1,"List":[{"ID":7}]})", 6, true, 18, 1, {}, "not enough"},
      {R"({"Num":"2","List":[{"ID":7}]})", 0, false, 0, 0, {}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reply);
    JsonDoc doc(c.reply);
    uint32_t ids[6] = {};
    uint32_t count = c.capacity;
    ::testing::internal::CaptureStdout();
    const int rc = xwReadIntoArray("getList", doc.doc, kSpec, count, c.nullArray ? nullptr : ids,
                                   [](const cJSON *e, uint32_t &id) { GetUINT32(e, "ID", id); });
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(count, c.count);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(ids[i], i < c.copied.size() ? c.copied[i] : 0u) << i;
    }
    if (c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
  }
}

TEST(XWBatchResults, StopAtTheItemsSent) {
  struct Case {
    const char *reply;
    uint32_t sent;
    bool readSeq;
    uint32_t num;
    std::vector<tagTALVEXBatchResult> results;
  };
  const char *five =
      R"({"Num":3,"Result":[{"ReqSeq":1,"ResultCode":0,"ID":11},{"ReqSeq":2,"ResultCode":5,"ID":12},)"
      R"({"ReqSeq":3,"ResultCode":0,"ID":13},{"ID":14},{"ID":15}]})";
  const Case cases[] = {
      {R"({"Num":2})", 4, true, 0, {}},
      {five, 4, true, 3, {{1, 0, 11}, {2, 5, 12}, {3, 0, 13}}},
      {five, 4, false, 3, {{99, 0, 11}, {99, 5, 12}, {99, 0, 13}}},
      {five, 2, true, 2, {{1, 0, 11}, {2, 5, 12}}},
      {R"({"Num":9,"Result":[{"ID":1}]})", 4, true, 1, {{99, 99, 1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reply);
    JsonDoc doc(c.reply);
    tagTALVEXBatchResult entries[4];
    for (auto &e : entries) e = {99, 99, 99};
    tagTALVEXBatchResultList list{77, entries};
    xwReadBatchResults(doc.doc, c.sent, c.readSeq, list);
    EXPECT_EQ(list.udwNum, c.num);
    for (uint32_t i = 0; i < 4; ++i) {
      const tagTALVEXBatchResult want =
          i < c.results.size() ? c.results[i] : tagTALVEXBatchResult{99, 99, 99};
      EXPECT_EQ(entries[i].udwReqSeq, want.udwReqSeq) << i;
      EXPECT_EQ(entries[i].udwResultCode, want.udwResultCode) << i;
      EXPECT_EQ(entries[i].udwID, want.udwID) << i;
    }
  }
  JsonDoc doc(five);
  tagTALVEXBatchResultList counted{0, nullptr};
  xwReadBatchResults(doc.doc, 8, true, counted);
  EXPECT_EQ(counted.udwNum, 3u);
}

TEST(XWWallSegment, CodeOrIdAndControlBytes) {
  struct Case {
    const char *code;
    uint32_t id;
    int rc;
    const char *segment;
  };
  const Case cases[] = {
      {"", 7, 0, "7"},
      {nullptr, 4294967295u, 0, "4294967295"},
      {"hall-1", 7, 0, "hall-1"},
      {"a b/../c?d", 7, 0, "a%20b%2F..%2Fc%3Fd"},
      {"east\x01", 7, 102, "kept"},
      {"east\x7f", 7, 102, "kept"},
      {"\n", 7, 102, "kept"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.segment);
    std::string segment = "kept";
    EXPECT_EQ(xwWallSegment(c.code, c.id, segment), c.rc);
    EXPECT_EQ(segment, c.segment);
  }
  EXPECT_EQ(xwPanePath({1, 2, 3}), "/TVWalls/1/Scenes/Windows/2/Panes/3");
}

TEST(XWEnvelope, WithoutData) {
  const std::pair<const char *, bool> cases[] = {
      {R"({"Response":{"ResponseCode":0,"StatusCode":0}})", true},
      {R"(HTTP junk {"Response":{"StatusCode":0}})", true},
      {R"({"Response":{"StatusCode":0,"Data":{}}})", false},
      {R"({"Response":"text"})", false},
      {R"({"Other":{}})", false},
      {"<html>no envelope</html>", false},
      {nullptr, false},
  };
  for (const auto &[text, lacks] : cases) {
    SCOPED_TRACE(text ? text : "null");
    EXPECT_EQ(envelopeLacksData(text), lacks);
  }
}

tagTALVEXXWVideoInSource source(bool login) {
  tagTALVEXXWVideoInSource s{};
  s.bHasCredential = login;
  std::strcpy(s.szLoginName, "viewer");
  std::strcpy(s.szPIN, "p1n-s3cret");
  return s;
}

// The members addXWLogin added, in order, comma-separated.
std::string members(const cJSON *obj) {
  std::string out;
  for (const cJSON *c = obj->child; c; c = c->next)
    out += (out.empty() ? "" : ",") + std::string(c->string);
  return out;
}

class XWCredential : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.start()); }
  CLoginInfo keyed(bool v11) {
    CLoginInfo info = sim_.loginInfo();
    CSecurityZEZE keys;
    EXPECT_EQ(v11 ? keys.getRSAPublicKeyEx(info, "", "") : keys.getRSAPublicKey(info, "", ""), 0);
    return info;
  }
  zeze_test::SimDevice sim_;
  zeze_test::FamilyProbe probe_{sim_};
};

TEST_F(XWCredential, EveryKeyFormAndPlacement) {
  struct Case {
    int mode;  // -1: V1.1 key fetched (2), -2: V1.0 key fetched (0)
    bool login;
    XWKeyPlacement placement;
    int rc;
    const char *members;
  };
  const Case cases[] = {
      {-1, true, XWKeyPlacement::WithRsaLogin, 0, "RSAPublicKey,LoginName,PIN"},
      {-2, true, XWKeyPlacement::WithRsaLogin, 0, "RSAPublicKey,LoginName,PIN"},
      {-1, false, XWKeyPlacement::WithRsaLogin, 0, ""},
      {-1, false, XWKeyPlacement::Always, 0, "RSAPublicKey"},
      {1, true, XWKeyPlacement::WithRsaLogin, 0, "LoginName,PIN"},
      {1, true, XWKeyPlacement::Always, 0, "RSAPublicKey,LoginName,PIN"},
      {1, false, XWKeyPlacement::WithRsaLogin, 0, ""},
      {-1, true, XWKeyPlacement::AfterLogin, 0, "LoginName,PIN,RSAPublicKey"},
      {1, true, XWKeyPlacement::AfterLogin, 0, "LoginName,PIN,RSAPublicKey"},
      {-1, false, XWKeyPlacement::AfterLogin, 0, "RSAPublicKey"},
      {-2, true, XWKeyPlacement::Elsewhere, 0, "LoginName,PIN"},
      {1, true, XWKeyPlacement::Elsewhere, 0, "LoginName,PIN"},
      {-1, false, XWKeyPlacement::Elsewhere, 0, ""},
      // No encoding, or no key to encrypt with: nothing goes out.
      {3, true, XWKeyPlacement::Always, 200, ""},
      {2, true, XWKeyPlacement::Always, 200, ""},
      {0, true, XWKeyPlacement::WithRsaLogin, 200, ""},
      {3, true, XWKeyPlacement::AfterLogin, 200, ""},
      {0, true, XWKeyPlacement::Elsewhere, 200, ""},
  };
  const CLoginInfo v11 = keyed(true);
  const CLoginInfo v10 = keyed(false);
  ASSERT_EQ(v11.m_enAuthMode, 2);
  ASSERT_EQ(v10.m_enAuthMode, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.login ? " login" : " none"));
    CLoginInfo info = c.mode == -1 ? v11 : c.mode == -2 ? v10 : sim_.loginInfo();
    if (c.mode >= 0) info.m_enAuthMode = c.mode;
    cJSON *obj = cJSON_CreateObject();
    EXPECT_EQ(addXWLogin(obj, info, source(c.login), c.placement), c.rc);
    EXPECT_EQ(members(obj), c.members);
    const cJSON *name = cJSON_GetObjectItem(obj, "LoginName");
    const cJSON *pin = cJSON_GetObjectItem(obj, "PIN");
    if (c.rc == 0 && c.login) {
      if (c.mode < 0) {
        EXPECT_STREQ(name->valuestring, "viewer");
        EXPECT_EQ(probe_.decrypt(pin->valuestring), "p1n-s3cret");
        // Where the key is placed elsewhere, the members above show it absent.
        if (const cJSON *key = cJSON_GetObjectItem(obj, "RSAPublicKey")) {
          EXPECT_EQ(cJSON_GetObjectItem(key, "RSAPublicKeyN")->valuestring,
                    info.m_strRSAPublicKeyN);
          EXPECT_EQ(cJSON_GetObjectItem(key, "RSAPublicKeyE")->valuestring,
                    info.m_strRSAPublicKeyE);
        }
      } else {
        std::string plain;
        Base64DecodeToString(name->valuestring, plain);
        EXPECT_EQ(plain, "viewer");
        Base64DecodeToString(pin->valuestring, plain);
        EXPECT_EQ(plain, "p1n-s3cret");
        EXPECT_STRNE(pin->valuestring, "p1n-s3cret");
      }
    }
    cJSON_Delete(obj);
  }
  // Any record that carries a login as the sources do: a playback source.
  tagTALVEXXWPlaybackSource pb{};
  pb.bHasCredential = true;
  std::strcpy(pb.szLoginName, "viewer");
  std::strcpy(pb.szPIN, "p1n-s3cret");
  cJSON *obj = cJSON_CreateObject();
  EXPECT_EQ(addXWLogin(obj, v11, pb, XWKeyPlacement::AfterLogin), 0);
  EXPECT_EQ(members(obj), "LoginName,PIN,RSAPublicKey");
  EXPECT_EQ(probe_.decrypt(cJSON_GetObjectItem(obj, "PIN")->valuestring), "p1n-s3cret");
  cJSON_Delete(obj);
}

// A module of the family as the manager holds it, logged in to the device.
class XWKeyRefresh : public XWCredential {
 protected:
  void SetUp() override {
    XWCredential::SetUp();
    module_.setLoginInfo(sim_.loginInfo());
  }
  // Key requests that carried an answer to the device's challenge.
  int fetches() {
    int n = 0;
    for (const auto &r : sim_.requests()) {
      const std::string p = r.first.substr(0, r.first.find('?'));
      if ((p == zeze_test::kRsaV11 || p == zeze_test::kRsaV10) &&
          r.second.find("Authorization") != std::string::npos) {
        ++n;
      }
    }
    return n;
  }
  CDisplayZEZE module_;
};

TEST_F(XWKeyRefresh, OneFetchOneRetry) {
  struct Case {
    std::vector<int32_t> answers;  // what the inner operation returns, call by call
    const char *settings;
    int rc;
    size_t calls;
    int keyRequests;  // the key learnt first, then on a refusal
    int mode;
    const char *line;
  };
  const Case cases[] = {
      {{0}, "{}", 0, 1, 1, 2, nullptr},
      {{60068, 0}, "{}", 0, 2, 2, 2, nullptr},
      {{60068, 60068}, "{}", 60068, 2, 2, 2, nullptr},
      {{5}, "{}", 5, 1, 1, 2, "Parse responce fail, retcode : 5"},
      {{60068, 0}, R"({"rsa_v11":false})", 0, 2, 4, 0, "Get RSA Public Key EX  faild"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.settings + std::to_string(c.answers.size()));
    sim_.reset();
    sim_.config(c.settings);
    module_.setLoginInfo(sim_.loginInfo());
    size_t calls = 0;
    std::vector<int> modes;
    ::testing::internal::CaptureStdout();
    const int rc = runXWWithKeyRefresh(
        module_,
        [&] {
          modes.push_back(module_.getLoginInfo().m_enAuthMode);
          return c.answers[std::min(calls++, c.answers.size() - 1)];
        },
        "modifyXWSeqResource", "Get RSA Public Key EX  faild");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(fetches(), c.keyRequests);
    EXPECT_EQ(modes, std::vector<int>(c.calls, c.mode));
    EXPECT_FALSE(module_.getLoginInfo().m_strRSAPublicKeyN.empty());
    if (c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
  }
}

TEST_F(XWKeyRefresh, ScrambledFormNeedsNoKey) {
  CLoginInfo info = sim_.loginInfo();
  info.m_enAuthMode = 1;
  module_.setLoginInfo(info);
  EXPECT_EQ(runXWWithKeyRefresh(
                module_, [] { return 0; }, "startXWRealPlay", "Get RSA Public Key Ex faild"),
            0);
  EXPECT_EQ(fetches(), 0);
  EXPECT_EQ(module_.getLoginInfo().m_enAuthMode, 1);
}

}  // namespace
}  // namespace ns_RirIRE
