// The RTP depacketiser against a real payloader: GStreamer sends an H.264
// file as RTP to a socket of this test on 127.0.0.1; the chunks the
// converter makes must decode to every picture of the file.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "player/converter/convert_test_support.h"
#include "player/converter/stream_format_converter.h"
#include "testsupport/peer_process.h"

namespace {

using namespace convert_test;

// Runs a whole stream through the converter: H.264 pictures are written to a file, a separate
// process sends that file as RTP to a local UDP socket, and each datagram goes through convert as
// it arrives. The finished chunks are copied out, checked against the source pictures one by one,
// then joined without their heads and counted by ffprobe. The socket must be bound before the
// sender starts, because its port is passed on the command line.
TEST(ConvertRtpH264Interop, GstreamerPayloaderStreamDecodesWhole) {
    TempDir dir;
    const auto units = H264AccessUnits(dir, 30, 10);
    ASSERT_EQ(units.size(), 30u);
    Bytes file;
    for (const Bytes &au : units) {
        file.insert(file.end(), au.begin(), au.end());
    }
    WriteFile(dir.path / "in.264", file);

    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sock, 0);
    const int rcvbuf = 8 << 20;
    // A datagram lost in a burst would show as a sequence gap and cost every picture up to the
    // next key frame, so 8 MiB of receive buffer is requested.
    setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof(rcvbuf));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    socklen_t alen = sizeof(addr);
    // The bind asked for port 0, so the port the system picked has to be read back.
    ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &alen), 0);
    const int port = ntohs(addr.sin_port);

    testsupport::PeerProcess sender;
    ASSERT_TRUE(sender.start(
        {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/gst_rtp_send.py", "h264",
         (dir.path / "in.264").string(), "127.0.0.1", std::to_string(port), "0", "96"}));

    StreamFormatConverter *raw = nullptr;
    ASSERT_EQ(DRV_ConvertPktInit(&raw, DRV_PKT_RTP, DRV_PKT_FRAME), 0u);
    std::unique_ptr<StreamFormatConverter, u32 (*)(StreamFormatConverter *)> conv(
        raw, DRV_ConvertPktUninit);
    Bytes offer(200000);
    Bytes pkt(65536);
    std::vector<Bytes> frames;
    int quiet = 0;
    while (quiet < 5) {
        pollfd pfd{sock, POLLIN, 0};
        if (poll(&pfd, 1, 200) <= 0) {
            // Stop once the sender has gone and a second has passed in silence.
            quiet = sender.running() ? 0 : quiet + 1;
            continue;
        }
        quiet = 0;
        const ssize_t n = recv(sock, pkt.data(), pkt.size(), 0);
        if (n <= 0) {
            continue;
        }
        // convert overwrites both variables, so the offer is renewed for each packet, with the
        // same buffer and size to keep the partly built frame.
        u8 *out = offer.data();
        u32 len = static_cast<u32>(offer.size());
        conv->convert(conv.get(), pkt.data(), static_cast<u32>(n), &out, &len);
        if (out != nullptr) {
            // The chunk lies in a buffer that later packets overwrite, hence the copy.
            frames.emplace_back(out, out + len);
        }
    }
    const std::optional<int> senderStatus = sender.waitExit();
    close(sock);
    EXPECT_EQ(senderStatus, std::optional<int>(0)) << sender.errors();
    ASSERT_EQ(frames.size(), units.size());
    Bytes annexB;
    for (size_t i = 0; i < frames.size(); ++i) {
        const DRV_FRAME_HEAD_S h = HeadOf(frames[i].data());
        EXPECT_EQ(h.flags & (DRV_FLAG_FIRST | DRV_FLAG_LAST), DRV_FLAG_FIRST | DRV_FLAG_LAST) << i;
        // Bits 2 and 3 hold the picture type, 0 for a key frame.
        EXPECT_EQ(((h.flags >> 2) & 3) == 0, HasIdr(units[i])) << i;
        EXPECT_EQ(h.frameNo, i + 1);
        annexB.insert(annexB.end(), frames[i].begin() + 20, frames[i].end());
    }
    WriteFile(dir.path / "out.264", annexB);
    const std::string probe = RunCapture(
        "ffprobe -v error -count_frames -show_entries stream=codec_name,nb_read_frames -of "
        "csv=p=0 " +
        (dir.path / "out.264").string() + " 2>&1");
    EXPECT_EQ(probe.substr(0, probe.find('\n')), "h264,30") << probe;
}

}  // namespace
