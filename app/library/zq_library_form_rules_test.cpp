/*
 * Exercises the form rules as plain functions, with no window or widget. Forms start from one
 * untouched baseline that the tests then alter, so a failure points at the altered part. Two tests
 * carry the built records on into ZQLibraryRecords::peopleBody and carBody, which pins the values
 * that reach the request and not just the struct members. The tests share no state and can run in
 * any order.
 */
#include "app/library/zq_library_form_rules.h"

#include <gtest/gtest.h>

namespace rules = ZQLibraryFormRules;

namespace {

// Only the picker texts need setting: the typed fields start empty and hasPhoto starts false. A
// picker counts as unchosen while its text equals its placeholder, so both get the same string
// here.
rules::PersonForm untouchedForm() {
  rules::PersonForm f;
  f.genderText = f.genderPlaceholder = "请选择性别";
  f.countryText = f.countryPlaceholder = "请选择国家或地区";
  f.documentText = f.documentPlaceholder = "请选择证件类型";
  return f;
}

}  // namespace

TEST(LibraryFormRules, ChoicesInTheAlertsOrder) {
  ASSERT_EQ(rules::genderChoices().size(), 3u);
  EXPECT_STREQ(rules::genderChoices()[0].key, "男");
  EXPECT_EQ(rules::genderChoices()[0].value, 1);
  EXPECT_EQ(rules::genderChoices()[1].value, 2);
  EXPECT_EQ(rules::genderChoices()[2].value, 0);
  // The values skip numbers, so a row's index cannot stand in for its value: row 2 is 3 and row 3
  // is 99.
  const std::vector<int32_t> documents = {0, 2, 3, 99};
  ASSERT_EQ(rules::documentChoices().size(), documents.size());
  for (size_t i = 0; i < documents.size(); ++i)
    EXPECT_EQ(rules::documentChoices()[i].value, documents[i]);
  EXPECT_STREQ(rules::documentChoices()[3].key, "其他");
}

TEST(LibraryFormRules, AnyEntryOrAPhotoMakesTheFormTouched) {
  EXPECT_TRUE(rules::isUntouched(untouchedForm()));
  auto spaces = untouchedForm();
  spaces.name = " \t ";
  EXPECT_TRUE(rules::isUntouched(spaces)) << "a blank name counts as empty";
  // Every lambda changes one member, so no condition can hide behind another. The province is a
  // single space and still counts as an edit, unlike the blank name above.
  const std::vector<void (*)(rules::PersonForm &)> edits = {
      [](rules::PersonForm &f) { f.name = "A"; },
      [](rules::PersonForm &f) { f.province = " "; },
      [](rules::PersonForm &f) { f.city = "x"; },
      [](rules::PersonForm &f) { f.documentNumber = "1"; },
      [](rules::PersonForm &f) { f.genderText = "男"; },
      [](rules::PersonForm &f) { f.countryText = "中国"; },
      [](rules::PersonForm &f) { f.documentText = "护照"; },
      [](rules::PersonForm &f) { f.hasPhoto = true; },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    // A fresh form per round keeps earlier edits from adding up and masking a member that is not
    // compared.
    auto f = untouchedForm();
    edits[i](f);
    EXPECT_FALSE(rules::isUntouched(f)) << "edit " << i;
  }
}

TEST(LibraryFormRules, TheNetworkIsCheckedBeforeThePhotoAndThePlate) {
  using rules::SendCheck;
  // Both conditions fail here, so the answer shows which one is asked first.
  EXPECT_EQ(rules::personSendCheck(false, false), SendCheck::NoNetwork);
  EXPECT_EQ(rules::personSendCheck(true, false), SendCheck::NoPhoto);
  EXPECT_EQ(rules::personSendCheck(true, true), SendCheck::Send);
  EXPECT_EQ(rules::plateSendCheck(false, "  "), SendCheck::NoNetwork);
  EXPECT_EQ(rules::plateSendCheck(true, " \t"), SendCheck::BlankPlate);
  EXPECT_EQ(rules::plateSendCheck(true, ""), SendCheck::BlankPlate);
  EXPECT_EQ(rules::plateSendCheck(true, " 京A "), SendCheck::Send);
}

