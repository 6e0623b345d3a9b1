// The ONVIF questions the SDK asks its SOAP cameras: media profiles and the
// RTSP URI of a stream, presets, a forced I-frame and the event
// subscription. Every request is signed with a WS-Security UsernameToken
// (password digest) and made on a context of its own.
#pragma once

#include <cstdint>
#include <ctime>

#include "vextal/soap/soap_session.h"

struct soap;

namespace vextal::soap {

struct ProfileEntry {
  char name[64] = {};
  char token[64] = {};
  int32_t fixed = 0;
};

struct ProfileList {
  uint32_t count = 0;
  ProfileEntry *entries = nullptr;
};

struct PresetRecord {
  uint64_t number = 0;
  char name[68] = {};
};

// The port written into a subscription's consumer address (nothing of the
// SDK listens for notifications: 0).
uint16_t &MW_SDK_NotificationPort();
// The clock the subscription's termination time is taken from (tests).
using WallClock = time_t (*)();
WallClock &MW_SDK_OnvifClock();

int MW_SDK_ONVIF_SetUserInfo(const SoapSession *session, struct soap *ctx);
int MW_SDK_ONVIF_GetError(struct soap *ctx);
int MW_SDK_ONVIF_GetProfiles(SoapUser *user, ProfileList *out);
void MW_SDK_ONVIF_FreeProfiles(ProfileList *list);
int MW_SDK_ONVIF_GetUri(SoapUser *user, const char *token, int streamType, int protocol, char *uri,
                        size_t cap);
int MW_SDK_ONVIF_GetStreamUri(SoapUser *user, uint64_t streamNumber, int typeSelector,
                              int transport, char uri[256]);
int MW_SDK_ONVIF_SetPreset(SoapUser *user, uint64_t channel, const PresetRecord *preset);
int MW_SDK_ONVIF_RemovePreset(SoapUser *user, uint64_t channel, uint64_t number);
int MW_SDK_ONVIF_GotoPreset(SoapUser *user, uint64_t channel, uint64_t number);
int MW_SDK_ONVIF_SetSynchronizationPoint(SoapUser *user, uint64_t streamIndex);
int MW_SDK_EVENT_Subscribe(SoapUser *user, int kind);
int MW_SDK_EVENT_Unsubsribe(SoapUser *user, int kind);

// The URI as this login reaches it: host = the address logged in to, port =
// the user's RTSP port. 0, or 358 for a host of 64 characters or more.
int MW_SDK_ONVIF_RewriteUri(const char *serverIp, uint16_t rtspPort, char uri[256]);

}  // namespace vextal::soap
