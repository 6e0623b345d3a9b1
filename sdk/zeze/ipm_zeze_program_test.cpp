// The publishing family's program form against the simulated server: the
// member order of every object the writer makes, the writer's edge cases,
// the style readers, a three-page program with every kind of content item
// added and read back equal, the content read's counts and cuts, the
// deletion's results, and the program list's pages.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "sdk/zeze/ipm_zeze_release.h"
#include "sdk/zeze/ipm_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

using ipm_test::Formatted;
using ipm_test::Seen;

// Adds nothing to the shared fixture. It gives the tests below a suite name of their own, and
// gtest builds a new object of it for each test.
class IpmProgram : public ipm_test::IpmZezeTest {};

// ---- a program with every member set ----

template <size_t N>
void put(char (&field)[N], const std::string &text) {
  // N comes from the array itself, so a plain pointer will not compile here. Longer text is cut to
  // N - 1 characters and always terminated. The bytes after the terminator stay as they were, so a
  // record must start zeroed if it is later compared whole with memcmp.
  std::snprintf(field, N, "%s", text.c_str());
}

// Each number in the record is a different offset from the seed, so two members swapped on the way
// out or back show up in the comparison. The flags are kept to 0 or 1 because only the lowest bit
// goes out: a 3 would come back as 1 and the byte comparison would fail.
tagTALVEXIPMFontInfo font(uint32_t seed) {
  tagTALVEXIPMFontInfo f{};
  f.udwFont = seed + 1;
  f.udwSize = seed + 2;
  f.udwReferFontSize = seed + 3;
  f.udwGap = seed + 4;
  f.udwLeftRightAlignment = seed + 5;
  f.udwUpDownAlignment = seed + 6;
  f.udwColor = 0xFF0000u + seed;
  f.udwScrollType = seed + 7;
  f.udwScrollSpeed = seed + 8;
  f.udwReferFontGap = seed + 9;
  f.bBold = 1;
  // Odd seeds set the flag and even ones clear it, so the round trip carries both values.
  f.bSlope = seed & 1;
  f.bUnderline = 1;
  f.udwLineSpace = seed + 10;
  return f;
}

// Width and height use offsets 40 and 20, so a swap of the two cannot go unnoticed, and the font
// and background follow the same seed.
tagTALVEXIPMCellDisplayStyle cell(uint32_t seed) {
  tagTALVEXIPMCellDisplayStyle c{};
  c.udwCellWidth = seed + 40;
  c.udwCellHeight = seed + 20;
  c.stFontInfo = font(seed);
  c.stBackground = {seed + 1, 0x00FF00u + seed};
  return c;
}

// The arrays of the records the test sends, kept alive for the request.
struct Owned {
  // Adding to a list does not move the elements it holds, so the references that emplace_back
  // returns stay valid as further arrays join. An inner vector must not grow once its data() has
  // been put into a record, since growth may move its elements.
  std::list<std::vector<tagTALVEXIPMFieldDisplayStyle>> fields;
  std::list<std::vector<tagTALVEXIPMSpecialCellDisplayStyle>> cells;
  std::list<std::vector<tagTALVEXIPMTableDisplayStyle>> tables;
  std::list<std::vector<tagTALVEXIPMAreaContentItem>> items;
  std::list<std::vector<tagTALVEXIPMBlockInfo>> blocks;
  // One plain vector is enough here, because program() sizes it once before taking any reference.
  // A second program() call on the same Owned refills these very elements, so a record from the
  // first call would then show the new pages.
  std::vector<tagTALVEXIPMProgramPageInfo> pages;
};

// Gives d two tables, each with three fields and two special cells. The arrays belong to o, so d
// is usable only while o lives, and it must not be handed to releaseIPMRecord, which is for arrays
// made by the readers.
void fillTable(Owned &o, uint32_t seed, tagTALVEXIPMDatabaseDisplay &d) {
  d.udwID = seed + 300;
  d.udwTotalPlayTime = seed + 301;
  d.udwPagePlayTime = seed + 302;
  d.udwRefreshInterval = seed + 303;
  d.udwTransparency = seed + 304;
  // Makes a vector of two zeroed tables inside the list and returns a reference to it. Starting
  // from zero matters because put() writes only up to the terminator, while expectSameTables
  // compares the titles byte by byte.
  std::vector<tagTALVEXIPMTableDisplayStyle> &tables = o.tables.emplace_back(2);
  for (uint32_t t = 0; t < tables.size(); ++t) {
    tagTALVEXIPMTableDisplayStyle &s = tables[t];
    // This member is a plain number, not a flag, so 5 has to come back as 5. Treated as a flag it
    // would come back as 1.
    s.stTableTitleDisplayStyle.udwEnabled = 5;
    put(s.stTableTitleDisplayStyle.szTableTitle, "Arrivals " + std::to_string(seed + t));
    s.stTableTitleDisplayStyle.stFontInfo = font(seed + t + 50);
    s.stTableTitleDisplayStyle.stBackground = {7, 0x123456};
    std::vector<tagTALVEXIPMFieldDisplayStyle> &fields = o.fields.emplace_back(3);
    for (uint32_t f = 0; f < fields.size(); ++f) {
      put(fields[f].szFieldName, "col" + std::to_string(f));
      // Fields 0 and 2 are displayed and field 1 is not, so both values of the flag travel within
      // one array.
      fields[f].bDisplay = f != 1;
      put(fields[f].szAlias, "Column " + std::to_string(f));
    }
    // The header takes the count and the address of the finished array. The fields may still be
    // edited after this, but not added to.
    s.stTableHeaderDisplayStyle = {1, static_cast<uint32_t>(fields.size()), fields.data()};
    s.stBorderInfo.udwType = 2;
    s.stBorderInfo.udwColor = 0xABCDEF;
    s.stBorderInfo.udwWidth = 3;
    s.stCommonCellDisplayStyle = cell(seed + t);
    std::vector<tagTALVEXIPMSpecialCellDisplayStyle> &cells = o.cells.emplace_back(2);
    for (uint32_t c = 0; c < cells.size(); ++c) {
      put(cells[c].szFieldName, "col" + std::to_string(c));
      cells[c].udwRowID = c + 4;
      cells[c].stCellDisplayStyle = cell(seed + 90 + c);
    }
    s.udwSpecialCellDisplayStyleNum = static_cast<uint32_t>(cells.size());
    s.pstSpecialCellDisplayStyleList = cells.data();
    put(s.szCommand, "SELECT name, gate FROM flights WHERE day = 'today'");
    s.udwDisplayCount = 12;
    s.udwDisplayDuration = 30;
  }
  d.udwTableNum = static_cast<uint32_t>(tables.size());
  d.pstTableDisplayStyleList = tables.data();
}

