// The TCP-over-UDP tunnel: TCP connections between local sockets and one
// peer, carried over one connected UDP socket. Exported as C: the traversal
// core and the second device SDK call these.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct t2u_context t2u_context;
typedef struct t2u_rule t2u_rule;

// Tunnel context options (set_context_option).
enum {
  // The first and the longest retransmit interval (the measured round trips
  // set it in between); the connect retry interval later on.
  T2U_OPT_TIMEOUT_MS = 1,
  T2U_OPT_RETRIES = 2,  // connect timer expiries before a connect is given up
  // Unconfirmed messages per session, 1..256, until the path is measured;
  // then up to twice what the path holds, at most 512. A receiver holds up
  // to 512 past a gap (older builds only their own window, at most 64).
  T2U_OPT_WINDOW = 3,
  T2U_OPT_IDLE_S = 4  // idle time-out of a connected session
};

// Counters (get_context_stat).
enum { T2U_STAT_BYTES = 1, T2U_STAT_RETRANS_REQUESTS = 2 };

// A context carrying tunnels over `sock` (connected to the peer by its
// owner, who keeps and closes it).
t2u_context *create_forward(int sock);
void delete_forward(t2u_context *context);
t2u_context *set_context_option(t2u_context *context, int option, unsigned long value);
long long get_context_stat(t2u_context *context, int which);

// Mode 0: listen on addr:port and tunnel every accepted connection to the
// peer's rule of the same service. Mode 1: connect the peer's connect
// requests for the service to addr:port. addr NULL: 127.0.0.1.
t2u_rule *add_forward_rule(t2u_context *context, int mode, const char *service, const char *addr,
                           unsigned short port);

// Payload size := size - 100 for 101 <= size <= 1500 (0); else -1.
int t2u_set_payload_size(unsigned int size);

typedef void (*t2u_log_callback)(int level, const char *line);
void t2u_set_log_callback(t2u_log_callback callback);

#ifdef __cplusplus
}
#endif
