/*
 * Forwards a port's socket work to the player's network module and keeps two records of its own,
 * one for the NAT announcement and one for traffic. The announcement is built from the stored
 * session text and sent over the port's TCP socket. The traffic counters have no timer: a window
 * closes when a later call brings a time beyond its end.
 */
#include "vextal/play/xxnet.h"

#include <cstring>

#include "player/base/player_os.h"

namespace vextal_play {

u32 XXNET_CreateRecvSocket(const char *pcLocal, u16 usLocalPort, const char *pcDevice,
                           u16 usDevicePort, u32 ulTransport, XXNET_RECORD_S *pstNet) {
  const u32 ulRet =
      NET_CreateRecvSocket(pcLocal, usLocalPort, pcDevice, usDevicePort, ulTransport, pstNet);
  // Callers see one socket error whatever step of the creation failed.
  return ulRet == PLAYER_OK ? PLAYER_OK : PLAYER_ERR_SOCKET;
}

void XXNET_CloseRecvSocket(XXNET_RECORD_S *pstNet) { NET_DestroyRecvSocket(pstNet); }

u32 XXNET_RecvPacket(const XXNET_RECORD_S *pstNet, u8 *pucBuf, u32 *pulLen) {
  return NET_RecvPacket(pstNet, pucBuf, pulLen);
}

u32 XXNET_TcpRecvMsg(i32 lSocket, u8 *pucBuf, u32 ulRoom, u32 *pulLen) {
  return NET_TcpRecvMsg(lSocket, pucBuf, ulRoom, pulLen);
}

u32 XXNET_TcpSendMsg(i32 lSocket, const u8 *pucData, u32 ulLen) {
  return NET_TcpSendMsg(lSocket, pucData, ulLen);
}

void XXNET_SetNatParam(u32 ulMode, const char *pcSession, NatRecord *pstNat) {
  // The field has 17 bytes and at most 16 are copied, so clearing it first keeps the text
  // terminated. A null session leaves it empty.
  std::memset(pstNat->szSession, 0, sizeof(pstNat->szSession));
  if (pcSession != nullptr) {
    std::strncpy(pstNat->szSession, pcSession, kNatSessionLen);
  }
  // Stored after the text, so a thread that loads the new mode also sees the session that goes
  // with it.
  pstNat->ulMode.store(ulMode);
}

void XXNET_BuildNatPacket(const NatRecord &stNat, u8 aucOut[kNatPacketLen]) {
  // Bytes 2 and 3 hold the big-endian length 0x0018 = 24, which is the packet's 28 bytes less the
  // 4-byte interleaved header. Changing kNatPacketLen means changing them too.
  static constexpr u8 kHead[10] = {0x24, 0x00, 0x00, 0x18, 0xFF, 0xFD, 0x00, 0x30, 0x00, 0x01};
  std::memset(aucOut, 0, kNatPacketLen);
  std::memcpy(aucOut, kHead, sizeof(kHead));
  std::memcpy(aucOut + sizeof(kHead), stNat.szSession, strnlen(stNat.szSession, kNatSessionLen));
}

u32 NET_SendNatPkt(i32 lSocket, const NatRecord &stNat) {
  u8 aucPacket[kNatPacketLen];
  XXNET_BuildNatPacket(stNat, aucPacket);
  const u32 ulRet = XXNET_TcpSendMsg(lSocket, aucPacket, sizeof(aucPacket));
  if (ulRet != PLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "XXNET_TcpSendMsg failed");
  }
  return ulRet;
}

// Publishes bytes per second, averaged over the last two windows. For example, 1500000 bytes in
// 3000 ms give 500000; if the next window gives 300000, 400000 is published and 300000 is kept for
// the next average.
u32 XXNET_CalcBitRate(u32 ulBytes, TrafficStats *p, i64 llNowMs) {
  p->ullWindowBytes += ulBytes;
  const i64 llElapsed = llNowMs - p->llByteWindowStart;
  if (llElapsed <= 2500) {
    return PLAYER_OK;
  }
  const u32 ulRate = static_cast<u32>(p->ullWindowBytes * 1000 / static_cast<u64>(llElapsed));
  if (p->ulLastWindowRate == 0) {
    p->ulLastWindowRate = ulRate;
  }
  p->ulByteRate.store(static_cast<u32>((static_cast<u64>(p->ulLastWindowRate) + ulRate) / 2));
  p->ulLastWindowRate = ulRate;
  p->llByteWindowStart = llNowMs;
  p->ullWindowBytes = 0;
  return PLAYER_OK;
}

u32 XXNET_CalcPacketRate(TrafficStats *p, i64 llNowMs) {
  ++p->aulPacketSlots[0];
  if (llNowMs - p->llPacketWindowStart <= 1000) {
    return PLAYER_OK;
  }
  u32 ulPackets = 0;
  u32 ulLost = 0;
  for (int i = 0; i < 5; ++i) {
    ulPackets += p->aulPacketSlots[i];
    ulLost += p->aulLossSlots[i];
  }
  p->ulPackets5s.store(ulPackets);
  p->ulLost5s.store(ulLost);
  // Shifts from the oldest slot down, so that no count is overwritten before it has been copied.
  // Slot 0 is then free for the new window.
  for (int i = 4; i > 0; --i) {
    p->aulPacketSlots[i] = p->aulPacketSlots[i - 1];
    p->aulLossSlots[i] = p->aulLossSlots[i - 1];
  }
  p->aulPacketSlots[0] = 0;
  p->aulLossSlots[0] = 0;
  p->llPacketWindowStart = llNowMs;
  return PLAYER_OK;
}

u32 XXNET_CountLostPacket(TrafficStats *p) {
  ++p->aulLossSlots[0];
  return PLAYER_OK;
}

}  // namespace vextal_play
