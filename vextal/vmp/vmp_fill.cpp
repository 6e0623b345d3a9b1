/*
 * Builds the session requests (login, logout, keep-alive, notify binding, device info) through the
 * shared fill steps, and turns channel numbers into the 8-byte codes that other requests carry. It
 * also keeps the list of login handles with their channel kinds; the handle that keys it is read
 * from the session bytes a login stored in the user. A filler sets `out` only when it returns 0,
 * and the class then belongs to the caller.
 */
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_fill_steps.h"

#include <arpa/inet.h>

#include <cstring>
#include <list>

#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_runtime.h"

namespace vextal::vmp {

namespace {
// Guards the list only; the kinds inside an entry are guarded by that entry's own lock.
std::mutex g_handleLock;
std::list<std::shared_ptr<LoginHandleEntry>> g_handles;

// Pads short text with zeros up to maxChars but adds no terminator to text that fills it. Login
// passes 19 for the name, which leaves byte 19 untouched before the password at 20.
void copyText(uint8_t *dst, const char *src, size_t maxChars) {
  if (src) std::strncpy(reinterpret_cast<char *>(dst), src, maxChars);
}

}  // namespace

std::shared_ptr<LoginHandleEntry> VMP_FindLoginHandle(uint32_t handle) {
  std::lock_guard<std::mutex> lock(g_handleLock);
  for (auto &e : g_handles)
    if (e->handle == handle) return e;
  return nullptr;
}

// Search and insert share one lock, so two callers adding the same handle get the same entry.
std::shared_ptr<LoginHandleEntry> VMP_AddLoginHandle(uint32_t handle) {
  std::lock_guard<std::mutex> lock(g_handleLock);
  for (auto &e : g_handles)
    if (e->handle == handle) return e;
  auto e = std::make_shared<LoginHandleEntry>();
  e->handle = handle;
  g_handles.push_front(e);
  return e;
}

void VMP_RemoveLoginHandle(uint32_t handle) {
  std::lock_guard<std::mutex> lock(g_handleLock);
  g_handles.remove_if([handle](const auto &e) { return e->handle == handle; });
}

uint32_t SDK_LoginHandle(const SdkUser &user) {
  // The stored session starts with its 4-byte IE header; the handle lies 20 bytes into the value,
  // at bytes 24 to 27.
  return rdHost32(ByteReader(user.vmp.session, sizeof user.vmp.session), 4 + 20);
}

int SDK_FillLoginMsg(SdkUser &user, const char *name, const char *password, uint32_t clientIp,
                     int cipherFlag, const uint8_t cipher[80], MsgCls **out) {
  return fill(
      user, 0, 12, out,
      [&](MsgCls &c) {
        c.reqOn[3] = cipherFlag != 0 && cipher != nullptr;
        c.reqOn[4] = true;
      },
      [&](MsgCls &c) {
        copyText(c.reqValue(0), name, 19);
        copyText(c.reqValue(0) + 20, password, 63);
        uint8_t *client = c.reqValue(1);
        wr16(client, 2);
        uint32_t net = htonl(clientIp);
        std::memcpy(client + 4, &net, 4);
        c.reqValue(2)[0] = 3;
        // Testing the place rather than the flag follows what was really encoded; without the row,
        // reqValue would point into the start of the message.
        if (c.reqPlace[3] != 0) std::memcpy(c.reqValue(3), cipher, 80);
        uint8_t *dev = c.reqValue(4);
        wr16(dev, 2);
        // The user's device address and port must be set before this call, as VMP_Login does.
        uint32_t devNet = htonl(SDK_TextToIP(user.devAddr));
        std::memcpy(dev + 4, &devNet, 4);
        wr16(dev + 20, user.devPort);
      });
}

int SDK_FillLogoutMsg(SdkUser &user, MsgCls **out) {
  return fill(user, 1, 12, out, none, [](MsgCls &c) { c.reqValue(1)[0] = 3; });
}
int SDK_FillKeepAliveMsg(SdkUser &user, MsgCls **out) { return fill(user, 2, 12, out, none, none); }
int SDK_FillBindNotifyMsg(SdkUser &user, MsgCls **out) {
  return fill(user, 3, 12, out, none, none);
}
int SDK_FillUnbindNotifyMsg(SdkUser &user, MsgCls **out) {
  return fill(user, 4, 12, out, none, none);
}
int SDK_FillGetDevInfoMsg(SdkUser &user, MsgCls **out) {
  return fill(user, 6, 104, out, none, none);
}

void SDK_FillResCode(const SdkUser &user, uint32_t channelIn, uint8_t out[8]) {
  const uint8_t channel = static_cast<uint8_t>(channelIn);
  const uint8_t local = user.devInfo[4];
  std::memset(out, 0, 8);
  out[4] = 1;
  out[7] = channel;
  // A first answer from the channel count alone: with 8 local channels, channel 10 becomes 17 with
  // number 2, and channel 5 becomes 16 with number 5.
  if (channel > local) {
    out[0] = 17;
    out[2] = static_cast<uint8_t>(channel - local);
  } else {
    out[0] = 16;
    out[2] = channel;
  }
  const uint32_t handle = SDK_LoginHandle(user);
  VX_LOG(0, "********Convert loginhandle %u,CHL:%llu;byChanNum:%llu*********", handle,
         static_cast<unsigned long long>(channel), static_cast<unsigned long long>(local));
  auto entry = VMP_FindLoginHandle(handle);
  if (!entry) {
    VX_LOG(0, "********loginhandle not found,CHL:%llu*********",
           static_cast<unsigned long long>(channel));
    return;
  }
  VX_LOG(0, "********find loginhandle %u*********", handle);
  // For a known handle the channel keeps its own number, even when no kind below matches it and
  // out[0] stays as first chosen.
  out[2] = channel;
  std::lock_guard<std::mutex> lock(entry->lock);
  // Kind 1 ends the search but kind 0 does not, so a channel listed with both ends up as 16.
  for (const auto &k : entry->kinds) {
    if (k.channel != channel) continue;
    if (k.kind == 1) {
      out[0] = 16;
      VX_LOG(0, "********ConvertType %u,CHL:%u*********", k.kind, channel);
      break;
    }
    if (k.kind == 0) {
      out[0] = 17;
      VX_LOG(0, "********ConvertType %u,CHL:%u*********", k.kind, channel);
    }
  }
}

// Unlike SDK_FillResCode this needs no user, because the type is fixed and only the low 8 bits of
// the channel go in.
void SDK_FillAlarmInResCode(uint32_t channel, uint8_t out[8]) {
  std::memset(out, 0, 8);
  out[0] = 16;
  out[4] = 7;
  out[7] = static_cast<uint8_t>(channel);
}

}  // namespace vextal::vmp
