// VMP operations: the one exchange every operation runs, login, logout and
// the password cipher.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "vextal/base/sdk_client.h"
#include "vextal/vmp/vmp_cls.h"

namespace vextal::vmp {

constexpr uint32_t kReplyWaitMs = 5000;
// How long an exchange waits for its reply (kReplyWaitMs unless a test
// shortens it).
std::atomic<uint32_t> &VMP_ReplyWaitMs();

// Starts the receive thread; 0 or 25.
int VMP_Init();

// Registers the request, opens its connection, sends, waits up to 5000 ms
// for the matching reply, decodes it when `read` is given and lets `read`
// take its values; the class is consumed in every case. 0, or 5, 11, 12,
// 17 (connection), 18 (send), 19 (no reply), 20 (decode), 21 (no
// response), or the device's failure number above 50000.
int VMP_Exchange(const UserRef &user, MsgCls *cls, const std::function<int(MsgCls &)> &read = {});

// The user ID, or -1 with the last error set (device refusals translated:
// 50801 101, 50802 104, 50806 102, 50810 801, others 1).
int32_t VMP_Login(const char *addr, uint16_t port, const char *name, const char *password,
                  int cipherFlag, const uint8_t cipher[80], const UserRef &user,
                  uint8_t devInfo[45]);
int VMP_Logout(const UserRef &user);

int VMP_GetEncryptKey(const UserRef &user, int *present, uint32_t *exponent, uint32_t *modulus);
// 1 when `cipher` (20 values, zeroed by the caller) was filled.
int VMP_EncryptPassword(const UserRef &user, const char *password, uint8_t cipher[80]);
int SDK_EncryptChars(const char *text, size_t len, size_t capacity, uint32_t exponent,
                     uint32_t modulus, uint32_t *out);
// base^exponent mod modulus by square-and-multiply; modulus 0 leaves the
// products unreduced (wrapping at 64 bits).
uint64_t SDK_PowMod(uint32_t base, uint32_t exponent, uint32_t modulus);

// Devices (by address) to which the login sends the per-character password
// cipher. Off for every device unless set: whoever picks the key can
// reverse it.
void SDK_SetPasswordCipher(const std::string &devAddr, bool on);
bool SDK_PasswordCipherWanted(const std::string &devAddr);

}  // namespace vextal::vmp