// An item of `type` with every style filled, whatever the type shows.
tagTALVEXIPMAreaContentItem item(Owned &o, uint32_t type, uint32_t seed) {
  // Everything the type does not use is filled as well, since the writer sends all the styles of
  // an item whatever its type. The seed makes the items differ, so one read into another's place
  // would be noticed.
  tagTALVEXIPMAreaContentItem it{};
  it.udwType = type;
  it.udwPlayTime = seed + 10;
  // The IDs start at 2147483648, one above the largest signed 32-bit number. Seed 1 gives
  // 2147483649, which has to survive the trip unchanged even though it does not fit an int.
  it.udwMediaMaterialID = 2147483648u + seed;
  put(it.szPreviewPath, "/preview/" + std::to_string(seed) + ".jpg");
  put(it.szThumbPath, "/thumb/" + std::to_string(seed) + ".jpg");
  it.stCharacterDisplayStyle.stBackground = {seed + 2, 0x0000FFu};
  it.stCharacterDisplayStyle.stFontInfo = font(seed);
  // The quotes and the line break need escaping in JSON. The text is 15 + 1980 = 1995 characters,
  // just below the 1999 that a read keeps (see ContentReadCountsFollowWhatCame), so it tests a
  // nearly full field without being cut.
  put(it.stCharacterDisplayStyle.szContent, "Welcome \"home\"\n" + std::string(1980, 'x'));
  it.stClockStyle.udwDisplayTimeZone = 1;
  put(it.stClockStyle.szTimeZone, "UTC+08:00");
  it.stClockStyle.udwLanguage = 2;
  // Odd types get 1 and even ones 0, so both values occur in every block. The digital and the
  // analog clock are filled in either case.
  it.stClockStyle.udwClockType = type % 2;
  tagTALVEXIPMDigitalClock &dc = it.stClockStyle.stDigitalClock;
  put(dc.szDatetimeDisplayInfo, "yyyy-MM-dd HH:mm:ss");
  dc.udwDateStyle = 3;
  dc.udwTimeFormat = 24;
  dc.udwShowMeridiem = 2;
  dc.bMultiLineMode = 1;
  dc.stFontInfo = font(seed + 5);
  tagTALVEXIPMAnalogClock &ac = it.stClockStyle.stAnalogClock;
  ac.udwShape = 1;
  // The fourth value has all 32 bits set, so a color squeezed through a signed number or a
  // narrower one would not match. The closing {} zeroes a last member that the form does not
  // carry; it has to be zero because the comparison covers it too.
  ac.stHourScaleInfo = {1, 2, 3, 0xFFFFFFFFu, {}};
  ac.stMinuteScaleInfo = {0, 4, 1, 0x808080u, {}};
  ac.stHourHandInfo = {1, 0x111111u, {}};
  ac.stMinuteHandInfo = {0, 0x222222u, {}};
  ac.stSecondHandInfo = {1, 0x333333u, {}};
  ac.bShowDate = 1;
  put(it.szURL, "https://example.invalid/board?id=" + std::to_string(seed));
  it.stPlayEffect.udwDuration = 500;
  it.stPlayEffect.stInEffect = {1, 200, 1, {}};
  it.stPlayEffect.stOutEffect = {2, 300, 0, {}};
  it.stPlayEffect.udwDisplayMode = 3;
  fillTable(o, seed, it.stDatabaseDisplayStyle);
  return it;
}

// Three pages; each block carries the seven kinds of content item.
tagTALVEXIPMProgramInfo program(Owned &o) {
  // Builds 3 pages of 2 blocks of 7 items, 42 items in all. The result is returned by value but
  // points into o, so copying it is fine as long as o outlives every copy.
  tagTALVEXIPMProgramInfo p{};
  p.stBasicInfo.udwProgramID = 0;
  put(p.stBasicInfo.szProgramName, "Lobby loop");
  p.stBasicInfo.udwWidth = 1920;
  p.stBasicInfo.udwHeight = 1080;
  p.stBasicInfo.udwProgramSize = 4096;
  p.stBasicInfo.udwProgramType = 1;
  put(p.stBasicInfo.szUserName, "editor");
  p.stBasicInfo.udwUpdateTime = 1700000000;
  put(p.stBasicInfo.szComments, "three pages");
  o.pages.resize(3);
  for (uint32_t i = 0; i < 3; ++i) {
    tagTALVEXIPMProgramPageInfo &page = o.pages[i];
    // Clears what an earlier call may have left. It also leaves the page without thumbnail data,
    // so the form carries a thumbnail size of 0 and no "ProgramPageThumb" member, which is why
    // kOrder does not list one.
    page = {};
    page.udwProgramPageID = i + 1;
    page.udwSeqNum = i;
    page.udwPlayTimeLength = 60 + i;
    page.udwPlayTimeType = 1;
    put(page.szThumbnailPath, "/thumbs/page" + std::to_string(i) + ".png");
    std::vector<tagTALVEXIPMBlockInfo> &blocks = o.blocks.emplace_back(2);
    for (uint32_t b = 0; b < blocks.size(); ++b) {
      tagTALVEXIPMBlockInfo &block = blocks[b];
      block.udwBlockID = b + 1;
      // The braces are the top left and the bottom right corner. Block 0 spans (0,10) to (90,1070)
      // and block 1 spans (100,10) to (190,1070), so the four numbers of a block are easy to tell
      // apart in the second one.
      block.stAreaInfo = {{b * 100, 10}, {b * 100 + 90, 1070}};
      block.stBorderInfo.udwType = 1;
      block.stBorderInfo.udwColor = 0xC0C0C0u;
      block.stBorderInfo.udwWidth = b + 1;
      block.udwReuse = 1;
      block.udwSyncPlay = b;
      // Starts empty and grows with push_back, which may move the elements, so data() is taken
      // only after the last item is in. Building an item adds to the other lists of o but not to
      // this one. The seeds run from 1 to 217 and none repeats: page 2, block 1, type 7 gives 200
      // + 10 + 7.
      std::vector<tagTALVEXIPMAreaContentItem> &items = o.items.emplace_back();
      for (uint32_t type = 1; type <= 7; ++type)
        items.push_back(item(o, type, i * 100 + b * 10 + type));
      block.udwAreaContentItemNum = static_cast<uint32_t>(items.size());
      block.pstAreaContentItemList = items.data();
    }
    page.udwBlockNum = static_cast<uint32_t>(blocks.size());
    page.pstBlockList = blocks.data();
  }
  p.udwProgramPageNum = 3;
  p.pstProgramPageList = o.pages.data();
  return p;
}

// ---- the member order of every object ----

