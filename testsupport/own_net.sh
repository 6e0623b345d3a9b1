#!/bin/sh
# Runs a test in a network namespace of its own. The SDK's fixed server
# ports, and every port the test's own peers take, are then the test's
# alone, so the suites that bind them run beside each other instead of one
# at a time under a lock. Its X server, its peers and the programs it starts
# are its children and share the namespace.
#
# Besides the loopback the namespace has a wired link with a default route,
# as a desktop on a LAN has, for the program tells "no network" by the
# default route. The link is one end of a pair whose other end is in the
# same namespace and answers nothing: what is sent over it goes nowhere.
# Its addresses are the documentation range's.
#
# The X servers' sockets get a folder of their own too: a server in one
# namespace takes its display's number for its abstract socket there, finds
# it free whatever other namespaces use, and would replace the file socket
# of the same number another test's program (one in a lab, say) reaches its
# server by.
mkdir -p /tmp/.X11-unix
exec unshare --net --mount --propagation private sh -c '
  mount -t tmpfs -o mode=1777 own-net-x11 /tmp/.X11-unix &&
  ip link set lo up &&
  ip link add eth0 type veth peer name eth0-end &&
  ip addr add 192.0.2.2/24 dev eth0 &&
  ip link set eth0-end up &&
  ip link set eth0 up &&
  ip route add default via 192.0.2.1 dev eth0 &&
  exec "$@"' own_net "$@"
