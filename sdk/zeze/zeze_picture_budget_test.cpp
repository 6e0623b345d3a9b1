// The picture budget of the batch bodies: each picture at its cap and one
// byte past it, the running total at its limit and one past, under the
// limits of each operation that uses it; the text decodes to the bytes.
#include "sdk/zeze/zeze_picture_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/base/encoding.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

constexpr ZezePictureLimits kFace{524288, 102, 5184, 4194304, 111};
constexpr ZezePictureLimits kVehicle{2097151, 102, 1032, 4194304, 111};
constexpr ZezePictureLimits kPerson{786431, -1, 144, 6291456, 111};

std::vector<unsigned char> bytes(size_t n) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 + 3);
  return v;
}

struct PictureCase {
  const char *name;
  ZezePictureLimits limits;
  uint32_t size;
  int32_t rc;
};

TEST(ZezePictureBudget, EachPictureAtItsCapAndOnePast) {
  const PictureCase cases[] = {
      {"face at cap", kFace, 524288, 0},
      {"face one past", kFace, 524289, 102},
      {"vehicle at cap", kVehicle, 2097151, 0},
      {"vehicle one past", kVehicle, 2097152, 102},
      {"person at cap", kPerson, 786431, 0},
      {"person one past", kPerson, 786432, -1},
      {"empty", kFace, 0, 0},
  };
  for (const PictureCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char> pic = bytes(c.size);
    ZezePictureBudget budget(c.limits);
    std::string text;
    EXPECT_EQ(budget.encode(pic.data(), c.size, text), c.rc);
    if (c.rc != 0) {
      EXPECT_TRUE(text.empty());
      EXPECT_EQ(budget.total(), 0u);
      continue;
    }
    EXPECT_EQ(text.size(), base64TextLength(c.size));
    EXPECT_EQ(budget.total(), text.size());
    std::vector<unsigned char> back(c.size + 1);
    if (c.size > 0) {
      ASSERT_EQ(Base64Decode(text.c_str(), static_cast<uint32_t>(back.size()), back.data()),
                static_cast<int>(c.size));
      back.resize(c.size);
      EXPECT_EQ(back, pic);
    }
  }
}

TEST(ZezePictureBudget, APictureWithoutDataGoesOutEmptyButItsSizeIsStillChecked) {
  ZezePictureBudget budget(kFace);
  std::string text = "left over";
  EXPECT_EQ(budget.encode(nullptr, 100, text), 0);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(budget.encode(nullptr, 524289, text), 102);
}

struct TotalCase {
  const char *name;
  ZezePictureLimits limits;
  size_t textPerItem;  // a multiple of 4: the text of textPerItem / 4 * 3 bytes
  int items;
  int32_t lastRc;
};

TEST(ZezePictureBudget, TheRunningTotalAtItsLimitAndOnePast) {
  const TotalCase cases[] = {
      // 4194304 = 8 * (519104 + 5184): exactly at the limit.
      {"face at limit", kFace, 519104, 8, 0},
      {"face past limit", kFace, 519108, 8, 111},
      // 4194304 = 4 * (1047544 + 1032)
      {"vehicle at limit", kVehicle, 1047544, 4, 0},
      {"vehicle past limit", kVehicle, 1047548, 4, 111},
      // 6291456 = 6 * (1048432 + 144)
      {"person at limit", kPerson, 1048432, 6, 0},
      {"person past limit", kPerson, 1048436, 6, 111},
  };
  for (const TotalCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char> pic = bytes(c.textPerItem / 4 * 3);
    ZezePictureBudget budget(c.limits);
    int32_t rc = 0;
    for (int i = 0; i < c.items && rc == 0; ++i) {
      std::string text;
      ASSERT_EQ(budget.encode(pic.data(), static_cast<uint32_t>(pic.size()), text), 0);
      ASSERT_EQ(text.size(), c.textPerItem);
      rc = budget.closeItem();
      if (i + 1 < c.items) {
        ASSERT_EQ(rc, 0);
      }
    }
    EXPECT_EQ(rc, c.lastRc);
  }
}

TEST(ZezePictureBudget, AddsSizeAndDataOrNothing) {
  const std::vector<unsigned char> pic = bytes(5);
  tagTALVEXFileInfo file{};
  file.Size = 5;
  file.Data = const_cast<unsigned char *>(pic.data());
  ZezePictureBudget budget(kFace);
  cJSON *o = cJSON_CreateObject();
  ASSERT_EQ(zezeAddPictureText(o, budget, file), 0);
  EXPECT_EQ(cJSON_GetObjectItem(o, "Size")->valueint, 8);
  EXPECT_STREQ(cJSON_GetObjectItem(o, "Data")->valuestring, "AwoRGB8=");
  cJSON_Delete(o);

  file.Size = 524289;
  o = cJSON_CreateObject();
  EXPECT_EQ(zezeAddPictureText(o, budget, file), 102);
  EXPECT_EQ(cJSON_GetArraySize(o), 0);
  cJSON_Delete(o);
}

}  // namespace
}  // namespace ns_RirIRE
