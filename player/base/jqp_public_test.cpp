/*
 * Checks the helpers of jqp_public.h against fixed expectations: published MD5 and Base64 vectors,
 * the edges of the multicast range, return codes and files on disk. Helpers that need no folder
 * are tested with plain TEST cases. The file tests share a fixture that gives each of them a fresh
 * temporary folder and removes it afterwards, so they can run in any order.
 */
#include "player/base/jqp_public.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Gives two lowercase digits per byte, high half first, so that a digest compares directly with
// its printed form: 0xD4 becomes "d4".
std::string Hex(const u8 *pucData, size_t nLen) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < nLen; ++i) {
        s += kDigits[pucData[i] >> 4];
        s += kDigits[pucData[i] & 0xF];
    }
    return s;
}

TEST(JqpPublicTest, TimeOfDayGivesMillisecondsAndRefusesNull) {
    JQP_TIMEVAL_S stTime{};
    EXPECT_EQ(0, JQP_GetTimeOfDay(&stTime, nullptr));
    // The bound is a moment in November 2023. As the record starts at zero, passing it also shows
    // that the call filled the seconds in.
    EXPECT_GT(stTime.lSec, 1700000000);
    EXPECT_GE(stTime.lMsec, 0);
    EXPECT_LT(stTime.lMsec, 1000);
    EXPECT_EQ(2, JQP_GetTimeOfDay(nullptr, nullptr));
}

TEST(JqpPublicTest, MulticastRange) {
    struct Case {
        const char *pcAddr;
        int iExpected;
    };
    const Case cases[] = {{"224.0.0.0", 1},      {"239.255.255.255", 1}, {"223.255.255.255", 0},
                          {"240.0.0.1", 0},      {"192.168.1.1", 0},     {"not an address", 0},
                          {"255.255.255.255", 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.iExpected, JQP_IsMulticast(c.pcAddr)) << c.pcAddr;
    }
    // Descriptor 3 is not opened by this test, so these two lines pin the return value and say
    // nothing about a real group membership.
    EXPECT_EQ(0, JQP_AddMulticast(3, "0.0.0.0", 1, "224.1.1.1", 1));
    EXPECT_EQ(0, JQP_DropMulticast(3, "0.0.0.0", 1, "224.1.1.1", 1));
}

TEST(JqpPublicTest, SocketCreateAndCloseNeverClosesZero) {
    const int iSocket = JQP_SocketCreate(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GT(iSocket, 0);
    EXPECT_EQ(0, JQP_SocketClose(iSocket));
    // Descriptor 0 is standard input. Closing it must report success yet leave it open; fcntl
    // would give -1 for a closed descriptor.
    EXPECT_EQ(0, JQP_SocketClose(0));
    EXPECT_NE(-1, fcntl(0, F_GETFD));
    EXPECT_EQ(-1, JQP_SocketCreate(-1, SOCK_DGRAM, 0));
}

TEST(JqpPublicTest, Md5MatchesRfc1321Vectors) {
    struct Case {
        const char *pcIn;
        const char *pcDigest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const Case &c : cases) {
        u8 aucDigest[16];
        // The length is passed separately, so the empty case hands over a valid pointer with
        // length 0.
        MD5_Digest(reinterpret_cast<const u8 *>(c.pcIn),
                   static_cast<u32>(std::string(c.pcIn).size()), aucDigest);
        EXPECT_EQ(c.pcDigest, Hex(aucDigest, 16));
    }
}

TEST(JqpPublicTest, Base64MatchesRfc4648Vectors) {
    struct Case {
        const char *pcIn;
        const char *pcOut;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {"admin:pass", "YWRtaW46cGFzcw=="}};
    for (const Case &c : cases) {
        const std::string strIn(c.pcIn);
        char szOut[64];
        const int iRet = Base64_Encode(szOut, reinterpret_cast<const u8 *>(strIn.data()),
                                       static_cast<u32>(strIn.size()));
        EXPECT_EQ(c.pcOut, std::string(szOut));
        // The result counts the closing NUL: "foo" gives four characters and returns 5, and empty
        // input returns 1.
        EXPECT_EQ(static_cast<int>(std::string(c.pcOut).size()) + 1, iRet);
    }
    // These 24 bits split into 63, 62, 60 and 0, which are "/", "+", "8" and "A". That covers both
    // symbols outside letters and digits, and the zero byte shows that the length, not a NUL, ends
    // the input.
    const u8 aucBinary[] = {0xFF, 0xEF, 0x00};
    char szOut[8];
    Base64_Encode(szOut, aucBinary, 3);
    EXPECT_STREQ("/+8A", szOut);
}

class JqpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char szTemplate[] = "/tmp/jqp_file_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(szTemplate));
        m_strRoot = szTemplate;
    }
    void TearDown() override {
        const std::string strCmd = "rm -rf '" + m_strRoot + "'";
        ASSERT_EQ(0, std::system(strCmd.c_str()));
    }
    std::string m_strRoot;
};

