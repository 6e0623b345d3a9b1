// changed: port and stream-session members are atomics now; no interface change.
// One play or talk session over the media player; its address is the play
// handle kept in the SDK singleton's media registry.
//
// A session binds one player port to one RTSP client session (live, playback,
// talk) or one RTMP session (cloud live). The media function that creates it
// sets device handle, channel, play mode, stream mode and device type,
// registers it, then opens it; the closing function runs closeStream before
// the registry drops it. The destructor neither stops the stream nor frees
// the port.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "player/base/player_types.h"
#include "sdk/records/talvex_media_records.h"
#include "sdk/base/ref_object.h"

namespace ns_RirIRE {

// Kind of stream session behind a media session.
enum tagRIRIREStreamMode : int32_t {
  RIRIRE_STREAM_RM = 0,    // RTSP client session
  RIRIRE_STREAM_RTMP = 1,  // RTMP session
};

// Play modes (m_udwPlayMode).
constexpr uint32_t kMediaPlayModeNone = 255;
constexpr uint32_t kMediaPlayModeFile = 0;
constexpr uint32_t kMediaPlayModeLive = 1;
constexpr uint32_t kMediaPlayModePlayBack = 2;
constexpr uint32_t kMediaPlayModeRecord = 3;
constexpr uint32_t kMediaPlayModeTalk = 4;
constexpr uint32_t kMediaPlayModeTalkOpening = 5;
constexpr uint32_t kMediaPlayModeHls = 6;

// Transports of openUrl.
constexpr uint32_t kMediaTransUdp = 0;
constexpr uint32_t kMediaTransTcp = 1;

// Normal forward speed code.
constexpr int32_t kMediaSpeedNormal = 9;

class CNetMedia : public CRefObject {
 public:
  explicit CNetMedia(void *deviceHandle = nullptr);
  ~CNetMedia() override;

  // ---- accessors ----------------------------------------------------------
  void setDeviceHandle(void *deviceHandle) { m_lpDeviceHandle = deviceHandle; }
  // Login handle of the device the session belongs to; logout uses it to
  // find the sessions of a device.
  void *getDeviceHandle() const { return m_lpDeviceHandle; }
  void setChannelID(int32_t channel) { m_dwChannelID = channel; }
  int32_t getChannelID() const { return m_dwChannelID; }
  void setPlayMode(uint32_t mode) { m_udwPlayMode = mode; }
  uint32_t getPlayMode() const { return m_udwPlayMode; }
  void setStreamMode(int32_t mode) { m_dwStreamMode = mode; }
  void setPlayWnd(void *wnd) { m_lpPlayWnd = wnd; }
  void setLiveID(const std::string &liveID) { m_strLiveID = liveID; }
  std::string getLiveID() const { return m_strLiveID; }
  void setRequestID(const std::string &requestID) { m_strRequestID = requestID; }
  std::string getRequestID() const { return m_strRequestID; }
  void *getCloudHandle() const { return m_lpCloudHandle; }
  // The player port; all bits set while no port is allocated.
  uint64_t getMediaPort() const { return m_udwMediaPort.load(); }
  // The stream session number when `mode` is the kind of session opened,
  // else -1. -1 also while no stream session is open.
  int64_t getRMSessionID(tagRIRIREStreamMode mode) const;
  void setDeviceType(int32_t type) { m_dwDeviceType = type; }
  int setOneFrameDecodeMode(bool enable) {
    m_bOneFrameDecode = enable;
    return 0;
  }
  // Set right after construction by the by-URL live and playback functions.
  void setFastPlay(bool fastPlay) { m_bFastPlay = fastPlay; }
  // The device owner's leave to answer an RTSP server that offers only Basic
  // (the login's m_bPlainBasicAllowed); never after it offered Digest.
  void setPlainBasicAllowed(bool allowed) { m_bPlainBasicAllowed = allowed; }

  // ---- media layer, process-wide -----------------------------------------
  // Sets the RTSP client, the RTMP layer and the player up once; the
  // argument is not used. Returns 0.
  static int init(int32_t reserved);
  static void cleanup();
  // Whether init ran and cleanup has not.
  static bool isInitialized();

