// The single path of every ZEZE operation whose body is not built yet: it
// answers 203 (not supported) and touches nothing. Tests install a hook to
// see the arguments a caller delivered and to choose the result.
#pragma once

#include <initializer_list>

#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

// opId: a family operation's catalogue id, 10000 + slot for an operation of
// the ZEZE device object, 20000 + slot for one of the ONVIF device object.
// args: the address of each argument in order.
using ZezeUnservedHook = int (*)(int opId, std::initializer_list<const void *> args, void *ctx);

int zezeUnserved(int opId, std::initializer_list<const void *> args);

// Installs (or with null removes) the hook; returns the previous one.
ZezeUnservedHook setZezeUnservedHook(ZezeUnservedHook hook, void *ctx);

}  // namespace ns_RirIRE
