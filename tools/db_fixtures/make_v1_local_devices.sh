#!/usr/bin/env bash
# Makes a database file as an install of the version-1 LAN device table left
# it: no wifiName column, version 1 recorded, two devices stored.
# Usage: make_v1_local_devices.sh FILE
set -euo pipefail
sqlite3 "$1" <<'SQL'
CREATE TABLE ZQTableVersion (tableName TEXT PRIMARY KEY, version INTEGER);
INSERT INTO ZQTableVersion VALUES ('ZQLocalDeviceInfo', 1);
CREATE TABLE ZQLocalDeviceInfo (
  rowid integer PRIMARY KEY AUTOINCREMENT,
  isDemo integer, isDemoSuppurtCdn integer, isDemoPlaying integer,
  isDemoPlayingRecord integer, deviceName text, ip text, domain text,
  port integer, deviceTranslateIp text, deviceTranslateport integer,
  deviceUserName text, DVRType integer, isACSDevice integer,
  sdkTypeProtocol text, liveStreamType integer, recordingStreamType integer,
  serialNumber text, activeCode text, cloudUserName text,
  isSupportFaceImport integer, isSupportCarImport integer, sdkVersion text,
  deviceType integer, wifiSignal integer, isSupportSearchByRecordType integer);
INSERT INTO ZQLocalDeviceInfo (deviceName, ip, port, deviceUserName, DVRType,
  sdkTypeProtocol, liveStreamType, recordingStreamType)
  VALUES ('hall', '192.168.1.10', 80, 'admin', 0, 'Default', 4, 3),
         ('yard', '192.168.1.11', 8080, 'admin', 1, 'SDK3', 2, 1);
SQL