  // ---- port and stream ---------------------------------------------------
  int allocPort();
  int freePort();
  // url: RTSP or RTMP address; transport 0 RTP over UDP, 1 TCP (RTSP
  // interleaved or RTMP); times in seconds (0, 0 for live); streamType the
  // RTSP client's stream-type word; speed a speed code (9 normal).
  int openUrl(const std::string &url, uint32_t transport, void *playWnd, int64_t beginTime,
              int64_t endTime, int32_t streamType, int32_t speed,
              fDecodeVideoCallBack decodeVideoCB);
  int startStream(const std::string &url, uint32_t transport, void *playWnd, int64_t beginTime,
                  int64_t endTime, int32_t streamType, int32_t speed,
                  fDecodeVideoCallBack decodeVideoCB);
  int setPayloadType();
  int setAudioInfo();
  int stopStream();
  int closeUrl();
  int closeStream();

  // ---- playback control --------------------------------------------------
  int pause();
  int play(bool resumeFromPlayTime);
  int normalizePlaySpeed();
  int resumePlay();
  int getPlayTime(uint32_t *playTime);
  int setPlayTime(uint32_t playTime);
  int setPlaySpeed(int32_t speed, bool reserved);
  int getPlaySpeed(int32_t *speed);
  int oneFramePlay(bool forward);
  int oneFramePlayWithTime(int64_t time);
  int setPictureFluency(int32_t fluency);
  int setUpdateM3u8Url(const std::string &url);
  int closeUrlForM3u8Play();

  // ---- recording, sound, talk, statistics, fisheye ------------------------
  int startRecord(const std::string &filePath, int32_t fileFormat);
  int stopRecord();
  int openSound();
  int closeSound();
  int getBitRate(int32_t *bitRate);
  int getLostPacketRate(int32_t *recvPackets, int32_t *lostPackets);
  int inputVoiceData(const void *data, int32_t length, const tagTALVEXVoiceParam *voiceParam);
  // `reserved` is accepted and left unfilled.
  int getFishEyeParam(tagTALVEXPointInfo *centre, uint32_t *radius, void *reserved);
  int setPtzAndFixMode(int32_t ptzMode, int32_t fixMode);
  // operation 0 move, 1 left button down, 2 left button up, 3 wheel.
  int setMouseMoveMode(int32_t operation, int32_t keyFlags, int16_t wheelDelta, int32_t x,
                       int32_t y);
  int setVideoCallbackMode(int32_t mode);
  int stopPlayMediaFile();
  int openUrlForVoiceCom(const std::string &url, int32_t voiceType);
  int closeUrlForVoiceCom();
  int setDynamicPasswd(const std::string &password);
  int isSupport(tagTALVEXSupportInfo *info);
  static int enabledGPUDecodeEx(bool enable, tagTALVEXGPUAbleState *states);

  // ---- caller callbacks ---------------------------------------------------
  int setPlayDataCB(fPlayDataCallBack callBack, bool continueFlag, void *userData);
  int setPlayParseCB(fPlayParseCallBack callBack, bool continueFlag, void *userData);
  int setPlayDecodeVideoCB_V30(fDecodeVideoCallBackV30 callBack, bool continueFlag, void *userData);
  int setPlayDecodeAudioCB(fDecodeAudioCallBack callBack, bool continueFlag, void *userData);
  int setParseVoiceDataCB(fParseVoiceCallBack callBack, bool continueFlag, void *userData);

  // The player's codec number as the parsed-frame record's video format.
  static int32_t convertParseVideoFormat(uint32_t playerCodec);

