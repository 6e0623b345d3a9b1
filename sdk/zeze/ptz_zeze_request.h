// The one request sequence of every PTZ family operation: path and body in,
// one primitive, the failure logged under the operation's name.
#pragma once

#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace ptz_zeze {

enum class Verb { Get, Put, Post, Delete };

// Bodies of the requests without members: the two stop requests that send
// one space, all others nothing.
inline const std::string kNoBody;
inline const std::string kOneSpace = " ";

inline int send(CPTZZEZE &family, const char *fn, Verb verb, const std::string &path,
                const std::string &body, zeze_av::Reply &reply) {
  static constexpr ZezeVerb kVerbs[] = {ZezeVerb::Get, ZezeVerb::Put, ZezeVerb::Post,
                                        ZezeVerb::Delete};
  return zezeRun(family, {fn, kVerbs[static_cast<int>(verb)], path, body}, reply);
}

// A request whose reply is not read.
inline int sendOnly(CPTZZEZE &family, const char *fn, Verb verb, const std::string &path,
                    const std::string &body) {
  zeze_av::Reply reply;
  return send(family, fn, verb, path, body, reply);
}

}  // namespace ptz_zeze
}  // namespace ns_RirIRE
