// The reader of a live-address reply of the media family, apart from its
// request so that any reply can be put to it.
#pragma once

#include <cJSON.h>

#include <functional>
#include <string>

namespace ns_RirIRE {

// Opens an RSA-protected PIN (Base64 of one block encrypted with the SDK's
// key); "" when it does not decrypt.
using ZezeLivePinDecoder = std::function<std::string(const std::string &pinText)>;

// Reads "URL", "LoginName" and "PIN" of a live-address reply's "Data". In the
// plain form (`rsaForm` false) the credentials are taken as they come. In the
// RSA form they are decoded (the name from Base64, the PIN with `decodePin`)
// when the reply carries "RSAPublicKey", and left alone when it does not;
// `decoded` says which. 0, or 204 without a "URL" text (outputs untouched).
// Failures are logged under `function`.
int readLiveStreamReply(const cJSON *data, bool rsaForm, const ZezeLivePinDecoder &decodePin,
                        std::string &url, std::string &user, std::string &password, bool &decoded,
                        const char *function);

}  // namespace ns_RirIRE
