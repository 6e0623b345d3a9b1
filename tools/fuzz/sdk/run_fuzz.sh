#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the device SDK's readers of what a device
# sends (challenges, reply envelope, login, key, live-address and channel
# replies, JSON getters, time-zone texts, ONVIF notification messages, the
# framing of pushed HTTP messages; the ONVIF SOAP replies through the
# service objects, the Mini-XML reader, video-output capabilities, rule
# shapes, WS-Discovery answers; the ZEZE family replies, the WAN alarm
# reply, the push router and libcurl's header callback) with clang++ (address and
# undefined-behaviour sanitizers) in their own folder, then runs each for a
# bounded time on a copy of its seed corpus.
#
# Usage: tools/fuzz/sdk/run_fuzz.sh [seconds-per-fuzzer, default 60] [target...]
# Targets: the fuzz_<target>.cpp files beside this script (default all).
# Build folder: $FUZZ_BUILD_DIR (default build-fuzz-sdk at the source root).
# The SOAP helpers need the generated gSOAP header of a main build, the ZEZE
# families its generated catalogue: $TALVEX_BUILD_DIR (default build at the
# source root) must have been built.
# Exit status: 0 when every fuzzer ran its time without a finding.
set -euo pipefail

HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HARNESS_DIR/../../.." && pwd)
OUT=${FUZZ_BUILD_DIR:-$SRC/build-fuzz-sdk}
MAIN_BUILD=${TALVEX_BUILD_DIR:-$SRC/build}
CXX=${CXX_FUZZ:-clang++}
PKGS="libcjson gsoap++ mxml"
PKG_CFLAGS=$(pkg-config --cflags $PKGS)
PKG_LIBS=$(pkg-config --libs $PKGS)
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$SRC" -I"$MAIN_BUILD/sdk/gsoap" -I"$MAIN_BUILD/sdk/catalogue" -isystem "$HARNESS_DIR/compat"
       $PKG_CFLAGS)
. "$SRC/tools/fuzz/fuzz_common.sh"
fuzz_args "$@"

# The generated gSOAP code the SOAP helpers (and libgsoap++) call back into:
# not ours to fuzz, built plainly, and linked as objects (libgsoap++ refers
# to their `namespaces` table, which no archive member would be pulled for).
mkdir -p "$OUT/obj"
GSOAP_OBJS=()
GSOAP_SRCS=("$MAIN_BUILD/sdk/gsoap/soapC.cpp" "$MAIN_BUILD/sdk/gsoap/soapClient.cpp"
            "$MAIN_BUILD/sdk/gsoap/talvex_namespaces.cpp" /usr/share/gsoap/custom/struct_timeval.c
            /usr/share/gsoap/custom/duration.c)
for s in "${GSOAP_SRCS[@]}"; do
  o="$OUT/obj/gsoap_$(basename "${s%.*}").o"
  if [ ! -f "$o" ] || [ "$s" -nt "$o" ]; then
    while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-3}" ]; do wait -n; done
    "$CXX" -x c++ -std=c++20 -O0 -w -I"$MAIN_BUILD/sdk/gsoap" $PKG_CFLAGS -c "$s" -o "$o" &
  fi
  GSOAP_OBJS+=("$o")