  // Trampolines registered with the player; user data is the session. Public
  // so that tests can drive them with player records.
  static void playDataCallBack(uint32_t port, uint8_t *data, uint32_t length, uint32_t kind,
                               void *user, uint32_t reserved);
  static void parseVideoCallBack(uint32_t port, TQPLAYER_PARSE_VIDEO_DATA_S *data, void *user,
                                 void *reserved);
  static void decodeVideoCallBack(uint32_t port, TQPLAYER_PICTURE_DATA_S *data, void *user,
                                  void *extra);
  static void decodeAudioCallBack(uint32_t port, TQPLAYER_WAVE_DATA_S *data, void *user,
                                  void *reserved);
  static void parseVoiceCallBack(uint32_t port, TQPLAYER_WAVE_DATA_S *data, void *user,
                                 void *reserved);

 private:
  void stopPlayIfWindow(void *playWnd);
  // TQPlayer_StartPlay and TQPlayer_OpenInputStream on the port, logged;
  // 0, or the player's error (the input stream's undoes a window's play).
  uint32_t startPlayer(void *playWnd);
  uint32_t openInputStream(void *playWnd);
  int startUdpStream(const std::string &url, int32_t streamType, int32_t speed, int64_t beginTime,
                     int64_t endTime, void *playWnd);
  int startTcpStream(const std::string &url, int32_t streamType, int32_t speed, int64_t beginTime,
                     int64_t endTime, void *playWnd);
  uint32_t openMethodFor(const std::string &url) const;
  uint32_t port32() const { return static_cast<uint32_t>(m_udwMediaPort.load()); }
  int32_t rmSession32() const { return static_cast<int32_t>(m_lRMSessionID.load()); }

  void *m_lpPlayWnd = nullptr;
  int32_t m_bInputStream = 0;
  void *m_lpDeviceHandle = nullptr;
  void *m_lpCloudHandle = nullptr;
  int32_t m_dwChannelID = 0;
  // Read by the player's report thread while a stop clears it.
  std::atomic<uint32_t> m_udwPlayMode{kMediaPlayModeNone};
  int32_t m_dwPlaySpeed = kMediaSpeedNormal;
  int64_t m_tBeginTime = 0;
  // A jump's position stands for the play time until the player shows a
  // picture from it: a resume or a speed sent right after a jump would
  // otherwise ask the device for the old position again. Zero: no jump
  // waiting. The reported time at the jump tells when a new picture came.
  std::mutex m_seekLock;
  uint32_t m_udwSoughtTime = 0;
  uint32_t m_udwReportedAtSeek = 0;
  // All bits set (and -1 below) until a port and a session exist, so that
  // no data or report can be matched to a session that is not open. The
  // libraries' threads read these three while the owner opens or closes.
  std::atomic<uint64_t> m_udwMediaPort{UINT64_MAX};
  std::atomic<tagRIRIREStreamMode> m_dwRMSessionMode{RIRIRE_STREAM_RM};
  std::atomic<int64_t> m_lRMSessionID{-1};
  char m_szSessionID[64] = {};
  int32_t m_dwStreamMode = 0;
  std::string m_strLiveID;
  std::string m_strRequestID;
  bool m_bOneFrameDecode = false;
  int32_t m_dwDeviceType = 0xffff;
  int32_t m_dwVoiceOpenMode = 1;
  // The player's threads read the callbacks and their user data per frame
  // while the caller may set them: one lock keeps each frame's callback with
  // its own user data.
  std::mutex m_callbackLock;
  fPlayDataCallBack m_pfnPlayDataCB = nullptr;
  void *m_lpPlayDataUserData = nullptr;
  fPlayParseCallBack m_pfnParseVideoCB = nullptr;
  void *m_lpParseVideoUserData = nullptr;
  fDecodeVideoCallBack m_pfnDecodeVideoCB = nullptr;
  void *m_lpDecodeVideoUserData = nullptr;
  fDecodeVideoCallBackV30 m_pfnDecodeVideoCBV30 = nullptr;
  fDecodeAudioCallBack m_pfnDecodeAudioCB = nullptr;
  void *m_lpDecodeAudioUserData = nullptr;
  fParseVoiceCallBack m_pfnParseVoiceCB = nullptr;
  void *m_lpParseVoiceUserData = nullptr;
  bool m_bFastPlay = false;
  bool m_bPlainBasicAllowed = false;
};

}  // namespace ns_RirIRE