TEST(LibraryFormRules, APhotoAloneBuildsABodyOfEmptyTexts) {
  const auto person =
      rules::personOf(untouchedForm(), 0, 0, std::string(40000, 'j'), 1700000000, 1700000001);
  const auto body = ZQLibraryRecords::peopleBody(person);
  const auto &p = body["PersonInfoList"][0];
  EXPECT_EQ(p["PersonName"], "");
  EXPECT_EQ(p["Gender"], 0);
  EXPECT_EQ(p["Region"]["Nation"], "");
  EXPECT_EQ(p["Region"]["Province"], "");
  EXPECT_EQ(p["Region"]["City"], "");
  EXPECT_EQ(p["IdentificationList"][0]["Type"], 0);
  EXPECT_EQ(p["IdentificationList"][0]["Number"], "");
  // The two clocks differ by one second to tell them apart: 1700000000 becomes both LastChange
  // values, 1700000001 appears in the file name alone.
  EXPECT_EQ(p["LastChange"], 1700000000);
  EXPECT_EQ(p["ImageList"][0]["LastChange"], 1700000000);
  EXPECT_EQ(p["ImageList"][0]["Name"], "face1700000001.jpg");
  // Size counts base64 characters: 40000 bytes make 13334 groups of three, the last one padded,
  // and 13334 * 4 = 53336.
  EXPECT_EQ(p["ImageList"][0]["Size"], 53336);
  EXPECT_EQ(person.faceImageInfo.faceImageSize, 40000);
}

TEST(LibraryFormRules, AChosenCountryGoesByItsShownName) {
  auto f = untouchedForm();
  f.countryText = "中国";
  f.name = "张三";
  f.province = "浙江";
  f.city = "杭州";
  f.documentNumber = "330100";
  const auto person = rules::personOf(f, 2, 99, "jpeg", 5, 5);
  EXPECT_EQ(person.regionInfo.country, "中国");
  EXPECT_EQ(person.regionInfo.province, "浙江");
  EXPECT_EQ(person.regionInfo.city, "杭州");
  EXPECT_EQ(person.Gender, 2);
  EXPECT_EQ(person.identificationType, 99);
  EXPECT_EQ(person.identificationNumber, "330100");
  EXPECT_EQ(person.PersonName, "张三");
  const auto car = rules::plateOf("京A", 9);
  EXPECT_EQ(ZQLibraryRecords::carBody(car)["VehicleInfoList"][0]["PlateAttr"]["Plate"],
            "%e4%ba%ac%41");
  EXPECT_EQ(car.LastChange, 9);
}

TEST(LibraryFormRules, InsetsByOrientationAndScreenClass) {
  using rules::Insets;
  struct Row {
    int orientation;
    bool notched, tablet;
    std::optional<Insets> form;
  };
  // Insets are listed as left, right, bottom, top bar. In notched landscape the right inset grows
  // by the left one, 47 + 44 = 91. Orientations 0 and 5 lie just outside 1..4 and give no insets.
  const std::vector<Row> rows = {
      {1, false, false, Insets{0, 47, 15, 64}}, {2, true, false, Insets{0, 47, 15, 88}},
      {3, true, false, Insets{44, 91, 36, 64}}, {4, false, false, Insets{0, 47, 15, 64}},
      {3, false, true, Insets{0, 47, 35, 64}},  {0, true, false, std::nullopt},
      {5, false, false, std::nullopt},
  };
  for (const Row &r : rows)
    EXPECT_EQ(rules::formInsets(r.orientation, r.notched, r.tablet), r.form);
  EXPECT_EQ(rules::listInsets(3, true)->left, 44);
  EXPECT_EQ(rules::listInsets(1, true)->topBar, 88);
  EXPECT_FALSE(rules::listInsets(0, true));
  // A row's content starts 10 in, plus the 44 of a notched landscape screen: 54.
  EXPECT_EQ(rules::cellLeftInset(3, true), 54);
  EXPECT_EQ(rules::cellLeftInset(3, false), 10);
  EXPECT_EQ(rules::cellLeftInset(1, true), 10);
}