// Members in order of each object, named by its member name ("[]" for an
// array's elements).
const std::map<std::string, std::string> kOrder = {
    {"", "BasicInfo,ContentInfo"},
    {"BasicInfo",
     "ProgramID,ProgramName,Resolution,ProgramSize,UserName,ProgramType,UpdateTime,Comments"},
    {"Resolution", "Width,Height"},
    {"ContentInfo", "ProgramPageNum,ProgramPageList"},
    {"ProgramPageList[]", "PageBasicInfo,PageContentInfo"},
    {"PageBasicInfo",
     "ProgramPageID,SeqNum,PlayTimeType,PlayTimeLength,ThumbnailPath,ProgramPageThumbSize"},
    {"PageContentInfo", "BlockNum,BlockList"},
    {"BlockList[]",
     "BlockID,Reuse,SyncPlay,AreaInfo,BorderInfo,AreaContentItemNum,AreaContentItemList"},
    {"AreaInfo", "TopLeft,BottomRight"},
    {"TopLeft", "X,Y"},
    {"BottomRight", "X,Y"},
    {"BorderInfo", "Type,Color,Width"},
    {"AreaContentItemList[]",
     "Type,PlayTime,MediaMaterialID,PreviewPath,ThumbPath,URL,CharacterDisplayStyle,ClockStyle,"
     "PlayEffect,DatabaseDisplayStyle"},
    {"CharacterDisplayStyle", "Content,Background,FontInfo"},
    {"Background", "Transparency,Color"},
    {"FontInfo",
     "Font,Size,ReferFontSize,Gap,ReferFontGap,Color,LeftRightAlignment,UpDownAlignment,"
     "ScrollType,ScrollSpeed,LineSpace,Bold,Slope,Underline"},
    {"ClockStyle", "DisplayTimeZone,TimeZone,Language,ClockType,DigitalClock,AnalogClock"},
    {"DigitalClock",
     "DatetimeDisplayInfo,DateStyle,TimeFormat,ShowMeridiem,MultiLineMode,FontInfo"},
    {"AnalogClock",
     "Shape,ShowDate,HourScaleInfo,MinuteScaleInfo,HourHandInfo,MinuteHandInfo,SecondHandInfo"},
    {"HourScaleInfo", "Enabled,Type,Thickness,Color"},
    {"MinuteScaleInfo", "Enabled,Type,Thickness,Color"},
    {"HourHandInfo", "Enabled,Color"},
    {"MinuteHandInfo", "Enabled,Color"},
    {"SecondHandInfo", "Enabled,Color"},
    {"PlayEffect", "Duration,DisplayMode,InEffect,OutEffect"},
    {"InEffect", "EffectType,EffectTime,IsTran"},
    {"OutEffect", "EffectType,EffectTime,IsTran"},
    {"DatabaseDisplayStyle",
     "ID,TotalPlayTime,PagePlayTime,RefreshInterval,Transparency,TableNum,TableDisplayStyleList"},
    {"TableDisplayStyleList[]",
     "TableTitleDisplayStyle,TableHeaderDisplayStyle,BorderInfo,CommonCellDisplayStyle,"
     "SpecialCellDisplayStyleNum,SpecialCellDisplayStyleList,Command,DisplayCount,"
     "DisplayDuration"},
    {"TableTitleDisplayStyle", "Enabled,TableTitle,FontInfo,Background"},
    {"TableHeaderDisplayStyle", "Display,FieldNum,FieldDisplayStyleList"},
    {"FieldDisplayStyleList[]", "FieldName,Display,Alias"},
    {"CommonCellDisplayStyle", "CellWidth,CellHeight,FontInfo,Background"},
    {"SpecialCellDisplayStyleList[]", "FieldName,RowID,CellDisplayStyle"},
    {"CellDisplayStyle", "CellWidth,CellHeight,FontInfo,Background"},
};

// Checks every object below `node` against kOrder; counts the objects seen.
void checkOrder(const cJSON *node, const std::string &name, std::map<std::string, int> &seen) {
  // An array is not counted itself; its elements are checked under its name with "[]" added.
  // Elements that are neither arrays nor objects end at the test below and leave no trace in the
  // counts.
  if (cJSON_IsArray(node)) {
    for (const cJSON *e = node->child; e; e = e->next) checkOrder(e, name + "[]", seen);
    return;
  }
  if (!cJSON_IsObject(node)) return;
  // Counted before the order is looked at, so an object in the wrong order still counts as seen
  // and the caller reports only the real difference.
  ++seen[name];
  std::string members;
  for (const cJSON *c = node->child; c; c = c->next) {
    // Joins the member names with commas, giving "X,Y" for a corner. The recursion happens on the
    // way, so inner objects report before the one that holds them.
    members += (members.empty() ? "" : ",") + std::string(c->string);
    checkOrder(c, c->string, seen);
  }
  // The lookup goes by the member name alone, not by the path to it. A block's "BorderInfo" and a
  // table's therefore share one entry and must keep the same order, as must every "FontInfo" and
  // "Background".
  const auto want = kOrder.find(name);
  // In a helper this leaves only the current call. The walk goes on with the next member, so one
  // run can report several unknown objects.
  ASSERT_NE(want, kOrder.end()) << "an object nobody ordered: " << name;
  EXPECT_EQ(members, want->second) << name;
}

