// The login record every device object and protocol object keeps a copy of,
// and the SDK's network time-outs.
#pragma once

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

  // Device address: IPv4/IPv6 text or a domain name.
  std::string m_strServerIP;
  std::string m_strUserName;
  std::string m_strPassword;
  // The device's address as seen through NAT; filled only when the device
  // object looks it up for a cloud connection.
  std::string m_strNatIP;
  // Digest realm the device announced at login.
  std::string m_strRealm;
  // The phone's own address towards the device.
  std::string m_strLocalIP;
  // Digest authorization text kept by the ZEZE login (built from the nonce).
  std::string m_strAuthorization;
  // The device's RSA public key, exponent and modulus as hexadecimal text.
  std::string m_strRSAPublicKeyE;
  std::string m_strRSAPublicKeyN;

  // How the device's public key was obtained (2: the extended key request).
  // Written by the login code; zero until then.
  int m_enAuthMode = 0;
  // SDK device type code (101 recorder, 201 decoder, 501 platform, ...).
  int m_dwDeviceType = 0;
  // Login protocol/mode given by the login call; zero until then.
  int m_enLoginProto = 0;
  // The device's HTTP port. 82, not 80, until the login call sets it.
  int m_dwPort = 82;
  // Port used in the RTSP addresses built for the device.
  int m_dwRtspPort = 554;
  // Cloud connection kind set by the P2P login; 2, 3 and 4 (punched or
  // relayed paths) make the device objects rewrite the stream addresses
  // they return to the login address and RTSP port. 0 for a direct login.
  int m_dwConnectMode = 0;
};

// The SDK's network time-outs, in seconds. One process-wide object.
class CNetworkParam {
 public:
  // Receive time-out of every SOAP session of the ONVIF code.
  int getRevTimeOut() const { return m_revTimeOut; }
  // Time-out of the ONVIF configuration-file download and upload.
  int getFileRepTimeOut() const { return m_fileRepTimeOut; }

 private:
  int m_revTimeOut = 5;
  int m_fileRepTimeOut = 60;
};

// The process-wide network parameters.
const CNetworkParam &GetNetworkParam();

}  // namespace ns_RirIRE
