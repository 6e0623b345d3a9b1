// The VexTal player's network module: the port's receive socket, the NAT
// announcement and the traffic statistics. Sockets are the player's own
// (module_net), whose UDP receive takes datagrams from the device only.
#pragma once

#include <atomic>

#include "player/base/player_types.h"
#include "player/core/module_net.h"

namespace vextal_play {

typedef NET_SOCK_INFO_S XXNET_RECORD_S;

constexpr u32 kNatPacketLen = 28;
constexpr u32 kNatSessionLen = 16;

struct NatRecord {
  std::atomic<u32> ulMode{0};  // 0 not set, 1 send one packet, 3 sent
  char szSession[kNatSessionLen + 1] = {};
};

// Traffic statistics of a port. Times are milliseconds of one clock.
struct TrafficStats {
  std::atomic<u32> ulByteRate{0};
  u32 ulLastWindowRate = 0;
  i64 llByteWindowStart = 0;
  u64 ullWindowBytes = 0;
  std::atomic<u32> ulPackets5s{0};
  std::atomic<u32> ulLost5s{0};
  u32 aulPacketSlots[5] = {};
  u32 aulLossSlots[5] = {};
  i64 llPacketWindowStart = 0;
};

u32 XXNET_CreateRecvSocket(const char *pcLocal, u16 usLocalPort, const char *pcDevice,
                           u16 usDevicePort, u32 ulTransport, XXNET_RECORD_S *pstNet);
void XXNET_CloseRecvSocket(XXNET_RECORD_S *pstNet);
u32 XXNET_RecvPacket(const XXNET_RECORD_S *pstNet, u8 *pucBuf, u32 *pulLen);
u32 XXNET_TcpRecvMsg(i32 lSocket, u8 *pucBuf, u32 ulRoom, u32 *pulLen);
u32 XXNET_TcpSendMsg(i32 lSocket, const u8 *pucData, u32 ulLen);
void XXNET_SetNatParam(u32 ulMode, const char *pcSession, NatRecord *pstNat);
// The 28-byte announcement: an interleaved frame on channel 0 carrying the
// session text.
void XXNET_BuildNatPacket(const NatRecord &stNat, u8 aucOut[kNatPacketLen]);
u32 NET_SendNatPkt(i32 lSocket, const NatRecord &stNat);
u32 XXNET_CalcBitRate(u32 ulBytes, TrafficStats *pstStats, i64 llNowMs);
u32 XXNET_CalcPacketRate(TrafficStats *pstStats, i64 llNowMs);
u32 XXNET_CountLostPacket(TrafficStats *pstStats);

}  // namespace vextal_play