TEST_F(IpmProgram, EveryObjectOfTheProgramFormKeepsItsMemberOrder) {
  Owned o;
  tagTALVEXIPMProgramInfo p = program(o);
  ASSERT_EQ(ipm_.addIPMProgram(&p), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/IPM/Program");
  ASSERT_NE(s.doc, nullptr);
  EXPECT_EQ(s.body, Formatted(s.compact()));  // printed formatted
  std::map<std::string, int> seen;
  // The root has no member name, so it goes by the empty key of kOrder.
  checkOrder(s.doc, "", seen);
  // Every object kind of the form went out: nothing above was left untried.
  for (const auto &kv : kOrder) EXPECT_GT(seen[kv.first], 0) << kv.first;
  EXPECT_EQ(seen["ProgramPageList[]"], 3);
  EXPECT_EQ(seen["AreaContentItemList[]"], 3 * 2 * 7);

  // The change sends the same form to the program's path, printed signed.
  ASSERT_EQ(ipm_.modifyIPMProgram(101, &p), 0);
  // A second record keeps the first request at hand, since the bodies of the two are compared
  // below.
  Seen m;
  last(m);
  EXPECT_EQ(m.method, "PUT");
  EXPECT_EQ(m.target, "/ZEZE/V1.0/IPM/Program/101");
  EXPECT_EQ(m.body, s.body);
}

// ---- the writer's edge cases ----

std::string packed(CIPMZEZE &ipm, const tagTALVEXIPMProgramInfo &p) {
  // Runs the writer alone, with no request sent, and returns its unformatted text so that the
  // tests can search for exact pieces. The failure check is an EXPECT because gtest's ASSERT
  // macros cannot be used in a function that returns a value. The printed text is cJSON's and goes
  // back through cJSON_free.
  cJSON *obj = cJSON_CreateObject();
  EXPECT_EQ(ipm.packageProgramInfo(obj, &p), 0);
  char *text = cJSON_PrintUnformatted(obj);
  std::string out = text;
  cJSON_free(text);
  cJSON_Delete(obj);
  return out;
}

TEST_F(IpmProgram, WriterEdges) {
  tagTALVEXIPMProgramInfo p{};
  // For pages the count gives way to the missing array: 5 announced pages go out as
  // "ProgramPageNum":0 with an empty list. Blocks are treated differently, as the cases below
  // show.
  p.udwProgramPageNum = 5;  // no pages to go with it
  EXPECT_NE(packed(ipm_, p).find(R"("ContentInfo":{"ProgramPageNum":0,"ProgramPageList":[]})"),
            std::string::npos);

  // An array rather than a literal, because the record holds a pointer to non-const char.
  char thumb[] = "iVBORw0KGgo=";
  struct Case {
    const char *name;
    uint32_t size;
    char *text;
    const char *tail;  // the end of "PageBasicInfo"
  } cases[] = {
      {"size 0 with text", 0, thumb, R"("ProgramPageThumbSize":0})"},
      {"size without text", 12, nullptr, R"("ProgramPageThumbSize":0})"},
      {"both", 12, thumb, R"("ProgramPageThumbSize":12,"ProgramPageThumb":"iVBORw0KGgo="})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The thumbnail goes out only when both its size and its text are there. With either one
    // missing, the size is written as 0 and the text member is left out.
    tagTALVEXIPMProgramPageInfo page{};
    page.udwProgramPageThumbSize = c.size;
    page.pszProgramPageThumb = c.text;
    page.udwBlockNum = 2;  // no blocks: two empty objects
    tagTALVEXIPMProgramInfo one{};
    one.udwProgramPageNum = 1;
    one.pstProgramPageList = &page;
    const std::string text = packed(ipm_, one);
    // The tail and the start of "PageContentInfo" are searched for as one piece. This proves that
    // "PageBasicInfo" closes right after the expected members, so a stray "ProgramPageThumb" in
    // the first two cases would be caught.
    EXPECT_NE(
        text.find(std::string(c.tail) + R"(,"PageContentInfo":{"BlockNum":2,"BlockList":[{},{}]})"),
        std::string::npos)
        << text;
  }

  // Flags go out as their lowest bit; a title's "Enabled" as held.
  tagTALVEXIPMFontInfo f{};
  // 3 is binary 11 and goes out as 1; 2 is binary 10 and goes out as 0, although it is not zero.
  // "Underline" is checked for its kind, since a JSON true would not be a number.
  f.bBold = 3;
  f.bSlope = 2;
  f.bUnderline = 1;
  cJSON *obj = cJSON_CreateObject();
  ASSERT_EQ(ipm_.packageFontInfo(obj, &f), 0);
  EXPECT_EQ(cJSON_GetObjectItem(obj, "Bold")->valuedouble, 1);
  EXPECT_EQ(cJSON_GetObjectItem(obj, "Slope")->valuedouble, 0);
  EXPECT_TRUE(cJSON_IsNumber(cJSON_GetObjectItem(obj, "Underline")));
  cJSON_Delete(obj);

  tagTALVEXIPMTableDisplayStyle t{};
  t.stTableTitleDisplayStyle.udwEnabled = 5;
  t.udwSpecialCellDisplayStyleNum = 1;  // no array: one empty object
  tagTALVEXIPMDatabaseDisplay d{};
  d.udwTableNum = 1;
  d.pstTableDisplayStyleList = &t;
  obj = cJSON_CreateObject();
  ASSERT_EQ(ipm_.packageDatabaseDisplay(obj, &d), 0);
  char *text = cJSON_PrintUnformatted(obj);
  EXPECT_NE(std::string(text).find(R"("TableTitleDisplayStyle":{"Enabled":5,)"), std::string::npos);
  EXPECT_NE(std::string(text).find(
                R"("SpecialCellDisplayStyleNum":1,"SpecialCellDisplayStyleList":[{}])"),
            std::string::npos)
      << text;
  cJSON_free(text);
  cJSON_Delete(obj);
}

// Every flag of the form goes out as the number of its lowest bit, and a
// text that fills its field goes out cut to the field.
TEST_F(IpmProgram, FlagsAreTheirLowestBitAndTextsStopAtTheirFields) {
  tagTALVEXIPMFieldDisplayStyle field{};
  field.bDisplay = 3;
  // The field is filled to its last byte with no terminator, so the writer has to stop at the size
  // of the field and not look for an end. The whole field is expected in the output, not one
  // character less.
  std::memset(field.szAlias, 'a', sizeof field.szAlias);
  tagTALVEXIPMTableDisplayStyle t{};
  t.stTableHeaderDisplayStyle = {2, 1, &field};
  tagTALVEXIPMAreaContentItem it{};
  // None of these values is zero, so a writer that tested for nonzero would send 1 for each. By
  // the lowest bit, 2 and 4 give 0 while 3 and 5 give 1, which is what the table of flags below
  // expects.
  it.stClockStyle.stDigitalClock.bMultiLineMode = 2;
  it.stClockStyle.stAnalogClock.bShowDate = 3;
  it.stClockStyle.stAnalogClock.stHourScaleInfo.bEnabled = 2;
  it.stClockStyle.stAnalogClock.stMinuteScaleInfo.bEnabled = 5;
  it.stClockStyle.stAnalogClock.stSecondHandInfo.bEnabled = 4;
  std::memset(it.stClockStyle.szTimeZone, 'z', sizeof it.stClockStyle.szTimeZone);
  it.stDatabaseDisplayStyle.udwTableNum = 1;
  it.stDatabaseDisplayStyle.pstTableDisplayStyleList = &t;
  cJSON *obj = cJSON_CreateObject();
  ASSERT_EQ(ipm_.packageAreaContentItem(obj, &it), 0);
  // Follows a path of member names down from o. cJSON answers a null object with null, so a
  // missing step gives a null result instead of a crash, and the number check in the loop then
  // reports it by name.
  auto at = [](const cJSON *o, std::initializer_list<const char *> path) {
    for (const char *name : path) o = cJSON_GetObjectItem(o, name);
    return o;
  };
  const cJSON *analog = at(obj, {"ClockStyle", "AnalogClock"});
  const cJSON *header =
      at(cJSON_GetArrayItem(at(obj, {"DatabaseDisplayStyle", "TableDisplayStyleList"}), 0),
         {"TableHeaderDisplayStyle"});
  const struct {
    const char *name;
    const cJSON *member;
    int value;
  } flags[] = {
      {"MultiLineMode", at(obj, {"ClockStyle", "DigitalClock", "MultiLineMode"}), 0},
      {"ShowDate", at(analog, {"ShowDate"}), 1},
      {"HourScaleInfo", at(analog, {"HourScaleInfo", "Enabled"}), 0},
      {"MinuteScaleInfo", at(analog, {"MinuteScaleInfo", "Enabled"}), 1},
      {"SecondHandInfo", at(analog, {"SecondHandInfo", "Enabled"}), 0},
      {"header Display", at(header, {"Display"}), 0},
      {"field Display",
       cJSON_GetObjectItem(cJSON_GetArrayItem(at(header, {"FieldDisplayStyleList"}), 0), "Display"),
       1},
  };
  for (const auto &f : flags) {
    // Checked before the value is read, because the member may be null or a JSON true or false. It
    // stops the test at the first such member.
    ASSERT_TRUE(cJSON_IsNumber(f.member)) << f.name;
    EXPECT_EQ(f.member->valuedouble, f.value) << f.name;
  }
  EXPECT_EQ(std::string(at(obj, {"ClockStyle", "TimeZone"})->valuestring),
            std::string(sizeof it.stClockStyle.szTimeZone, 'z'));
  EXPECT_EQ(std::string(cJSON_GetObjectItem(
                            cJSON_GetArrayItem(at(header, {"FieldDisplayStyleList"}), 0), "Alias")
                            ->valuestring),
            std::string(sizeof field.szAlias, 'a'));
  cJSON_Delete(obj);
}

TEST_F(IpmProgram, MissingArgumentsAreRefusedWithTheirLines) {
  tagTALVEXIPMProgramInfo p{};
  tagTALVEXIPMAreaContentItem it{};
  tagTALVEXIPMDatabaseDisplay d{};
  tagTALVEXIPMFontInfo f{};
  tagTALVEXIPMBorderInfo b{};
  tagTALVEXIPMAnalogClockScaleInfo sc{};
  tagTALVEXIPMAnalogClockHandleInfo h{};
  // Serves as the valid object for the calls whose record is missing. No successful call uses it,
  // so it must still be empty at the end.
  cJSON *obj = cJSON_CreateObject();
  struct Case {
    const char *line;
    std::function<int()> call;
  } cases[] = {
      {"Invalid param, pJsProgramInfo : ", [&] { return ipm_.packageProgramInfo(nullptr, &p); }},
      {"Invalid param, pJsAreaContentItem : ",
       [&] { return ipm_.packageAreaContentItem(nullptr, &it); }},
      {"Invalid param, pstAreaContentItem : ",
       [&] { return ipm_.packageAreaContentItem(obj, nullptr); }},
      {"Invalid param, pJsDatabaseDisplayStyle : ",
       [&] { return ipm_.packageDatabaseDisplay(nullptr, &d); }},
      {"Invalid param, pstDatabaseDisplay : ",
       [&] { return ipm_.packageDatabaseDisplay(obj, nullptr); }},
      {"Invalid param, pJsFontInfo : ", [&] { return ipm_.packageFontInfo(nullptr, &f); }},
      {"Invalid param, pJsBorderInfo : ", [&] { return ipm_.packageBorderInfo(nullptr, &b); }},
      {"Invalid param, pJsAnalogClockScaleInfo : ",
       [&] { return ipm_.packageAnalogClockScaleStyle(nullptr, &sc); }},
      {"Invalid param, pJsAnalogClockHandleInfo : ",
       [&] { return ipm_.packageAnalogClockHandleInfo(nullptr, &h); }},
      {"Invalid param, pJsFontInfo : ", [&] { return ipm_.parseFontInfo(nullptr, &f); }},
      {"Invalid param, pJsBorderInfo : ", [&] { return ipm_.parseBorderInfo(nullptr, &b); }},
      {"Invalid param, pJsAnalogClockScaleInfo : ",
       [&] { return ipm_.parseAnalogClockScaleInfo(nullptr, &sc); }},
      {"Invalid param, pJsAnalogClockHandleInfo : ",
       [&] { return ipm_.parseAnalogClockHandleInfo(nullptr, &h); }},
      {"Invalid param, pJsAreaContentItem : ",
       [&] { return ipm_.getAreaContentItem(nullptr, &it); }},
      {"Invalid param, pstAreaContentItem : ",
       [&] { return ipm_.getAreaContentItem(obj, nullptr); }},
      {"Invalid param, pJsDatabaseDisplay : ",
       [&] { return ipm_.parseDatabaseDisplay(nullptr, &d); }},
      {"Invalid param, pstIPMDataBaseDisplay : ",
       [&] { return ipm_.parseDatabaseDisplay(obj, nullptr); }},
  };
  // Each line is compared only up to its colon and blank, so whatever is logged after that does
  // not matter. Writers and readers mostly name their arguments alike, but for the database
  // display the names differ, and the table keeps them apart.
  for (const Case &c : cases) {
    int rc = 0;
    const std::string log = logOf([&] { rc = c.call(); });
    EXPECT_EQ(rc, 102) << c.line;
    EXPECT_NE(log.find(c.line), std::string::npos) << c.line << " / " << log;
  }
  EXPECT_EQ(obj->child, nullptr);  // nothing written
  cJSON_Delete(obj);
}

TEST_F(IpmProgram, StyleReadersReadNumbersOnly) {
  tagTALVEXIPMFontInfo f{};
  // Set beforehand because the object below has no "Gap": the reader must leave the 9 alone and
  // not put a 0 there.
  f.udwGap = 9;
  cJSON *obj = cJSON_Parse(R"({"Size":"12","Bold":true,"Slope":2,"Underline":0,"Font":3})");
  EXPECT_EQ(ipm_.parseFontInfo(obj, &f), 0);
  EXPECT_EQ(f.udwSize, 0u);  // a number in quotes is no number
  EXPECT_EQ(f.udwFont, 3u);
  EXPECT_EQ(f.udwGap, 9u);  // missing: kept
  EXPECT_EQ(f.bBold, 1);    // the SDK's flag getter takes the literal true
  // A read flag is 1 for any nonzero number, so 2 reads as 1. The writer goes by the lowest bit
  // and would send the same 2 as 0, so the two directions agree only on 0 and 1.
  EXPECT_EQ(f.bSlope, 1);
  EXPECT_EQ(f.bUnderline, 0);
  cJSON_Delete(obj);

  tagTALVEXIPMBorderInfo b{};
  b.udwWidth = 4;
  // The color is the largest unsigned 32-bit number. cJSON's valueint stops at the largest int,
  // 2147483647, so a reader that took the color from it would fail here.
  obj = cJSON_Parse(R"({"Type":1,"Color":4294967295})");
  EXPECT_EQ(ipm_.parseBorderInfo(obj, &b), 0);
  EXPECT_EQ(b.udwType, 1u);
  EXPECT_EQ(b.udwColor, 4294967295u);
  EXPECT_EQ(b.udwWidth, 4u);
  cJSON_Delete(obj);
}

// ---- the whole program, there and back ----

#define EXPECT_SAME_BYTES(a, b, upto) \
  EXPECT_EQ(std::memcmp(&(a), &(b), offsetof(std::remove_reference_t<decltype(a)>, upto)), 0)

void expectSameTables(const tagTALVEXIPMDatabaseDisplay &got,
                      const tagTALVEXIPMDatabaseDisplay &sent) {
  // Compares the bytes that lie before the array pointer. The pointer itself has to differ, as the
  // sent array and the read one are separate, so the tables are compared one by one below.
  EXPECT_SAME_BYTES(got, sent, pstTableDisplayStyleList);
  // The loop runs over the sent count and indexes the read array with it, so unequal counts must
  // stop the helper here. Only the helper returns; the test that called it goes on.
  ASSERT_EQ(got.udwTableNum, sent.udwTableNum);
  for (uint32_t t = 0; t < sent.udwTableNum; ++t) {
    const tagTALVEXIPMTableDisplayStyle &g = got.pstTableDisplayStyleList[t];
    const tagTALVEXIPMTableDisplayStyle &s = sent.pstTableDisplayStyleList[t];
    // A comparison of the whole title, including the bytes after the end of its text. It holds
    // only because both sides started out zeroed.
    EXPECT_EQ(std::memcmp(&g.stTableTitleDisplayStyle, &s.stTableTitleDisplayStyle,
                          sizeof s.stTableTitleDisplayStyle),
              0);
    const auto &gh = g.stTableHeaderDisplayStyle;
    const auto &sh = s.stTableHeaderDisplayStyle;
    EXPECT_EQ(gh.bDisplay, sh.bDisplay);
    ASSERT_EQ(gh.udwFieldNum, sh.udwFieldNum);
    // The fields contain no pointers, so the array can be compared in one piece, three elements in
    // this test. The special cells further down are compared in the same way.
    EXPECT_EQ(std::memcmp(gh.pstFieldDisplayStyleList, sh.pstFieldDisplayStyleList,
                          sh.udwFieldNum * sizeof *sh.pstFieldDisplayStyleList),
              0);
    EXPECT_EQ(std::memcmp(&g.stBorderInfo, &s.stBorderInfo, sizeof s.stBorderInfo), 0);
    EXPECT_EQ(std::memcmp(&g.stCommonCellDisplayStyle, &s.stCommonCellDisplayStyle,
                          sizeof s.stCommonCellDisplayStyle),
              0);
    ASSERT_EQ(g.udwSpecialCellDisplayStyleNum, s.udwSpecialCellDisplayStyleNum);
    EXPECT_EQ(
        std::memcmp(g.pstSpecialCellDisplayStyleList, s.pstSpecialCellDisplayStyleList,
                    s.udwSpecialCellDisplayStyleNum * sizeof *s.pstSpecialCellDisplayStyleList),
        0);
    EXPECT_STREQ(g.szCommand, s.szCommand);
    EXPECT_EQ(g.udwDisplayCount, s.udwDisplayCount);
    EXPECT_EQ(g.udwDisplayDuration, s.udwDisplayDuration);
  }
}

TEST_F(IpmProgram, ThreePagesWithEveryItemKindComeBackAsSent) {
  Owned o;
  tagTALVEXIPMProgramInfo p = program(o);
  ASSERT_EQ(ipm_.addIPMProgram(&p), 0);  // the server numbers it 101

  std::list<tagTALVEXIPMProgramPageInfo> pages(1);  // one already there stays first
  pages.front().udwProgramPageID = 77;
  ASSERT_EQ(ipm_.getIPMProgramContentInfoList(101, pages), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "GET");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/IPM/Program/101");
  EXPECT_EQ(s.body, "");
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages.front().udwProgramPageID, 77u);
  // Skips the page that was in the list before the call, so that the read pages line up with
  // o.pages from index 0.
  auto got = std::next(pages.begin());
  for (uint32_t i = 0; i < 3; ++i, ++got) {
    SCOPED_TRACE("page " + std::to_string(i));
    const tagTALVEXIPMProgramPageInfo &sent = o.pages[i];
    EXPECT_EQ(got->udwProgramPageID, sent.udwProgramPageID);
    EXPECT_EQ(got->udwSeqNum, sent.udwSeqNum);
    EXPECT_EQ(got->udwPlayTimeLength, sent.udwPlayTimeLength);
    EXPECT_EQ(got->udwPlayTimeType, sent.udwPlayTimeType);
    EXPECT_EQ(got->pszProgramPageThumb, nullptr);
    EXPECT_STREQ(got->szThumbnailPath, sent.szThumbnailPath);
    ASSERT_EQ(got->udwBlockNum, sent.udwBlockNum);
    for (uint32_t b = 0; b < sent.udwBlockNum; ++b) {
      const tagTALVEXIPMBlockInfo &gb = got->pstBlockList[b];
      const tagTALVEXIPMBlockInfo &sb = sent.pstBlockList[b];
      // Covers the members of the block that lie before its item pointer; the items are compared
      // in the loop.
      EXPECT_SAME_BYTES(gb, sb, pstAreaContentItemList);
      ASSERT_EQ(gb.udwAreaContentItemNum, sb.udwAreaContentItemNum);
      for (uint32_t k = 0; k < sb.udwAreaContentItemNum; ++k) {
        SCOPED_TRACE("item " + std::to_string(k));
        const tagTALVEXIPMAreaContentItem &gi = gb.pstAreaContentItemList[k];
        const tagTALVEXIPMAreaContentItem &si = sb.pstAreaContentItemList[k];
        // Stops at the database display, whose tables hang on pointers and need expectSameTables.
        EXPECT_SAME_BYTES(gi, si, stDatabaseDisplayStyle);
        expectSameTables(gi.stDatabaseDisplayStyle, si.stDatabaseDisplayStyle);
      }
    }
  }
  // The list owns the page records but not the arrays they point to, so each page is released
  // before the list goes. The first page has no blocks, which the release has to accept.
  for (tagTALVEXIPMProgramPageInfo &page : pages) releaseIPMRecord(&page);
  EXPECT_EQ(pages.back().pstBlockList, nullptr);
  EXPECT_EQ(pages.back().udwBlockNum, 0u);
  releaseIPMRecord(&pages.back());  // twice is harmless
}

// ---- the content read's counts and cuts ----

TEST_F(IpmProgram, ContentReadCountsFollowWhatCame) {
  // Both texts are longer than the fields that take them: 200 characters are cut to 127 and 2500
  // to 1999, as checked further down.
  const std::string url(200, 'u'), content(2500, 'c');
  struct Case {
    const char *name;
    std::string data;
    std::function<void(const std::list<tagTALVEXIPMProgramPageInfo> &)> check;
  } cases[] = {
      {"3 announced, 2 sent", R"({"ProgramPageNum":3,"ProgramPageList":[{},{}]})",
       [](auto &l) { EXPECT_EQ(l.size(), 2u); }},
      {"0 announced", R"({"ProgramPageNum":0,"ProgramPageList":[{}]})",
       [](auto &l) { EXPECT_EQ(l.size(), 0u); }},
      {"no list", R"({"ProgramPageNum":2})", [](auto &l) { EXPECT_EQ(l.size(), 0u); }},
      {"page without content",
       R"({"ProgramPageNum":1,"ProgramPageList":[{"PageBasicInfo":{"ProgramPageID":9}}]})",
       [](auto &l) {
         // This ASSERT leaves only the lambda, but that is enough to keep front() from being
         // called on an empty list.
         ASSERT_EQ(l.size(), 1u);
         EXPECT_EQ(l.front().udwProgramPageID, 9u);
         EXPECT_EQ(l.front().udwBlockNum, 0u);
         EXPECT_EQ(l.front().pstBlockList, nullptr);
       }},
      {"4 blocks announced, 2 sent",
       R"({"ProgramPageNum":1,"ProgramPageList":[{"PageContentInfo":{"BlockNum":4,"BlockList":[{"BlockID":1},{"BlockID":2}]}}]})",
       [](auto &l) {
         ASSERT_EQ(l.front().udwBlockNum, 2u);
         EXPECT_EQ(l.front().pstBlockList[1].udwBlockID, 2u);
       }},
      {"a huge count, one block",
       R"({"ProgramPageNum":4294967295,"ProgramPageList":[{"PageContentInfo":{"BlockNum":4294967295,"BlockList":[{"AreaContentItemNum":4000000000,"AreaContentItemList":[{"Type":1}]}]}}]})",
       [](auto &l) {
         // The announced numbers run into billions while one page, one block and one item came.
         // Memory reserved by the count alone would be enormous, so each array is sized by the
         // elements actually present.
         ASSERT_EQ(l.size(), 1u);
         ASSERT_EQ(l.front().udwBlockNum, 1u);
         ASSERT_EQ(l.front().pstBlockList[0].udwAreaContentItemNum, 1u);
         EXPECT_EQ(l.front().pstBlockList[0].pstAreaContentItemList[0].udwType, 1u);
       }},
      {"elements of other types",
       R"({"ProgramPageNum":3,"ProgramPageList":[7,"x",{"PageContentInfo":{"BlockNum":2,"BlockList":[3,{"AreaContentItemNum":1,"AreaContentItemList":["t"]}]}}]})",
       [](auto &l) {
         // An element that is no object still takes its place: 7 and "x" become pages without
         // blocks, the 3 a block without items and the "t" an item of type 0. Positions in the
         // arrays thus match positions in the reply.
         ASSERT_EQ(l.size(), 3u);
         EXPECT_EQ(l.front().udwBlockNum, 0u);
         ASSERT_EQ(l.back().udwBlockNum, 2u);
         EXPECT_EQ(l.back().pstBlockList[0].udwAreaContentItemNum, 0u);
         ASSERT_EQ(l.back().pstBlockList[1].udwAreaContentItemNum, 1u);
         EXPECT_EQ(l.back().pstBlockList[1].pstAreaContentItemList[0].udwType, 0u);
       }},
      {"2 blocks, no list",
       R"({"ProgramPageNum":1,"ProgramPageList":[{"PageContentInfo":{"BlockNum":2}}]})",
       [](auto &l) {
         EXPECT_EQ(l.front().udwBlockNum, 0u);
         EXPECT_EQ(l.front().pstBlockList, nullptr);
       }},
      {"items and tables",
       R"({"ProgramPageNum":1,"ProgramPageList":[{"PageContentInfo":{"BlockNum":1,"BlockList":[{"AreaContentItemNum":3,"AreaContentItemList":[)"
       R"({"Type":4,"MediaMaterialID":8},)"
       R"({"URL":")" +
           url + R"(","CharacterDisplayStyle":{"Content":")" + content +
           R"("}},)"
           R"({"DatabaseDisplayStyle":{"TableNum":2,"ID":5}},)"
           R"({"DatabaseDisplayStyle":{"TableNum":1,"TableDisplayStyleList":[{"TableHeaderDisplayStyle":{"FieldNum":5,"FieldDisplayStyleList":[{"FieldName":"a"},{},{"Alias":"c","Display":1}]},"SpecialCellDisplayStyleNum":9,"SpecialCellDisplayStyleList":[{"RowID":3}]}]}})"
           R"(]}]}}]})",
       [&](auto &l) {
         const tagTALVEXIPMBlockInfo &b = l.front().pstBlockList[0];
         // Four items came but three are announced, so the smaller announced count wins and the
         // last one is dropped. Its tables are read separately after the loop.
         ASSERT_EQ(b.udwAreaContentItemNum, 3u);
         const tagTALVEXIPMAreaContentItem &only = b.pstAreaContentItemList[0];
         EXPECT_EQ(only.udwType, 4u);
         EXPECT_EQ(only.udwMediaMaterialID, 8u);
         // The first item has two members in the reply, so it must equal a zeroed record with just
         // those two set. This fails if new records are not cleared before they are filled.
         tagTALVEXIPMAreaContentItem zero{};
         zero.udwType = 4;
         zero.udwMediaMaterialID = 8;
         EXPECT_EQ(std::memcmp(&only, &zero, sizeof zero), 0);
         EXPECT_EQ(std::string(b.pstAreaContentItemList[1].szURL), url.substr(0, 127));
         EXPECT_EQ(std::string(b.pstAreaContentItemList[1].stCharacterDisplayStyle.szContent),
                   content.substr(0, 1999));
         const tagTALVEXIPMDatabaseDisplay &none =
             b.pstAreaContentItemList[2].stDatabaseDisplayStyle;
         // The ID is read although the table list is missing. The announced count of 2 is brought
         // down to 0, so nobody walks a null array by it.
         EXPECT_EQ(none.udwID, 5u);
         EXPECT_EQ(none.udwTableNum, 0u);
         EXPECT_EQ(none.pstTableDisplayStyleList, nullptr);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/IPM/Program/7", c.data);
    std::list<tagTALVEXIPMProgramPageInfo> pages;
    ASSERT_EQ(ipm_.getIPMProgramContentInfoList(7, pages), 0);
    c.check(pages);
    // Released after the check, which looks into the arrays.
    for (tagTALVEXIPMProgramPageInfo &page : pages) releaseIPMRecord(&page);
  }

  // The table styles read by the helper itself: fields and special cells cut
  // to what came.
  cJSON *obj = cJSON_Parse(
      R"({"TableNum":1,"TableDisplayStyleList":[{"TableHeaderDisplayStyle":{"FieldNum":5,"FieldDisplayStyleList":[{"FieldName":"a"},{},{"Alias":"c","Display":1}]},"SpecialCellDisplayStyleNum":9,"SpecialCellDisplayStyleList":[{"RowID":3}]}]})");
  tagTALVEXIPMDatabaseDisplay d{};
  ASSERT_EQ(ipm_.parseDatabaseDisplay(obj, &d), 0);
  ASSERT_EQ(d.udwTableNum, 1u);
  const tagTALVEXIPMTableDisplayStyle &t = d.pstTableDisplayStyleList[0];
  // 5 fields are announced and 3 came, so 3 are kept. The empty one in the middle keeps its place,
  // which is why "c" is found at index 2. In the same way 9 announced special cells become 1.
  ASSERT_EQ(t.stTableHeaderDisplayStyle.udwFieldNum, 3u);
  EXPECT_STREQ(t.stTableHeaderDisplayStyle.pstFieldDisplayStyleList[0].szFieldName, "a");
  EXPECT_STREQ(t.stTableHeaderDisplayStyle.pstFieldDisplayStyleList[2].szAlias, "c");
  EXPECT_EQ(t.stTableHeaderDisplayStyle.pstFieldDisplayStyleList[2].bDisplay, 1);
  ASSERT_EQ(t.udwSpecialCellDisplayStyleNum, 1u);
  EXPECT_EQ(t.pstSpecialCellDisplayStyleList[0].udwRowID, 3u);
  releaseIPMRecord(&d);
  EXPECT_EQ(d.pstTableDisplayStyleList, nullptr);
  cJSON_Delete(obj);

  // A failed read leaves the caller's list as it was.
  std::list<tagTALVEXIPMProgramPageInfo> pages(2);
  const std::string log =
      logOf([&] { EXPECT_EQ(ipm_.getIPMProgramContentInfoList(12345, pages), 40004); });
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_NE(log.find("operation fail, retcode : 40004"), std::string::npos) << log;
}

