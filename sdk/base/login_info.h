// The login record every device object and protocol object keeps a copy of,
// and the SDK's network time-outs.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace ns_RirIRE {

// A plain value: holders read and write the members directly. A change is
// made on the device object and then copied down to its protocol objects.
class CLoginInfo {
 public:
  CLoginInfo();
  CLoginInfo(const CLoginInfo &other);
  CLoginInfo &operator=(const CLoginInfo &other);
  ~CLoginInfo();

  // Device address: IPv4/IPv6 text or a domain name; the host of every
  // ZEZE request.
  std::string m_strServerIP;
  std::string m_strUserName;
  std::string m_strPassword;
  // Id the ONVIF services put on the UsernameToken they add to a request.
  std::string m_strTokenID;
  // Digest realm the device announced at login.
  std::string m_strRealm;
  // The phone's own address towards the device.
  std::string m_strLocalIP;
  // The session's whole Authorization header line (built from the cached
  // nonce by the ZEZE login); empty means none.
  std::string m_strAuthorization;
  // The device's RSA public key, exponent and modulus as the device sends them.
  std::string m_strRSAPublicKeyE;
  std::string m_strRSAPublicKeyN;

  // How the device's public key was obtained (0: the V1.0 key request,
  // 2: the V1.1 one). Only read after the key request ran; zero until then.
  int32_t m_enAuthMode = 0;
  // SDK device type code (101 recorder, 201 decoder, 501 platform, ...).
  uint32_t m_dwDeviceType = 0;
  // Login protocol: 0 ONVIF, 1 ZEZE. Every login path sets it before use.
  int32_t m_enLoginProto = 0;
  // The device's HTTP port. 82, not 80, until the login call sets it.
  // URLs print it as a 16-bit number.
  uint32_t m_dwPort = 82;
  // Port used in the RTSP addresses built for the device.
  uint32_t m_dwRtspPort = 554;
  // Address family of m_strServerIP as the ONVIF login finds it:
  // 0 IPv4, 1 IPv6.
  uint32_t m_dwIPType = 0;
  // Cloud connection kind set by the P2P login; 2, 3 and 4 (punched or
  // relayed paths) make the device objects rewrite the stream addresses
  // they return to the login address and RTSP port. 0 for a direct login.
  uint32_t m_dwConnectMode = 0;
  // The owner's leave to answer this device's Basic-only challenges over
  // plain HTTP and RTSP: the password then goes unencrypted. Never used
  // for a device that offered Digest (wire/http_auth.h).
  bool m_bPlainBasicAllowed = false;
};

// The SDK's network time-outs, in seconds. One process-wide object.
class CNetworkParam {
 public:
  // Receive time-out of every SOAP session of the ONVIF code.
  int getRevTimeOut() const { return m_revTimeOut; }
  // Time-out of the ONVIF configuration-file download and upload.
  int getFileRepTimeOut() const { return m_fileRepTimeOut; }
  // Milliseconds one live start or one login may take, all of its requests
  // together (stream-address requests, RTSP session, key fetch, login rounds).
  uint32_t getCallDeadlineMs() const { return m_callDeadlineMs.load(); }
  // 0 puts the default back.
  void setCallDeadlineMs(uint32_t ms) { m_callDeadlineMs = ms == 0 ? kDefaultCallDeadlineMs : ms; }

  static constexpr uint32_t kDefaultCallDeadlineMs = 15000;

 private:
  int m_revTimeOut = 5;
  int m_fileRepTimeOut = 60;
  std::atomic<uint32_t> m_callDeadlineMs{kDefaultCallDeadlineMs};
};

// The process-wide network parameters.
const CNetworkParam &GetNetworkParam();
// The same object, for the setters of the flat interface.
CNetworkParam &NetworkParamForUpdate();

}  // namespace ns_RirIRE
