#include "sdk/zeze/media_zeze_live_reply.h"

#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

namespace {

constexpr int kPinTextSize = 260;

}  // namespace

int readLiveStreamReply(const cJSON *data, bool rsaForm, const ZezeLivePinDecoder &decodePin,
                        std::string &url, std::string &user, std::string &password, bool &decoded,
                        const char *function) {
  decoded = false;
  std::string text;
  const int got = zezeReadText(data, "URL", text);
  if (got != kZezeOk) {
    SDK_LOG_AS(4, function, "Parse url faild. retcode: %d", got);
    return kZezeJsonError;
  }
  url = text;
  if (!rsaForm) {
    zezeReadText(data, "LoginName", user);
    zezeReadText(data, "PIN", password);
    return 0;
  }
  if (zezeMember(data, "RSAPublicKey") == nullptr) return 0;
  std::string coded;
  zezeReadText(data, "LoginName", coded);
  Base64DecodeToString(coded, user);
  char pin[kPinTextSize] = {};
  zezeReadText(data, "PIN", pin, sizeof pin);
  password = decodePin ? decodePin(pin) : std::string();
  if (password.empty()) SDK_LOG_AS(4, function, "PassWord decode fail");
  decoded = true;
  return 0;
}

}  // namespace ns_RirIRE
