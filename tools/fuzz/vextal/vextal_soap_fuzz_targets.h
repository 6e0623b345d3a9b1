// The camera client's readers of SOAP replies (vextal/soap): the private
// schema's replies and faults as the client reads them after gSOAP (the
// generated vxsoap code), and the ONVIF replies of its cameras. Every
// request's connection is replaced by a socket pair already holding the
// reply, so the whole exchange (HTTP head, envelope, fault subcode) is read
// as from a camera. The libFuzzer harness beside this file calls it, and
// so does the corpus replay test of the main build
// (vextal/soap/soap_fuzz_corpus_test.cpp).
#pragma once

#include <stdsoap2.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vextal/soap/soap_client.h"
#include "vextal/soap/soap_onvif.h"
#include "vextal/soap/soap_session.h"

namespace vextal_soap_fuzz {

// The replies still to hand out and the camera end of the open exchange.
struct Exchanges {
  const uint8_t *data = nullptr;
  size_t size = 0;
  size_t at = 0;
  int peer = -1;
};
inline Exchanges &exchanges() {
  static Exchanges e;
  return e;
}

inline void closePeer() {
  Exchanges &e = exchanges();
  if (e.peer >= 0) close(e.peer);
  e.peer = -1;
}

// Each reply is a 2-byte big-endian length and its bytes (a short tail is
// one last reply); once they are used up the connection is refused.
inline SOAP_SOCKET openReply(struct soap *ctx, const char *, const char *, int) {
  Exchanges &e = exchanges();
  closePeer();
  int sv[2];
  if (e.at >= e.size || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    ctx->error = SOAP_TCP_ERROR;
    return SOAP_INVALID_SOCKET;
  }
  size_t len = e.size - e.at;
  if (len >= 2) {
    size_t want = (static_cast<size_t>(e.data[e.at]) << 8) | e.data[e.at + 1];
    e.at += 2;
    len = want < e.size - e.at ? want : e.size - e.at;
  }
  // At most 64 KiB: the pair's buffer holds it whole.
  for (size_t done = 0; done < len;) {
    ssize_t n = send(sv[1], e.data + e.at + done, len - done, MSG_NOSIGNAL);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  e.at += len;
  shutdown(sv[1], SHUT_WR);  // the reply ends; the request still fits in
  e.peer = sv[1];
  return sv[0];
}

inline int closeReply(struct soap *ctx) {
  if (soap_valid_socket(ctx->socket)) close(ctx->socket);
  ctx->socket = SOAP_INVALID_SOCKET;
  closePeer();
  return SOAP_OK;
}

inline void useReplies(struct soap *ctx) {
  ctx->fopen = openReply;
  ctx->fclose = closeReply;
}

template <size_t N>
void checkText(const char (&field)[N]) {
  if (memchr(field, 0, N) == nullptr) __builtin_trap();
}

// Byte 0 picks a request (0 login, 1 digest login, 2 logout, 3 keep-alive,
// 4 PTZ, 5 capability text, 6 stream stop, 7 profiles, 8 stream URI, 9
// preset set, 10 preset go and remove, 11 forced I-frame, 12 subscription
// and its end); the rest are the replies of its exchanges, each a whole
// HTTP response.
inline void fuzzSoap(const uint8_t *data, size_t size) {
  using namespace vextal::soap;
  if (size < 1) return;
  exchanges() = Exchanges{data + 1, size - 1, 0, -1};
  MW_SDK_SetContextHook(useReplies);
  SoapSession session;
  SoapUser user;
  std::strcpy(session.login.szUserName, "admin");
  std::strcpy(session.login.szPassword, "secret");
  std::strcpy(session.login.szUserID, "U-77");
  std::strcpy(session.login.szServerIP, "127.0.0.1");
  session.login.usServerPort = 81;
  session.loginEx.usServerPort = 81;
  std::strcpy(session.loginEx.szUserName, "admin");
  std::strcpy(session.loginEx.szServerIP, "127.0.0.1");
  user.session = &session;
  user.rtspPort = 554;
  switch (data[0] % 13) {
    case 0: MW_SDK_Login(&user); break;
    case 1: MW_SDK_LoginEx("secret", &user); break;
    case 2: MW_SDK_Logout(&user); break;
    case 3: MW_SDK_UserKeepAlive(&user); break;
    case 4: {
      PtzCommand cmd;
      cmd.ulPTZCmdID = 1;
      MW_SDK_PtzCommand(&user, 1, &cmd);
      break;
    }
    case 5: {
      char text[64];
      uint64_t len = sizeof text;
      if (MW_SDK_GetCapability(&user, 1, &len, text) == 0 &&
          (len > sizeof text || text[len - 1] != 0))
        __builtin_trap();
      break;
    }
    case 6: MW_SDK_StopMediaStream(&user, "stream1"); break;
    case 7: {
      ProfileList list;
      if (MW_SDK_ONVIF_GetProfiles(&user, &list) == 0) {
        for (uint32_t i = 0; i < list.count; ++i) {
          checkText(list.entries[i].name);
          checkText(list.entries[i].token);
        }
      }
      MW_SDK_ONVIF_FreeProfiles(&list);
      break;
    }
    case 8: {
      char uri[256];
      if (MW_SDK_ONVIF_GetStreamUri(&user, 1, 0, 0, uri) == 0) checkText(uri);
      break;
    }
    case 9: {
      PresetRecord preset;
      preset.number = 3;
      std::strcpy(preset.name, "door");
      MW_SDK_ONVIF_SetPreset(&user, 1, &preset);
      break;
    }
    case 10:
      MW_SDK_ONVIF_GotoPreset(&user, 1, 3);
      MW_SDK_ONVIF_RemovePreset(&user, 1, 3);
      break;
    case 11: MW_SDK_ONVIF_SetSynchronizationPoint(&user, 1); break;
    default:
      MW_SDK_EVENT_Subscribe(&user, kSubscribeAll);
      checkText(session.subscribeRef);
      MW_SDK_EVENT_Unsubsribe(&user, kSubscribeAll);
      break;
  }
  checkText(session.login.szUserID);
  checkText(session.loginEx.szUserID);
  checkText(session.clientAddr);
  MW_SDK_SetContextHook(nullptr);
  closePeer();
}

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline std::vector<Target> targets() { return {{"soap", fuzzSoap}}; }

}  // namespace vextal_soap_fuzz