TEST_F(JqpFileTest, OpenRefusesBadArguments) {
    u32 ulErr = 0;
    EXPECT_EQ(nullptr, JQP_FileOpen("", "rb", &ulErr));
    EXPECT_EQ(2u, ulErr);
    // An unsupported mode is refused with the same code as an empty path, while a missing file has
    // a code of its own, 13.
    EXPECT_EQ(nullptr, JQP_FileOpen("/tmp/x", "ab", &ulErr));
    EXPECT_EQ(2u, ulErr);
    EXPECT_EQ(nullptr, JQP_FileOpen((m_strRoot + "/missing").c_str(), "rb", &ulErr));
    EXPECT_EQ(13u, ulErr);
}

TEST_F(JqpFileTest, WriteOpenCreatesMissingFoldersAndWrites) {
    const std::string strPath = m_strRoot + "/a/b/c/rec.ts";
    // Starts at a value other than 0, so the check below proves that a successful open resets the
    // code.
    u32 ulErr = 99;
    FILE *pFile = JQP_FileOpen(strPath.c_str(), "wb", &ulErr);
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(0u, ulErr);
    EXPECT_EQ(0u, JQP_FileWrite(pFile, "hello", 5));
    // Closing flushes the stream's buffer; before that, stat could still report a size of 0.
    std::fclose(pFile);
    struct stat stInfo;
    ASSERT_EQ(0, stat(strPath.c_str(), &stInfo));
    EXPECT_EQ(5, stInfo.st_size);
    EXPECT_EQ(264u, JQP_FileWrite(nullptr, "x", 1));
}

TEST_F(JqpFileTest, CreateDirFailsWhenTheLastFolderExists) {
    const std::string strPath = m_strRoot + "/x/y/file";
    EXPECT_EQ(0u, JQP_CreateDir(strPath.c_str()));
    struct stat stInfo;
    EXPECT_EQ(0, stat((m_strRoot + "/x/y").c_str(), &stInfo));
    // The second call finds the last folder in place and returns 1, so a result of 1 does not
    // prove that the folder is absent.
    EXPECT_EQ(1u, JQP_CreateDir(strPath.c_str()));
}

TEST(JqpPublicTest, FlvMark) {
    EXPECT_EQ(1u, FLV_CheckHeader(reinterpret_cast<const u8 *>("FLV\x01"), 4));
    EXPECT_EQ(1u, FLV_CheckHeader(reinterpret_cast<const u8 *>("flv"), 3));
    EXPECT_EQ(0u, FLV_CheckHeader(reinterpret_cast<const u8 *>("FLX"), 3));
    // Two bytes are too few for the mark, and a null pointer must give 0 whatever length comes
    // with it.
    EXPECT_EQ(0u, FLV_CheckHeader(reinterpret_cast<const u8 *>("FL"), 2));
    EXPECT_EQ(0u, FLV_CheckHeader(nullptr, 10));
}

}  // namespace