done
# The ZEZE reply and push-transport readers (zeze_reply_fuzz_targets.h): the
# family files that keep field tables (each hands out its list), the
# hand-written readers, the WAN alarm connection, the push router and the
# HTTP helpers, with what they reach. Their operations are linked, never run.
ZEZE_REPLY_SRCS=(
  sdk/base/call_deadline.cpp sdk/base/event_tables.cpp sdk/core/keep_alive_threads.cpp
  sdk/core/single_object.cpp sdk/http/http_request.cpp sdk/http/http_session.cpp
  sdk/http/http_transfer.cpp sdk/service/keep_alive_thread.cpp sdk/service/report_threads.cpp
  sdk/service/trans_chanel_thread.cpp
  sdk/zeze/alarm_zeze_linkage.cpp sdk/zeze/alarm_zeze_motion.cpp sdk/zeze/alarm_zeze_rules.cpp
  sdk/zeze/display_zeze_alarm_tasks.cpp sdk/zeze/display_zeze_caps.cpp
  sdk/zeze/display_zeze_conventions.cpp sdk/zeze/display_zeze_led.cpp
  sdk/zeze/display_zeze_leds.cpp sdk/zeze/display_zeze_orders.cpp
  sdk/zeze/display_zeze_recv_cards.cpp sdk/zeze/display_zeze_scene_detail.cpp
  sdk/zeze/display_zeze_screen.cpp sdk/zeze/display_zeze_walls.cpp
  sdk/zeze/display_zeze_walls_v30.cpp sdk/zeze/display_zeze_windows.cpp
  sdk/zeze/event_zeze.cpp sdk/zeze/network_zeze.cpp sdk/zeze/peoplelib_zeze_image_correct.cpp
  sdk/zeze/ptz_zeze.cpp sdk/zeze/unfiled_zeze_device.cpp sdk/zeze/unfiled_zeze_week_plan.cpp
  sdk/zeze/image_zeze_adjust.cpp sdk/zeze/image_zeze_scene.cpp sdk/zeze/ipm_zeze_database.cpp
  sdk/zeze/ipm_zeze_materials.cpp sdk/zeze/ipm_zeze_plans.cpp sdk/zeze/ipm_zeze_players.cpp
  sdk/zeze/ipm_zeze_program_format.cpp sdk/zeze/ipm_zeze_program_read.cpp
  sdk/zeze/ipm_zeze_programs.cpp sdk/zeze/ipm_zeze_query.cpp
  sdk/zeze/ipm_zeze_shared.cpp sdk/zeze/ipm_zeze_subsys.cpp sdk/zeze/media_zeze_av.cpp
  sdk/zeze/media_zeze_av_osd.cpp sdk/zeze/media_zeze_label.cpp sdk/zeze/media_zeze_layout.cpp
  sdk/zeze/media_zeze_snap.cpp
  sdk/zeze/media_zeze_record.cpp sdk/zeze/media_zeze_av_talk.cpp
  sdk/zeze/network_zeze_channels.cpp sdk/zeze/network_zeze_cloud.cpp
  sdk/zeze/network_zeze_if.cpp sdk/zeze/pacs_zeze_cards.cpp sdk/zeze/pacs_zeze_persons.cpp
  sdk/zeze/pacs_zeze_query.cpp sdk/zeze/pacs_zeze_templates.cpp sdk/zeze/pos_zeze.cpp
  sdk/zeze/security_zeze.cpp sdk/zeze/security_zeze_users.cpp sdk/zeze/smart_zeze_flow.cpp
  sdk/zeze/smart_zeze_monitor_codec.cpp sdk/zeze/smart_zeze_monitors.cpp
  sdk/zeze/smart_zeze_release.cpp sdk/zeze/smart_zeze_util.cpp sdk/zeze/storage_zeze_disks.cpp
  sdk/zeze/storage_zeze_quota.cpp sdk/zeze/system_zeze.cpp sdk/zeze/system_zeze_channels.cpp
  sdk/zeze/system_zeze_config.cpp sdk/zeze/system_zeze_devices.cpp sdk/zeze/system_zeze_event.cpp
  sdk/zeze/system_zeze_info.cpp sdk/zeze/system_zeze_logs.cpp sdk/zeze/system_zeze_org.cpp
  sdk/zeze/system_zeze_servers.cpp sdk/zeze/system_zeze_time.cpp sdk/zeze/system_zeze_upgrade.cpp
  sdk/zeze/unfiled_zeze_alarm_plans.cpp sdk/zeze/unfiled_zeze_batch.cpp
  sdk/zeze/unfiled_zeze_emaps.cpp sdk/zeze/unfiled_zeze_platform.cpp
  sdk/zeze/unfiled_zeze_sequences.cpp sdk/zeze/unfiled_zeze_tvwalls.cpp
  sdk/zeze/unfiled_zeze_views.cpp sdk/zeze/unfiled_zeze_walls.cpp sdk/zeze/wan_alarm.cpp
  sdk/zeze/week_plan.cpp sdk/zeze/zeze_alarm_dispatch.cpp sdk/zeze/engine/zeze_base.cpp
  sdk/zeze/zeze_event_parse.cpp sdk/zeze/zeze_face_parse.cpp sdk/zeze/zeze_grid.cpp
  sdk/zeze/engine/zeze_op.cpp sdk/zeze/zeze_parking_parse.cpp sdk/zeze/zeze_parse_util.cpp
  sdk/zeze/zeze_person_parse.cpp sdk/zeze/zeze_picture_budget.cpp
  sdk/zeze/zeze_record_release.cpp sdk/zeze/zeze_tables.cpp
  sdk/zeze/zeze_chn_list.cpp sdk/zeze/zeze_upload.cpp
  sdk/zeze/display_zeze_audio.cpp sdk/zeze/display_zeze_binds.cpp
  sdk/zeze/display_zeze_play.cpp sdk/zeze/display_zeze_scene_plans.cpp
  sdk/zeze/display_zeze_scene_seq.cpp sdk/zeze/display_zeze_scenes.cpp
  sdk/zeze/display_zeze_sequences.cpp sdk/zeze/io_zeze.cpp sdk/zeze/io_zeze_plans.cpp
  sdk/zeze/io_zeze_serial.cpp sdk/zeze/network_zeze_diag.cpp sdk/zeze/ptz_zeze_presets.cpp
  sdk/zeze/smart_zeze_caps.cpp sdk/zeze/smart_zeze_faces.cpp
  sdk/zeze/smart_zeze_monitor_status.cpp sdk/zeze/smart_zeze_parking.cpp
  sdk/zeze/smart_zeze_parking_charges.cpp sdk/zeze/smart_zeze_records.cpp sdk/zeze/smart_zeze_settings.cpp
  sdk/zeze/smart_zeze_vehicle_monitors.cpp sdk/zeze/smart_zeze_vehicles.cpp
  sdk/zeze/storage_zeze_schedule.cpp sdk/zeze/unfiled_zeze_current_scene.cpp sdk/zeze/io_zeze_switch_ids.cpp
  sdk/zeze/image_zeze_cap.cpp sdk/zeze/pacs_zeze_doors.cpp sdk/zeze/pacs_zeze_groups.cpp
  sdk/zeze/pacs_zeze_logs.cpp sdk/zeze/pacs_zeze_pass.cpp sdk/zeze/people_lib_zeze_libs.cpp
  sdk/zeze/people_lib_zeze_persons.cpp sdk/zeze/people_lib_zeze_templates.cpp
)
# The readers and the little of the runtime they use (the ONVIF service
# objects with their call frame and link for the SOAP replies).
fuzz_archive "$OUT/libsdk_fuzz.a" sdk \
  sdk/base/json_get.cpp sdk/base/time_zone.cpp sdk/base/code_tables.cpp sdk/base/log.cpp \
  sdk/base/thread.cpp sdk/base/encoding.cpp sdk/base/address.cpp wire/url.cpp \
  sdk/base/login_info.cpp sdk/base/soap_helpers.cpp sdk/base/ref_object.cpp sdk/base/thread_pool.cpp \
  wire/auth_challenge.cpp wire/auth_digest.cpp sdk/wsse/wsse_token.cpp \
  sdk/zeze/engine/zeze_auth.cpp sdk/zeze/engine/zeze_envelope.cpp sdk/zeze/zeze_chn_parse.cpp \
  sdk/zeze/zeze_codes.cpp sdk/zeze/security_zeze_reply.cpp sdk/zeze/media_zeze_live_reply.cpp \
  sdk/onvif/onvif_event_parse.cpp sdk/onvif/onvif_xml.cpp sdk/service/http_protocol.cpp \
  sdk/service/http_socket.cpp sdk/service/socket_util.cpp sdk/service/zeze_alarm_listener.cpp \
  sdk/onvif/onvif_service.cpp \
  sdk/onvif/onvif_link.cpp sdk/onvif/device_onvif.cpp sdk/onvif/media_onvif.cpp \
  sdk/onvif/media_onvif_osd.cpp sdk/onvif/ptz_onvif.cpp sdk/onvif/imaging_onvif.cpp \
  sdk/onvif/analysis_onvif.cpp sdk/onvif/wall_onvif.cpp sdk/onvif/onvif_wall_xml.cpp \
  sdk/onvif/net_onvif_rule_shapes.cpp sdk/onvif/discovery_onvif.cpp \
  "${ZEZE_REPLY_SRCS[@]}"
fuzz_link "$OUT/libsdk_fuzz.a" "${GSOAP_OBJS[@]}" $PKG_LIBS -lcurl -lmbedtls -lmbedx509 -lmbedcrypto \
  -lpthread
fuzz_run 65536
