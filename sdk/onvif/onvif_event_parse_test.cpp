// The ONVIF event parser over a table of notification messages.
#include "sdk/onvif/onvif_event_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soapH.h"

using namespace ns_RirIRE;

namespace {

const char *const kDialect = "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet";

std::string Items(const char *tag, const std::vector<std::pair<std::string, std::string>> &items) {
  std::string out = std::string("<tt:") + tag + ">";
  for (const auto &item : items) {
    out += "<tt:SimpleItem Name=\"" + item.first + "\" Value=\"" + item.second + "\"/>";
  }
  return out + "</tt:" + tag + ">";
}

std::string Message(const std::string &inner, const std::string &utc = "2023-05-01T12:34:56Z",
                    const std::string &operation = "Changed") {
  return "<tt:Message UtcTime=\"" + utc + "\" PropertyOperation=\"" + operation + "\">" + inner +
         "</tt:Message>";
}

std::string Motion(const std::string &state, const std::string &utc = "2023-05-01T12:34:56Z") {
  return Message(
      Items("Source", {{"VideoSourceToken", "VideoSource_1"}}) + Items("Data", {{"State", state}}),
      utc);
}

std::string Input(const std::string &token, const std::string &dataName = "LogicalState") {
  return Message(Items("Source", {{"InputToken", token}}) + Items("Data", {{dataName, "true"}}));
}

std::string Profile(const std::string &word) {
  return Message(Items("Source", {{"ProfileToken", "Profile_1"}}) +
                 "<tt:Data><tt:ElementItem Name=\"Config\">" + word +
                 "</tt:ElementItem></tt:Data>");
}

// The message with its "tt" prefix replaced by one of `length` characters.
std::string WithPrefix(std::string xml, size_t length) {
  const std::string prefix(length, 'p');
  for (size_t at = xml.find("tt:"); at != std::string::npos; at = xml.find("tt:", at)) {
    xml.replace(at, 2, prefix);
    at += length;
  }
  return xml;
}

constexpr int64_t k20230501T123456 = 1682944496;

struct Case {
  const char *name;
  const char *topic;  // null: no topic
  std::string xml;
  int32_t result;
  uint32_t type;
  int64_t time;
  uint32_t channel;
  uint16_t index;
  const char *source;
  const char *token;
};

const Case kCases[] = {
    {"motion on", "tns1:VideoSource/MotionAlarm", Motion("true"), 0, 1, k20230501T123456, 0, 0,
     "VideoSource_1", ""},
    {"motion off", "tns1:VideoSource/MotionAlarm", Motion("false"), 0, 2, k20230501T123456, 0, 0,
     "VideoSource_1", ""},
    {"fraction of a second", "tns1:VideoSource/MotionAlarm",
     Motion("true", "2023-05-01T12:34:56.250Z"), 0, 1, k20230501T123456, 0, 0, "VideoSource_1", ""},
    {"type only, message not read", "tns1:UserAlarm/Motion/AlarmOff", "", 0, 2, -7, 0, 0, "", ""},
    {"initial state", "tns1:VideoSource/MotionAlarm",
     Message(Items("Source", {{"VideoSourceToken", "V"}}) + Items("Data", {{"State", "true"}}),
             "2023-05-01T12:34:56Z", "Initialized"),
     -1, 1, -7, 0, 0, "", ""},
    {"other prefix", "tns:VideoSource/MotionAlarm", Motion("true"), -1, 0, -7, 0, 0, "", ""},
    {"white space around topic", " tns1:VideoSource/MotionAlarm", Motion("true"), -1, 0, -7, 0, 0,
     "", ""},
    {"no topic", nullptr, Motion("true"), -1, 0, -7, 0, 0, "", ""},
    {"foreign attribute on an item", "tns1:VideoSource/MotionAlarm",
     Message("<tt:Source><tt:SimpleItem Name=\"A\" Value=\"B\" Extra=\"1\"/></tt:Source>" +
             Items("Data", {{"State", "true"}})),
     -1, 1, k20230501T123456, 0, 0, "", ""},
    {"input token with channel", "tns1:Device/Trigger/DigitalInput", Input("AlarmIn_D3_2"), 0, 7,
     k20230501T123456, 3, 2, "", "AlarmIn_D3_2"},
    {"input token without channel", "tns1:Device/Trigger/DigitalInput", Input("AlarmIn_1"), 0, 7,
     k20230501T123456, 0, 1, "", "AlarmIn_1"},
    {"input token 0 with a named item", "tns1:Device/Trigger/DigitalInput", Input("0"), 0, 7,
     k20230501T123456, 0, 1, "", "0"},
    {"profile deleted", "tns1:Configuration/Profile", Profile("2"), 0, 207, k20230501T123456, 0, 0,
     "Profile_1", ""},
    {"profile unknown state", "tns1:Configuration/Profile", Profile("5"), 0, 65535,
     k20230501T123456, 0, 0, "Profile_1", ""},
    {"bandwidth without remaining", "tns1:UserAlarm/BandwidthChange",
     Message(Items("Source", {{"X", "1"}}) + Items("Data", {{"TotalBandwidth", "100"}})), -1, 1010,
     k20230501T123456, 0, 0, "", ""},
    {"disk slot", "tns1:UserAlarm/DiskOffline",
     Message(Items("Source", {{"Disk", "a"}, {"SlotIndex", "4"}}) +
             Items("Data", {{"State", "true"}})),
     0, 605, k20230501T123456, 0, 4, "", ""},
    {"storage slot and channel", "tns1:UserAlarm/StorageIsFull",
     Message(Items("Source", {{"SlotIndex", "2"}, {"ChlIndex", "6"}}) +
             Items("Data", {{"State", "true"}})),
     0, 611, k20230501T123456, 6, 2, "", ""},
    {"mask missing", "tns1:RuleEngine/FaceRecognitionDetector/ObjectAttribute",
     Message(Items("Source", {{"VideoSourceToken", "VS_2"}}) +
             Items("Data", {{"ObjectId", "9"}, {"HasMask", "NoMask"}})),
     0, 921, k20230501T123456, 0, 9, "VS_2", ""},
    {"configuration changed", "tns1:Media/ConfigurationChanged",
     Message(Items("Source", {{"ConfigurationToken", "Enc_1"}, {"Type", "VideoEncoder"}})), 0, 1012,
     k20230501T123456, 0, 0, "Enc_1", ""},
    // Elements match by local name: a default namespace, no prefix, mixed
    // prefixes and a long prefix all parse.
    {"no prefix, colon in an attribute later", "tns1:VideoSource/MotionAlarm",
     "<Message UtcTime=\"2023-05-01T12:34:56Z\"><Source><SimpleItem Name=\"A\" "
     "Value=\"B\"/></Source><Data><SimpleItem Name=\"State\" Value=\"true\"/></Data></Message>",
     0, 1, k20230501T123456, 0, 0, "B", ""},
    {"default namespace", "tns1:VideoSource/MotionAlarm",
     "<Message xmlns=\"http://www.onvif.org/ver10/schema\" UtcTime=\"2023-05-01T12:34:56Z\">"
     "<Source><SimpleItem Name=\"A\" Value=\"V\"/></Source>"
     "<Data><SimpleItem Name=\"State\" Value=\"false\"/></Data></Message>",
     0, 2, k20230501T123456, 0, 0, "V", ""},
    {"mixed prefixes", "tns1:VideoSource/MotionAlarm",
     "<tt:Message xmlns:tt=\"u\" xmlns:x=\"u\" UtcTime=\"2023-05-01T12:34:56Z\">"
     "<x:Source><tt:SimpleItem Name=\"A\" Value=\"M\"/></x:Source>"
     "<Data><x:SimpleItem Name=\"State\" Value=\"true\"/></Data></tt:Message>",
     0, 1, k20230501T123456, 0, 0, "M", ""},
    {"prefix of 99 characters", "tns1:VideoSource/MotionAlarm", WithPrefix(Motion("true"), 99), 0,
     1, k20230501T123456, 0, 0, "VideoSource_1", ""},
    {"prefix of 100 characters", "tns1:VideoSource/MotionAlarm", WithPrefix(Motion("true"), 100), 0,
     1, k20230501T123456, 0, 0, "VideoSource_1", ""},
    // The zone offset is taken off.
    {"east of UTC", "tns1:VideoSource/MotionAlarm", Motion("true", "2023-05-01T20:34:56+08:00"), 0,
     1, k20230501T123456, 0, 0, "VideoSource_1", ""},
    {"west of UTC with fraction", "tns1:VideoSource/MotionAlarm",
     Motion("true", "2023-05-01T07:04:56.5-0530"), 0, 1, k20230501T123456, 0, 0, "VideoSource_1",
     ""},
    {"declaration refused", "tns1:VideoSource/MotionAlarm",
     "<!DOCTYPE m [<!ENTITY e \"x\">]>" + Motion("true"), -1, 1, -7, 0, 0, "", ""},
    {"message too large", "tns1:VideoSource/MotionAlarm",
     Message(Items("Source", {{"V", std::string(40000, 'a').substr(0, 63)}}) +
             std::string(70000, ' ') + Items("Data", {{"State", "true"}})),
     -1, 1, -7, 0, 0, "", ""},
    {"not XML", "tns1:VideoSource/MotionAlarm", "<tt:Message", -1, 1, -7, 0, 0, "", ""},
};

}  // namespace

