// Builders of FLV units for the FLV tests: "FLV" + one tag with its
// previous-tag size, the way the RTMP reader hands them to the player.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace flv_test {

using Bytes = std::vector<uint8_t>;

inline void Put24(Bytes &b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 16));
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void Put32(Bytes &b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 24));
    Put24(b, v & 0xFFFFFF);
}
inline void Put16(Bytes &b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

// A tag (no "FLV" prefix): header, data, previous-tag size + prevDelta.
inline Bytes RawTag(uint8_t type, const Bytes &data, uint32_t ts = 0, int prevDelta = 0) {
    Bytes b;
    b.push_back(type);
    Put24(b, static_cast<uint32_t>(data.size()));
    Put24(b, ts & 0xFFFFFF);
    b.push_back(static_cast<uint8_t>(ts >> 24));
    Put24(b, 0);
    b.insert(b.end(), data.begin(), data.end());
    Put32(b, static_cast<uint32_t>(data.size() + 11 + prevDelta));
    return b;
}

inline Bytes Unit(uint8_t type, const Bytes &data, uint32_t ts = 0, int prevDelta = 0) {
    Bytes b = {'F', 'L', 'V'};
    const Bytes t = RawTag(type, data, ts, prevDelta);
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

inline Bytes FileHeader(uint8_t flags = 5) {
    return {'F', 'L', 'V', 1, flags, 0, 0, 0, 9, 0, 0, 0, 0};
}

// AVC sequence header tag data with one SPS and one PPS.
inline Bytes AvcConfig(const Bytes &sps, const Bytes &pps, uint8_t lengthSizeMinusOne = 3) {
    Bytes d = {0x17, 0, 0, 0, 0, 1, 0x64, 0, 0x1F, static_cast<uint8_t>(0xFC | lengthSizeMinusOne),
               0xE1};
    Put16(d, static_cast<uint32_t>(sps.size()));
    d.insert(d.end(), sps.begin(), sps.end());
    d.push_back(1);
    Put16(d, static_cast<uint32_t>(pps.size()));
    d.insert(d.end(), pps.begin(), pps.end());
    return d;
}

// HEVC sequence header tag data: 22 fixed bytes of the record, then the
// VPS, SPS and PPS arrays with one NAL unit each.
inline Bytes HevcConfig(const Bytes &vps, const Bytes &sps, const Bytes &pps) {
    Bytes d = {0x1C, 0, 0, 0, 0};
    Bytes rec(22, 0);
    rec[0] = 1;
    rec[21] = 0x0F;  // lengthSizeMinusOne 3
    d.insert(d.end(), rec.begin(), rec.end());
    d.push_back(3);
    const uint8_t types[3] = {32, 33, 34};
    const Bytes *sets[3] = {&vps, &sps, &pps};
    for (int i = 0; i < 3; ++i) {
        d.push_back(static_cast<uint8_t>(0x80 | types[i]));
        Put16(d, 1);
        Put16(d, static_cast<uint32_t>(sets[i]->size()));
        d.insert(d.end(), sets[i]->begin(), sets[i]->end());
    }
    return d;
}

// Video NAL-unit tag data: flags byte, packet type 1, composition time 0,
// then each NAL unit with a big-endian length of lenSize bytes.
inline Bytes NaluTag(uint8_t flags, const std::vector<Bytes> &nals, int lenSize = 4) {
    Bytes d = {flags, 1, 0, 0, 0};
    for (const Bytes &n : nals) {
        for (int i = lenSize - 1; i >= 0; --i) {
            d.push_back(static_cast<uint8_t>(n.size() >> (8 * i)));
        }
        d.insert(d.end(), n.begin(), n.end());
    }
    return d;
}

inline Bytes ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Splits an FLV file into the units the RTMP reader hands out: the 13-byte
// header, then "FLV" + each tag with its previous-tag size.
inline std::vector<Bytes> SplitFile(const Bytes &file) {
    std::vector<Bytes> units;
    if (file.size() < 13) {
        return units;
    }
    units.emplace_back(file.begin(), file.begin() + 13);
    size_t pos = 13;
    while (pos + 11 <= file.size()) {
        const uint32_t size = (static_cast<uint32_t>(file[pos + 1]) << 16) |
                              (static_cast<uint32_t>(file[pos + 2]) << 8) | file[pos + 3];
        if (pos + size + 15 > file.size()) {
            break;
        }
        Bytes u = {'F', 'L', 'V'};
        u.insert(u.end(), file.begin() + static_cast<long>(pos),
                 file.begin() + static_cast<long>(pos + size + 15));
        units.push_back(std::move(u));
        pos += size + 15;
    }
    return units;
}

}  // namespace flv_test