// ---- deletion ----

TEST_F(IpmProgram, DeletionResults) {
  // The second ID is the largest unsigned 32-bit number. It goes out signed, as -1 in the expected
  // bodies, and comes back in the replies as 4294967295.
  uint32_t ids[] = {101, 4294967295u};
  struct Case {
    const char *name;
    tagTALVEXIDList list;
    const char *body;  // compact
    const char *data;  // the reply's "Data"
    int rc;
    // This is the count from the reply, not the number of entries written. In the last case the
    // reply says 3 while 1 entry is written, because writing stops at the number of IDs sent.
    uint32_t num;      // udwNum after
    int written;       // entries written
    const char *line;  // logged, or null
  } cases[] = {
      {"empty list",
       {0, ids},
       R"({"Num":0})",
       R"({"Num":0,"Result":[]})",
       205,
       0,
       0,
       "Parse response failed"},
      {"no ID array",
       {2, nullptr},
       R"({"Num":0})",
       R"({"Num":1})",
       204,
       1,
       0,
       "Parse response failed, Result Data is NULL"},
      {"3 announced, 2 results",
       {2, ids},
       R"({"Num":2,"ProgramIDList":[101,-1]})",
       R"({"Num":3,"Result":[{"ID":101,"ResultCode":0},{"ID":4294967295,"ResultCode":40004}]})",
       0,
       3,
       2,
       nullptr},
      {"more results than IDs sent",
       {1, ids},
       R"({"Num":1,"ProgramIDList":[101]})",
       R"({"Num":3,"Result":[{"ID":101,"ResultCode":0},{"ID":7,"ResultCode":1},{"ID":8,"ResultCode":1}]})",
       0,
       3,
       1,
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("DELETE /ZEZE/V1.0/IPM/Program", c.data);
    tagTALVEXBatchResult out[3];
    // The 9s mark entries that were not written. No reply uses 9 as an ID, so an ID that is still
    // 9 means that the entry was left alone.
    for (auto &r : out) r = {9, 9, 9};
    tagTALVEXIDList list = c.list;
    tagTALVEXBatchResultList results{0, out};
    // A start value that no case expects, so it cannot pass for a result.
    int rc = -7;
    const std::string log = logOf([&] { rc = ipm_.delIPMProgram(&list, &results); });
    EXPECT_EQ(rc, c.rc);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, "DELETE");
    EXPECT_EQ(s.target, "/ZEZE/V1.0/IPM/Program");
    EXPECT_EQ(s.body, Formatted(c.body));
    EXPECT_EQ(results.udwNum, c.num);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(out[i].udwReqSeq, 9u);  // never written
      // Entries below the expected number must have changed and the others must not, which catches
      // both a missing entry and a write past the end.
      EXPECT_EQ(out[i].udwID != 9, i < c.written) << i;
    }
    if (c.written == 2) {
      EXPECT_EQ(out[1].udwID, 4294967295u);
      EXPECT_EQ(out[1].udwResultCode, 40004u);
    }
    if (c.line)
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    else
      EXPECT_EQ(log.find("Parse response failed"), std::string::npos) << log;
  }

  // Against the server's own programs: one known, one not.
  Owned o;
  tagTALVEXIPMProgramInfo p = program(o);
  // Clears the canned replies. The loop left one for this same request, and it would stand in for
  // the server's own answer.
  state(R"("canned":{})");
  ASSERT_EQ(ipm_.addIPMProgram(&p), 0);
  tagTALVEXBatchResult out[2]{};
  tagTALVEXIDList list{2, ids};
  tagTALVEXBatchResultList results{0, out};
  // The call succeeds although one of the two IDs is unknown. The failure of a single ID shows
  // only in its own entry: 0 for program 101 and 40004 for the other.
  ASSERT_EQ(ipm_.delIPMProgram(&list, &results), 0);
  EXPECT_EQ(results.udwNum, 2u);
  EXPECT_EQ(out[0].udwID, 101u);
  EXPECT_EQ(out[0].udwResultCode, 0u);
  EXPECT_EQ(out[1].udwResultCode, 40004u);
}

