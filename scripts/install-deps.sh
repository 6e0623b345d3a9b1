#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Idempotent: packages already present are skipped, and `apt-get update`
# runs only when something is missing.
set -euo pipefail

PACKAGES=(
  # build tools
  cmake ninja-build ccache g++ lld clang libclang-rt-14-dev clang-format pkg-config
  clang-16 libclang-rt-16-dev llvm
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries
  libavcodec-dev libavformat-dev libavutil-dev libavfilter-dev libswresample-dev libswscale-dev
  libcurl4-openssl-dev gsoap libgsoap-dev libmbedtls-dev libcjson-dev nlohmann-json3-dev
  libicu-dev libplist-dev libcpp-httplib-dev
  libmxml-dev libjpeg-dev libqrencode-dev libminizip-dev libsqlite3-dev
  zlib1g-dev libwebrtc-audio-processing-dev librtmp-dev libmad0-dev
  libevent-dev libexpat1-dev libpng-dev
  # peers and tools started by tests
  sqlite3 ffmpeg apache2 apache2-utils lighttpd openssl curl python3 python3-cryptography
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gir1.2-gst-rtsp-server-1.0
  # textoverlay and timeoverlay, which label the simulated camera's channels
  gstreamer1.0-x
  # VLC's RTSP server, a real peer of the player's RTSP client ("Cseq:",
  # video and audio on one payload number, AAC as MPEG4-GENERIC)
  vlc-bin vlc-plugin-base
  python3-gi nginx libnginx-mod-rtmp rtmpdump socat
  # the reference calling codes and region codes the region tables' test compares with
  python3-phonenumbers python3-icu
  # checks the account files the app writes
  libplist-utils
  # reads the log mail's archive back (zipinfo)
  unzip
  # reads the QR images back
  zbar-tools
  # the Helvetica that ImageMagick draws the bar-code pictures' labels in
  gsfonts
  # the desktop's Wi-Fi name over the system bus (sd-bus), and NetworkManager's
  # stand-in on a private bus for its tests
  libsystemd-dev python3-dbusmock python3-dbus dbus-daemon
  # the mail server (SMTP over TLS) the share QR card's mail is sent to in tests
  python3-aiosmtpd
  # EXIF orientation of the picture-file cameras' stills, and the tool that
  # writes it into the face tests' pictures
  libexif-dev libimage-exiftool-perl
  # the ZEZE simulator's face check reads the uploaded face pictures
  python3-pil
  # the QR and bar-code reader of the scanner, and the tools that draw its
  # test pictures (QR codes, EAN-13 and Code 128, two codes joined)
  libzbar-dev python3-qrcode barcode
  # the STUN server and the NAT lab of the cloud tunnel tests
  coturn nftables conntrack iproute2
  # the ONVIF client that checks the ONVIF simulator, and the network lab it runs in
  onvif-tools
  # the library behind it, for the PTZ client the PTZ tests drive the simulator with
  libonvif-dev
  # time zones the time-conversion tests (and `date` beside them) read
  tzdata
  # pinyin readings (uconv -x Han-Latin) the platform name-order test compares with
  icu-devtools
  # xmllint checks the extension service's requests against its schema
  libxml2-utils
  # the independent WS-Discovery peer of the discovery lab
  wsdd
  # where the benchmarks' CPU time goes
  linux-perf
  # the benchmark scripts' arithmetic, and GNU time for their CPU figures
  bc time
  # the app's screens (Qt 6 Widgets, OpenGL panes; the private headers for
  # the flows' window-system input), its sound (SDL2), the
  # X server the GL tests and screenshots draw in, Chinese glyphs, and the
  # tools that compare screenshots
  qt6-base-dev qt6-base-private-dev libqt6opengl6-dev qt6-svg-dev libsdl2-dev
  xvfb xauth libgl1-mesa-dri fonts-noto-cjk imagemagick
  # the window manager the desktop-window flows frame the window with, and
  # xprop, which tells them it is up
  openbox x11-utils
  # the X client library the end's flow closes the built program's window with
  libxcb1-dev
  # and its MIT-SHM extension, which a live pane puts its pictures into the
  # window with
  libxcb-shm0-dev
  # the player the live renderer's benchmark measures itself against
  mpv
  # the 16-pane bench's floor program puts its pictures in a window with XShm
  libx11-dev libxext-dev
  # the heap profiler the app's memory benchmark breaks its heap down with (-H)
  heaptrack
  # spoken words for the live screen's talk tests, and the tool that turns
  # them into the SDL disk audio's raw samples and reads the speaker file back
  espeak-ng sox
  # the speech synthesis of the audio import's spoken clips
  libespeak-ng-dev espeak-ng-data
  # the web page screens' PDF documents
  qt6-pdf-dev
)

ROOT="$(cd "$(dirname "$0")/.." && pwd)"

# Node clients of the tests (tools/npm/package.json and its lock file): the
# npm onvif client reads the ONVIF simulator's Media2. Node comes from the
# distribution when the machine has none.
install_npm_clients() {
  if [ ! -f "$ROOT/tools/npm/node_modules/onvif/package.json" ]; then
    (cd "$ROOT/tools/npm" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}
if ! command -v npm >/dev/null; then
  PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_clients
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The servers among the packages (apache2, lighttpd, nginx, coturn, wsdd) are started by
# the tests on free loopback ports; keep apt from starting them system-wide,
# where two of them would fight over port 80 and fail the installation.
POLICY=/usr/sbin/policy-rc.d
if [ ! -e "$POLICY" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$POLICY" > /dev/null
  $SUDO chmod 755 "$POLICY"
  trap '$SUDO rm -f "$POLICY"' EXIT
fi
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
install_npm_clients
