// The SDK result codes the ZEZE engine and the families return, each under
// one name. The numbers are the SDK's interface (the app's code tables map
// them to texts), so they never change.
#pragma once

namespace ns_RirIRE {

constexpr int kZezeOk = 0;
// A failure the SDK has no code of its own for; callers have always seen -1.
constexpr int kZezeFailed = -1;
constexpr int kZezeNothingFound = 11;  // the device lists nothing for the query
constexpr int kZezeNoRoom = 18;        // the caller's room is below what the device holds
constexpr int kZezeInvalidParam = 102;
constexpr int kZezeNoMemory = 105;  // storage could not be had, or the caller's array is missing
constexpr int kZezeBadReply = 202;  // the reply is no envelope, or one without "Data"
constexpr int kZezeNotSupported = 203;
constexpr int kZezeJsonError = 204;  // a member the reply must hold is missing or of another type
constexpr int kZezeNoResult = 205;   // the reply holds no items
// The device refused our answer to its challenge (wrong user or password)
// and its reply carried no envelope of its own to explain why.
constexpr int kZezeAuthFailed = 401;
constexpr int kZezeAuthUnsupported = 11201;
// The device asks for Basic authentication where we only answer Digest (the
// session login and its key fetch, or a device that spoke Digest before):
// the password is not sent. Not a wrong password: the user's credentials
// never reached the device.
constexpr int kZezeBasicRefused = 11220;
// The device answered with a challenge we cannot read or answer (a quoted
// value never closed, a scheme we do not speak, Digest without a nonce or
// with an algorithm we do not know): no password was sent, so it is not a
// wrong password either, and no try of the account was spent.
constexpr int kZezeChallengeUnusable = 11221;

}  // namespace ns_RirIRE