// ---- the program list, page by page ----

TEST_F(IpmProgram, ProgramPagesAppendInOrder) {
  Owned o;
  tagTALVEXIPMProgramInfo p = program(o);
  for (int i = 0; i < 5; ++i) {
    std::snprintf(p.stBasicInfo.szProgramName, sizeof p.stBasicInfo.szProgramName, "P%d", i);
    ASSERT_EQ(ipm_.addIPMProgram(&p), 0);
  }
  tagTALVEXQueryCond conds[2]{};
  conds[0] = {1, 2, "lobby"};
  conds[1] = {3, 4, "hall"};
  std::list<tagTALVEXIPMProgamBasicInfo> list;
  tagTALVEXPageResult page{};
  // A limit of 3, an offset of 0 and two conditions. With five programs on the server this gives a
  // page of 3, and the next one from offset 3 gives the remaining 2.
  tagTALVEXQueryCondList q{3, 0, 2, conds};
  ASSERT_EQ(ipm_.getIPMProgramBasicInfoList(&q, list, &page), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/IPM/Program/QueryByCondition?Limit=3&Offset=0");
  EXPECT_EQ(
      s.body,
      Formatted(
          R"({"Num":2,"QueryInfoList":[{"QryType":1,"QryCondition":2,"QryData":"lobby"},{"QryType":3,"QryCondition":4,"QryData":"hall"}]})"));
  EXPECT_EQ(page.udwTotal, 5u);
  EXPECT_EQ(page.udwNum, 3u);
  q.udwOffset = 3;
  ASSERT_EQ(ipm_.getIPMProgramBasicInfoList(&q, list, &page), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/IPM/Program/QueryByCondition?Limit=3&Offset=3");
  EXPECT_EQ(page.udwOffset, 3u);
  EXPECT_EQ(page.udwNum, 2u);
  // The second call added its 2 entries behind the first 3 and did not replace them. The loop
  // below relies on that order: IDs 101 to 105 go with the names P0 to P4.
  ASSERT_EQ(list.size(), 5u);
  int i = 0;
  for (const tagTALVEXIPMProgamBasicInfo &b : list) {
    EXPECT_EQ(b.udwProgramID, 101u + i);
    EXPECT_EQ(std::string(b.szProgramName), "P" + std::to_string(i));
    EXPECT_EQ(b.udwWidth, 1920u);
    EXPECT_EQ(b.udwHeight, 1080u);
    EXPECT_EQ(b.udwProgramSize, 4096u);
    EXPECT_EQ(b.udwProgramType, 1u);
    EXPECT_STREQ(b.szUserName, "editor");
    EXPECT_EQ(b.udwUpdateTime, 1700000000u);
    EXPECT_STREQ(b.szComments, "three pages");
    ++i;
  }

  // A negative offset and no condition array: the offset printed signed,
  // three empty condition objects.
  tagTALVEXQueryCondList neg{20, 4294967295u, 3, nullptr};
  ASSERT_EQ(ipm_.getIPMProgramBasicInfoList(&neg, list, &page), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/IPM/Program/QueryByCondition?Limit=20&Offset=-1");
  EXPECT_EQ(s.body, Formatted(R"({"Num":3,"QueryInfoList":[{},{},{}]})"));
  // The limit of 20 takes in all five programs, so they are appended a second time: 5 + 5 = 10.
  EXPECT_EQ(list.size(), 10u);
  // A negative count is sent as it is, but no condition objects go with it, even though an array
  // is given.
  tagTALVEXQueryCondList none{20, 0, -2, conds};
  ASSERT_EQ(ipm_.getIPMProgramBasicInfoList(&none, list, &page), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Num":-2,"QueryInfoList":[]})"));

  // Counts against the array, and a missing array.
  struct Case {
    // The page's count becomes the number of entries really appended: the smaller of "Num" and the
    // elements present. 5 announced with 3 present gives 3, 2 announced with 3 present gives 2,
    // and a missing array gives 0. The total stays at the 9 of the reply.
    const char *data;
    uint32_t num;
    size_t appended;
  } cases[] = {
      {R"({"Total":9,"Offset":0,"Num":5,"BasicInfoList":[{"ProgramID":1},{},{}]})", 3, 3},
      {R"({"Total":9,"Offset":0,"Num":2,"BasicInfoList":[{"ProgramID":1},{},{}]})", 2, 2},
      {R"({"Total":9,"Offset":0,"Num":4})", 0, 0},
      {R"({"Total":9,"Offset":0,"Num":0,"BasicInfoList":[{}]})", 0, 0},
  };
  for (const Case &c : cases) {
    // The canned reply is keyed by method and path without the query, while the request itself
    // still carries the limit and the offset held in q.
    canned("POST /ZEZE/V1.0/IPM/Program/QueryByCondition", c.data);
    std::list<tagTALVEXIPMProgamBasicInfo> out;
    tagTALVEXPageResult r{};
    ASSERT_EQ(ipm_.getIPMProgramBasicInfoList(&q, out, &r), 0);
    EXPECT_EQ(r.udwTotal, 9u);
    EXPECT_EQ(r.udwNum, c.num) << c.data;
    EXPECT_EQ(out.size(), c.appended) << c.data;
  }

  // A failed query leaves the list and the page as they were.
  knobs(R"("status":40099)");
  // The 3 in last place is udwNum. It differs from zero and from the sizes of the server's answers
  // so far that matter here, so the check below shows whether the failed call wrote to the record.
  tagTALVEXPageResult kept{1, 2, 3};
  std::list<tagTALVEXIPMProgamBasicInfo> untouched(1);
  EXPECT_EQ(ipm_.getIPMProgramBasicInfoList(&q, untouched, &kept), 40099);
  EXPECT_EQ(untouched.size(), 1u);
  EXPECT_EQ(kept.udwNum, 3u);
}

}  // namespace
}  // namespace ns_RirIRE
