// Socket and pipe helpers shared by the SDK's server threads (the ZEZE alarm
// listener, the notification server, the transparent-channel receiver) and
// the release calls that wake them.
//
// A server thread waits on its listening socket together with the read end
// of a wake-up pipe; a release call writes a few bytes into the pipe so that
// the wait returns at once instead of at its time-out.
//
// Waits use poll, never select: a descriptor of FD_SETSIZE (1024) or more
// cannot enter a select set, and a process with many sockets open hands such
// descriptors out.
#pragma once

#include <netinet/in.h>
#include <sys/select.h>

namespace ns_RirIRE {

// The calling thread's current error number.
int GetSocketErrno();

// Receive and send time-outs in whole seconds (0: none). The result of the
// send option (0 or -1); the receive option's result is not looked at.
int SetSocketTimeout(int fd, int recvSeconds, int sendSeconds);

// Sets `fd`'s bit in `set` and raises `*maxFd` to it. Nothing with a null
// set or a null highest descriptor. A descriptor outside 0..FD_SETSIZE-1
// has no bit in a select set: it is refused with -1 and nothing changes.
// 0 otherwise.
int AddFdToSet(int fd, fd_set *set, int *maxFd);

// Waits up to `seconds` for a connection on `listenFd` and accepts it; with
// 0 seconds accept blocks. The accepted descriptor (0 is one: a process
// started with its input closed hands it out), kAcceptTimedOut when the wait
// timed out, -1 when the wait or accept failed. An interrupted wait or
// accept is retried. When `peer` is given it receives the peer's IPv4
// address.
constexpr int kAcceptTimedOut = -2;
int WaitAndAccept(int listenFd, sockaddr_in *peer, int seconds);

// 0 without a call for -1; otherwise close's result.
int CloseSocketFd(int fd);

// Writes `len` bytes into the pipe's write end (pipeFds[1]); write's result.
int WritePipe(const int pipeFds[2], const void *data, int len);

// A new pipe into pipeFds (read end first); 0 or -1.
int CreatePipe(int pipeFds[2]);

// Waits until `fd` is readable, for at most `milliseconds` (negative: no
// limit), retrying interrupted waits with the time that is left. 1 readable
// (or hung up), 0 timed out, -1 failed.
int WaitReadable(int fd, int milliseconds);

}  // namespace ns_RirIRE
