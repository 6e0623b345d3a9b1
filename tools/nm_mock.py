#!/usr/bin/env python3
"""NetworkManager on a private system bus, for the desktop Wi-Fi tests.

Starts a dbus-daemon of its own (nothing reaches the machine's buses),
runs python3-dbusmock's NetworkManager template on it, prints
"BUS <address>" and then takes commands on standard input, one a line,
each answered by "OK [value]" or "ERR <why>":

  wifi NAME IFACE STATE     a Wi-Fi device (STATE 100: activated)
  ethernet NAME IFACE STATE a wired device
  ap DEV NAME SSIDHEX BSSID an access point of device DEV whose name is the
                            bytes SSIDHEX (hex, so any bytes pass)
  active DEV AP             DEV's active access point (AP "-": none)
  state DEV STATE           DEV's state
  bus-gone                  ends the bus (and NetworkManager with it)
  quit

Point a client at it with DBUS_SYSTEM_BUS_ADDRESS=<address>.
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

import dbus
import dbusmock

NM = "org.freedesktop.NetworkManager"
DEVICES = "/org/freedesktop/NetworkManager/Devices/"
APS = "/org/freedesktop/NetworkManager/AccessPoint/"
WIRELESS = "org.freedesktop.NetworkManager.Device.Wireless"
DEVICE = "org.freedesktop.NetworkManager.Device"
AP = "org.freedesktop.NetworkManager.AccessPoint"

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def main():
    work = tempfile.mkdtemp(prefix="nm-mock-")
    socket_path = os.path.join(work, "bus")
    config = os.path.join(work, "bus.conf")
    with open(config, "w") as f:
        f.write(CONFIG.format(path=socket_path))
    bus_proc = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork",
                                 "--nopidfile"], stderr=subprocess.DEVNULL)
    address = "unix:path=" + socket_path
    # The socket file appears at bind(), before the daemon listens: wait for
    # a connection to go through, not for the file.
    for _ in range(1000):
        if bus_proc.poll() is not None:
            sys.exit("dbus-daemon ended")
        try:
            with socket.socket(socket.AF_UNIX) as probe:
                probe.connect(socket_path)
            break
        except OSError:
            time.sleep(0.01)
    os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = address
    mock_proc = subprocess.Popen([sys.executable, "-m", "dbusmock", "--system", "--template",
                                  "networkmanager"], stdout=subprocess.DEVNULL)
    bus = dbus.SystemBus()
    for _ in range(500):
        if bus.name_has_owner(NM):
            break
        time.sleep(0.01)
    mock = dbus.Interface(bus.get_object(NM, "/org/freedesktop/NetworkManager"),
                          dbusmock.MOCK_IFACE)
    print("BUS " + address, flush=True)

    def set_prop(path, iface, name, value):
        # The template's Wi-Fi device has no ActiveAccessPoint until one is
        # added to it.
        try:
            mock.SetProperty(path, iface, name, value)
        except dbus.exceptions.DBusException as e:
            if "UnknownProperty" not in e.get_dbus_name() + str(e):
                raise
            obj = dbus.Interface(bus.get_object(NM, path), dbusmock.MOCK_IFACE)
            obj.AddProperty(iface, name, value)
            # Set once more, so that its watchers hear of it as of any change.
            mock.SetProperty(path, iface, name, value)

    try:
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            try:
                cmd = words[0]
                if cmd == "quit":
                    print("OK", flush=True)
                    break
                if cmd == "wifi":
                    print("OK " + mock.AddWiFiDevice(words[1], words[2], dbus.UInt32(int(words[3]))),
                          flush=True)
                elif cmd == "ethernet":
                    print("OK " + mock.AddEthernetDevice(words[1], words[2],
                                                         dbus.UInt32(int(words[3]))), flush=True)
                elif cmd == "ap":
                    path = mock.AddAccessPoint(DEVICES + words[1], words[2], "x", words[4],
                                               dbus.UInt32(2), dbus.UInt32(2437), dbus.UInt32(54000),
                                               dbus.Byte(80), dbus.UInt32(0))
                    set_prop(path, AP, "Ssid",
                             dbus.ByteArray(bytes.fromhex(words[3]), variant_level=1))
                    print("OK " + path, flush=True)
                elif cmd == "active":
                    target = "/" if words[2] == "-" else APS + words[2]
                    set_prop(DEVICES + words[1], WIRELESS, "ActiveAccessPoint",
                             dbus.ObjectPath(target, variant_level=1))
                    print("OK", flush=True)
                elif cmd == "state":
                    set_prop(DEVICES + words[1], DEVICE, "State",
                             dbus.UInt32(int(words[2]), variant_level=1))
                    print("OK", flush=True)
                elif cmd == "bus-gone":
                    mock_proc.terminate()
                    bus_proc.terminate()
                    bus_proc.wait()
                    print("OK", flush=True)
                else:
                    print("ERR unknown command", flush=True)
            except (dbus.exceptions.DBusException, IndexError, ValueError) as e:
                print("ERR " + str(e).replace("\n", " "), flush=True)
    finally:
        for p in (mock_proc, bus_proc):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    p.kill()
        try:
            os.unlink(socket_path)
        except OSError:
            pass
        try:
            os.unlink(config)
            os.rmdir(work)
        except OSError:
            pass


if __name__ == "__main__":
    main()