TEST(OnvifEventParse, Table) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    wsnt__TopicExpressionType topic{};
    std::string topicText = c.topic != nullptr ? c.topic : "";
    topic.__item = c.topic != nullptr ? &topicText[0] : nullptr;
    topic.Dialect = const_cast<char *>(kDialect);
    wsnt__NotificationMessageHolderType message{};
    message.Topic = &topic;
    std::string xml = c.xml;
    message.Message.__any = xml.empty() ? nullptr : &xml[0];
    tagTALVEXAlarmInfo alarm{};
    alarm.tAlarmTime = -7;  // a field no reader writes keeps what the caller put there
    char token[kOnvifEventTextSize] = {};
    alarm.pszName = token;
    char source[kOnvifEventTextSize] = {};
    EXPECT_EQ(parseAlarmEvent(&message, &alarm, source), c.result);
    EXPECT_EQ(alarm.dwAlarmType, c.type);
    EXPECT_EQ(alarm.tAlarmTime, c.time);
    if (c.result != 0) continue;
    EXPECT_EQ(alarm.dwChannel, c.channel);
    EXPECT_EQ(alarm.wIndex, c.index);
    EXPECT_STREQ(source, c.source);
    EXPECT_STREQ(token, c.token);
  }
}

TEST(OnvifEventParse, TopicWithoutDialectOrTextIsRejected) {
  wsnt__TopicExpressionType topic{};
  char text[] = "tns1:UserAlarm/Motion/AlarmOn";
  topic.__item = text;
  wsnt__NotificationMessageHolderType message{};
  message.Topic = &topic;
  tagTALVEXAlarmInfo alarm{};
  char source[kOnvifEventTextSize] = {};
  EXPECT_EQ(parseAlarmEvent(&message, &alarm, source), -1);  // no dialect
  topic.Dialect = const_cast<char *>(kDialect);
  topic.__item = nullptr;
  EXPECT_EQ(parseAlarmEvent(&message, &alarm, source), -1);  // no text
  EXPECT_EQ(matchAlarmType(nullptr, &alarm, source), kOnvifEventNoXml);
}

TEST(OnvifEventParse, LoggedTopicLosesControlCharacters) {
  wsnt__TopicExpressionType topic{};
  char text[] = "tns1:Fake\n[01-01 00:00:00.000][id:355] forged\x1b[0m";
  topic.__item = text;
  topic.Dialect = const_cast<char *>(kDialect);
  wsnt__NotificationMessageHolderType message{};
  message.Topic = &topic;
  tagTALVEXAlarmInfo alarm{};
  char source[kOnvifEventTextSize] = {};
  testing::internal::CaptureStdout();
  EXPECT_EQ(parseAlarmEvent(&message, &alarm, source), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("invalid alarm info: tns1:Fake?[01-01 00:00:00.000][id:355] forged?[0m"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
}
