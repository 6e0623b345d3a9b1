// The IO family's serial ports against the simulated device: what each
// operation sends (path, member order, printing), every field it fills and
// its codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

class IoZezeSerial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    io_.init(&cache_);
    io_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"io":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CIOZEZE io_;
  zeze_test::FamilyProbe probe_{sim_};
};

tagstTALVEXSerialTransInfo transRecord() {
  tagstTALVEXSerialTransInfo t{};
  t.dwChannelID = 3;
  t.bEnabled = true;
  t.dwSerialID = -2;
  t.dwTransMode = 1;
  t.stLocalAddress = {0, "10.0.0.1", 5000, {}};
  t.stPeerAddress = {1, "10.0.0.2", 6000, {}};
  return t;
}

TEST_F(IoZezeSerial, RequestsBodiesAndCodes) {
  tagstTALVEXSerialPortInfo port{};
  tagstTALVEXSerialPortList ports{1, &port, {}};
  tagstTALVEXSerialPortInfo setPort{2, 1, 115200, 8, 1, 2, -1, {}};
  tagstTALVEXSerialPortList setPorts{1, &setPort, {}};
  tagstTALVEXSerialPortList noPorts{0, nullptr, {}};
  char text[] = "AT+X";
  tagstTALVEXSerialData data{4, 99, text};
  tagstTALVEXSerialTransInfo trans{};
  tagstTALVEXSerialTransList transList{1, &trans};
  tagstTALVEXSerialTransInfo setTrans = transRecord();
  tagstTALVEXSerialTransList setTransList{1, &setTrans};
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;
  };
  const Op ops[] = {
      {"getSerialPort", [&] { return io_.getSerialPort(&ports); }, "GET",
       "/ZEZE/V1.0/IO/SerialPort", ""},
      {"setSerialPort", [&] { return io_.setSerialPort(&setPorts); }, "PUT",
       "/ZEZE/V1.0/IO/SerialPort",
       R"({"Num":1,"SerialPortList":[{"ChannelID":2,"Mode":1,"SerialParam":{"BaudRate":115200,)"
       R"("DataBit":8,"FlowCtrl":1,"Parity":2,"StopBit":-1}}]})"},
      {"setSerialPort count 0", [&] { return io_.setSerialPort(&noPorts); }, "PUT",
       "/ZEZE/V1.0/IO/SerialPort", R"({"Num":0,"SerialPortList":[]})"},
      {"setSerialDataTrans", [&] { return io_.setSerialDataTrans(&data); }, "PUT",
       "/ZEZE/V1.0/IO/SerialDataTrans",
       "{\n\t\"ChannelID\":\t4,\n\t\"DataLen\":\t99,\n\t\"Data\":\t\"AT+X\"\n}"},
      {"getSerialTrans", [&] { return io_.getSerialTrans(&transList); }, "GET",
       "/ZEZE/V1.0/IO/SerialTrans", ""},
      {"setSerialTrans", [&] { return io_.setSerialTrans(&setTransList); }, "PUT",
       "/ZEZE/V1.0/IO/SerialTrans",
       R"({"Num":1,"SerialTransList":[{"ChannelID":3,"TransPortCfg":{"Enabled":1,"SerialID":-2,)"
       R"("TransMode":1,"LocalAddress":{"AddressType":0,"Port":5000,"IPAddress":"10.0.0.1"},)"
       R"("PeerAddress":{"AddressType":1,"Port":6000,"IPAddress":"10.0.0.2"}}}]})"},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    EXPECT_EQ(s.body, op.body);
  }
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    knobs(R"("status":60005)");
    EXPECT_EQ(op.call(), 60005);
  }
  knobs(R"("status":null)");
  // Counts that cannot describe a caller's array are refused unsent.
  const size_t before = sim_.requestCount();
  tagstTALVEXSerialPortList negPorts{-1, &setPort, {}};
  tagstTALVEXSerialPortList nullPorts{2, nullptr, {}};
  tagstTALVEXSerialTransList negTrans{-1, &setTrans};
  tagstTALVEXSerialTransList nullTrans{1, nullptr};
  tagstTALVEXSerialData noText{1, 0, nullptr};
  EXPECT_EQ(io_.setSerialPort(&negPorts), 102);
  EXPECT_EQ(io_.setSerialPort(&nullPorts), 102);
  EXPECT_EQ(io_.setSerialPort(nullptr), 102);
  EXPECT_EQ(io_.getSerialPort(&nullPorts), 102);
  EXPECT_EQ(io_.getSerialPort(nullptr), 102);
  EXPECT_EQ(io_.setSerialTrans(&negTrans), 102);
  EXPECT_EQ(io_.setSerialTrans(&nullTrans), 102);
  EXPECT_EQ(io_.getSerialTrans(&nullTrans), 102);
  EXPECT_EQ(io_.getSerialTrans(nullptr), 102);
  EXPECT_EQ(io_.setSerialDataTrans(&noText), 102);
  EXPECT_EQ(io_.setSerialDataTrans(nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(IoZezeSerial, PortsFillOneRecord) {
  state(R"("serial_ports":[{"ChannelID":"7","Mode":-3,"SerialParam":{"BaudRate":4800,)"
        R"("DataBit":7,"FlowCtrl":2,"Parity":-1,"StopBit":2}},{"ChannelID":8},{"ChannelID":9}])");
  tagstTALVEXSerialPortInfo two[2] = {};
  two[1].dwChannelID = -9;
  tagstTALVEXSerialPortList list{0, two, {}};
  knobs(R"("num_off":40)");
  ASSERT_EQ(io_.getSerialPort(&list), 0);
  EXPECT_EQ(list.dwNum, 1);
  EXPECT_EQ(two[0].dwChannelID, 7);
  EXPECT_EQ(two[0].dwMode, -3);
  EXPECT_EQ(two[0].dwBaudRate, 4800);
  EXPECT_EQ(two[0].dwDataBit, 7);
  EXPECT_EQ(two[0].dwFlowCtrl, 2);
  EXPECT_EQ(two[0].dwParity, -1);
  EXPECT_EQ(two[0].dwStopBit, 2);
  EXPECT_EQ(two[1].dwChannelID, -9);
  knobs(R"("num_off":0)");
  // Without "SerialParam" the line settings keep the caller's values.
  state(R"("serial_ports":[{"ChannelID":5,"Mode":1}])");
  ASSERT_EQ(io_.getSerialPort(&list), 0);
  EXPECT_EQ(two[0].dwChannelID, 5);
  EXPECT_EQ(two[0].dwMode, 1);
  EXPECT_EQ(two[0].dwBaudRate, 4800);
  struct Code {
    const char *name, *state, *knobs;
    int rc;
  } codes[] = {{"no list", R"("serial_ports":[])", R"("missing":["SerialPortList"])", -1},
               {"empty list", R"("serial_ports":[])", R"("missing":[])", 11}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    state(c.state);
    knobs(c.knobs);
    tagstTALVEXSerialPortInfo one{};
    tagstTALVEXSerialPortList out{-5, &one, {}};
    EXPECT_EQ(io_.getSerialPort(&out), c.rc);
    EXPECT_EQ(out.dwNum, -5);
  }
}

TEST_F(IoZezeSerial, TransparentChannelsReadBothEnds) {
  const std::string longIp(100, '1');
  state(
      R"("serial_trans":[{"ChannelID":4,"TransPortCfg":{"Enabled":1,"SerialID":"6",)"
      R"("TransMode":-1,"LocalAddress":{"AddressType":2,"Port":7001,"IPAddress":")" +
      longIp +
      R"("},"PeerAddress":{"AddressType":3,"Port":7002,"IPAddress":"10.1.1.1"}}},{"ChannelID":5}])");
  knobs(R"("true":true,"num_off":30)");
  tagstTALVEXSerialTransInfo two[2] = {};
  two[1].dwChannelID = -9;
  tagstTALVEXSerialTransList list{0, two};
  ASSERT_EQ(io_.getSerialTrans(&list), 0);
  EXPECT_EQ(list.dwNum, 1);
  const tagstTALVEXSerialTransInfo &t = two[0];
  EXPECT_EQ(t.dwChannelID, 4);
  EXPECT_TRUE(t.bEnabled);
  EXPECT_EQ(t.dwSerialID, 6);
  EXPECT_EQ(t.dwTransMode, -1);
  EXPECT_EQ(t.stLocalAddress.dwAddressType, 2);
  EXPECT_EQ(t.stLocalAddress.dwPort, 7001);
  EXPECT_EQ(std::string(t.stLocalAddress.szIPAddress), longIp.substr(0, 63));
  EXPECT_EQ(t.stPeerAddress.dwAddressType, 3);
  EXPECT_EQ(t.stPeerAddress.dwPort, 7002);
  EXPECT_STREQ(t.stPeerAddress.szIPAddress, "10.1.1.1");
  EXPECT_EQ(two[1].dwChannelID, -9);
  knobs(R"("true":false,"num_off":0)");
  // What setSerialTrans stores reads back field for field.
  tagstTALVEXSerialTransInfo sent = transRecord();
  tagstTALVEXSerialTransList sentList{1, &sent};
  ASSERT_EQ(io_.setSerialTrans(&sentList), 0);
  tagstTALVEXSerialTransInfo back{};
  tagstTALVEXSerialTransList backList{0, &back};
  ASSERT_EQ(io_.getSerialTrans(&backList), 0);
  EXPECT_EQ(back.dwChannelID, sent.dwChannelID);
  EXPECT_EQ(back.bEnabled, sent.bEnabled);
  EXPECT_EQ(back.dwSerialID, sent.dwSerialID);
  EXPECT_EQ(back.dwTransMode, sent.dwTransMode);
  EXPECT_EQ(std::memcmp(&back.stLocalAddress, &sent.stLocalAddress, sizeof(back.stLocalAddress)),
            0);
  EXPECT_EQ(std::memcmp(&back.stPeerAddress, &sent.stPeerAddress, sizeof(back.stPeerAddress)), 0);
  struct Code {
    const char *name, *knobs;
    int rc;
  } codes[] = {{"Num 0", R"("num_off":-1)", 11},
               {"Num below 0", R"("num_off":-5)", 11},
               {"no Num", R"("missing":["Num"])", 11},
               {"no list", R"("missing":["SerialTransList"])", -1}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(R"("num_off":0,"missing":[])");
    knobs(c.knobs);
    tagstTALVEXSerialTransInfo one{};
    tagstTALVEXSerialTransList out{-5, &one};
    EXPECT_EQ(io_.getSerialTrans(&out), c.rc);
    EXPECT_EQ(out.dwNum, c.rc == -1 ? 1 : -5);
  }
}

}  // namespace
}  // namespace ns_RirIRE
