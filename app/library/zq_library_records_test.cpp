/*
 * Feeds hand-written JSON replies to the record readers and compares the request bodies with the
 * expected JSON. The list test covers boundary IDs and wrong shapes, the body tests fix the exact
 * keys and encodings, and the last one runs a table of replies through both import result
 * functions. No device or network takes part.
 */
#include "app/library/zq_library_records.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(LibraryRecords, ListsKeepOnlyEntriesWhoseIDCanGoIntoAPath) {
  // Two of the seven entries survive. 2147483648 is one above the largest int32_t and 2147483647
  // is exactly that limit, so the pair pins the boundary; the text ID shows what would otherwise
  // end up inside a request path.
  const json reply = {{"Data",
                       {{"LibList", json::array({{{"ID", 3}, {"Name", "员工"}, {"PersonNum", 12}},
                                                 {{"ID", "4/../x"}, {"Name", "path"}},
                                                 {{"ID", -1}, {"Name", "negative"}},
                                                 {{"ID", 2147483648LL}, {"Name", "too big"}},
                                                 {{"ID", 1.5}, {"Name", "fraction"}},
                                                 {{"Name", "no id"}},
                                                 {{"ID", 2147483647}, {"Name", "largest"}}})}}}};
  const auto libs = ZQLibraryRecords::faceLibraries(reply);
  // ASSERT stops the test here on a wrong count, since indexing below would otherwise run past the
  // end.
  ASSERT_EQ(libs.size(), 2u);
  EXPECT_EQ(libs[0]->ID, 3);
  EXPECT_EQ(libs[0]->fileName, "员工");
  EXPECT_EQ(libs[0]->personNumber, 12);
  EXPECT_EQ(libs[1]->ID, 2147483647);

  const json cars = {{"Data",
                      {{"VehicleLibList", json::array({{{"ID", 7},
                                                        {"Name", "访客"},
                                                        {"vehicleNum", 4},
                                                        {"isMonitored", true},
                                                        {"lastChange", 9}}})}}}};
  const auto carLibs = ZQLibraryRecords::carLibraries(cars);
  ASSERT_EQ(carLibs.size(), 1u);
  EXPECT_EQ(carLibs[0]->vehicleNum, 4);
  EXPECT_TRUE(carLibs[0]->isMonitored);
  EXPECT_EQ(carLibs[0]->lastChange, 9);

  // Replies without the list, or with another shape, give no libraries.
  for (const json &r :
       {json{{"Data", json::object()}}, json{{"Data", {{"LibList", 3}}}}, json::array(), json("x"),
        json{{"Data", {{"VehicleLibList", json::array()}}}}})
    EXPECT_TRUE(ZQLibraryRecords::faceLibraries(r).empty()) << r.dump();
}

TEST(LibraryRecords, PeopleBodyCarriesEveryMemberAndTheBase64Length) {
  ZQFacePersonInfo person;
  person.LastChange = 1700000000;
  // The image clock is one second later than LastChange, so the checks below can tell which of
  // them each member uses.
  person.faceImageInfo = ZQLibraryRecords::faceImage(std::string(40000, '\xff'), 1700000001);
  person.Gender = 2;
  person.identificationType = 99;
  const json body = ZQLibraryRecords::peopleBody(person);
  EXPECT_EQ(body["Num"], 1);
  ASSERT_EQ(body["PersonInfoList"].size(), 1u);
  const json &p = body["PersonInfoList"][0];
  EXPECT_EQ(p["PersonID"], 0);
  EXPECT_EQ(p["Birthday"], "");
  // Empty texts are sent as empty, never left out.
  EXPECT_EQ(p["PersonName"], "");
  // The extra parentheses are needed: the preprocessor does not group by braces, so the commas
  // inside would split the macro's arguments.
  EXPECT_EQ(p["Region"], (json{{"Nation", ""}, {"Province", ""}, {"City", ""}}));
  EXPECT_EQ(p["IdentificationList"], json::array({{{"Type", 99}, {"Number", ""}}}));
  EXPECT_EQ(p["IdentificationNum"], 1);
  EXPECT_EQ(p["ImageNum"], 1);
  const json &image = p["ImageList"][0];
  // 40000 bytes fill 13334 base64 groups of four characters, 53336 in all; "Size" must match the
  // length of "Data".
  EXPECT_EQ(image["Size"], 53336);
  EXPECT_EQ(image["Data"].get<std::string>().size(), 53336u);
  EXPECT_EQ(image["Name"], "face1700000001.jpg");
  EXPECT_EQ(image["LastChange"], 1700000000);
  EXPECT_EQ(image["Type"], 1);
  EXPECT_EQ(image["FaceID"], 0);
  // The record itself keeps the raw JPEG length, so the two sizes differ on purpose.
  EXPECT_EQ(person.faceImageInfo.faceImageSize, 40000);
}

TEST(LibraryRecords, PlateGoesAsPercentEncodedUtf8) {
  ZQCarDetialInfo car;
  car.plate = "京A";
  car.LastChange = 5;
  const json body = ZQLibraryRecords::carBody(car);
  // Comparing the whole body also catches extra keys: the record's ID and reqSeq must not be sent.
  // Every UTF-8 byte is escaped, ASCII included, so "京" gives %e4%ba%ac and "A" gives %41.
  EXPECT_EQ(
      body,
      (json{{"Num", 1},
            {"VehicleInfoList",
             json::array({{{"PlateAttr", {{"Plate", "%e4%ba%ac%41"}}}, {"LastChange", 5}}})}}));
}

TEST(LibraryRecords, ImportResultCodes) {
  // One reply with two different codes separates the functions: a person takes the nested 1002, a
  // plate stays with the outer 1.
  const json faceFailed = {
      {"ResponseCode", 1},
      {"Data",
       {{"PersonList", json::array({{{"FaceList", json::array({{{"ResultCode", 1002}}})}}})}}}};
  struct Case {
    int64_t zeze;
    json response;
    int64_t person, plate;
  } cases[] = {
      {0, {{"ResponseCode", 0}}, 0, 0},
      {0, json::object(), 0, 0},
      {0, faceFailed, 1002, 1},
      // A refusal without a face result still fails, with its own code.
      {0, {{"ResponseCode", 7}}, 7, 7},
      {0, {{"ResponseCode", 7}, {"Data", {{"PersonList", json::array()}}}}, 7, 7},
      {-1, json(), -1, -1},
      {401, faceFailed, 401, 401},
  };
  // Each row goes through both functions, and the streamed response identifies the row that
  // failed. The last row shows that a client code of 401 wins over both codes in the reply.
  for (const Case &c : cases) {
    EXPECT_EQ(ZQLibraryRecords::personImportResult(c.zeze, c.response), c.person) << c.response;
    EXPECT_EQ(ZQLibraryRecords::plateImportResult(c.zeze, c.response), c.plate) << c.response;
  }
}
