/*
 * Checks the text helpers against independent results: digests against the coreutils programs run
 * on a temporary file, the other forms and the substring search against tables of expected values.
 * The digest test therefore needs a writable /tmp and the md5sum and sha tools on the path.
 * Expectations do not stop a test, so one run reports every row that differs.
 */
#include "app/text/zq_string_ext.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The digest as the coreutils tool prints it for the text's bytes.
std::string peerDigest(const std::string &tool, const std::string &text) {
  // mkstemp overwrites the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char path[] = "/tmp/zq_digest_XXXXXX";
  int fd = mkstemp(path);
  // This text can never equal a hex digest, so the caller's comparison fails and shows the cause.
  if (fd < 0) return "mkstemp failed";
  close(fd);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool reads it.
  std::ofstream(path, std::ios::binary) << text;
  std::string command = tool + " " + path;
  std::string out;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  // Only after pclose, which waits for the tool to finish with the file.
  unlink(path);
  // The tool prints the digest, blanks and then the path; the part before the first blank is kept.
  // If the tool can't run, the result is empty and the comparison fails.
  return out.substr(0, out.find(' '));
}

}  // namespace

TEST(ZQStringExt, DigestsEqualCoreutils) {
  // Covers no input at all, plain ASCII and multi-byte UTF-8.
  const char *texts[] = {"", "abc", "The quick brown fox", "摄像机 录像机"};
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ZQStringExt::md5String32(text), peerDigest("md5sum", text));
    EXPECT_EQ(ZQStringExt::md5(text), peerDigest("md5sum", text));
    EXPECT_EQ(ZQStringExt::sha1String(text), peerDigest("sha1sum", text));
    EXPECT_EQ(ZQStringExt::getSha256String(text), peerDigest("sha256sum", text));
    EXPECT_EQ(ZQStringExt::getSha384String(text), peerDigest("sha384sum", text));
    EXPECT_EQ(ZQStringExt::getSha512String(text), peerDigest("sha512sum", text));
  }
  // Fixed values that hold without the tools; the 16-digit form below is the middle of this one.
  EXPECT_EQ(ZQStringExt::md5String32("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ZQStringExt::md5String16("abc"), "3cd24fb0d6963f7d");
  // Two hex digits a byte: 32 bytes for SHA-256, 48 for SHA-384.
  EXPECT_EQ(ZQStringExt::getSha256String("x").size(), 64u);
  EXPECT_EQ(ZQStringExt::getSha384String("x").size(), 96u);
}

TEST(ZQStringExt, TextForms) {
  struct Case {
    std::string got, want;
  };
  // The calls run while the table is built, so all results exist before the first comparison.
  const Case cases[] = {
      {ZQStringExt::fileNamePieceWithFileName("Save/2024-03-05 08-09-10-123.mp4"),
       "2024-03-05 08-09-10-123"},
      {ZQStringExt::fileNamePieceWithFileName("a/b/c.tar.gz"), "c"},
      {ZQStringExt::fileNamePieceWithFileName(""), ""},
      {ZQStringExt::fileNamePieceWithFileName("plain"), "plain"},
      {ZQStringExt::binaryStringWithInt(5), "0101"},
      {ZQStringExt::binaryStringWithInt(0), "0000"},
      {ZQStringExt::binaryStringWithInt(1), "0001"},
      {ZQStringExt::binaryStringWithInt(16), "00010000"},
      {ZQStringExt::hexStringFromString("A1"), "%41%31"},
      {ZQStringExt::hexStringFromString("\t"), "%9"},
      {ZQStringExt::hexStringFromString(""), ""},
      {ZQStringExt::hexStringFromString("é"), "%c3%a9"},
      {ZQStringExt::stringByAppendingNameScale("icon", 2.0), "icon@2x"},
      {ZQStringExt::stringByAppendingNameScale("icon", 1.0), "icon"},
      {ZQStringExt::stringByAppendingNameScale("icon", 1.5), "icon@1.5x"},
      {ZQStringExt::stringByAppendingNameScale("dir/", 2.0), "dir/"},
      {ZQStringExt::stringByAppendingNameScale("", 2.0), ""},
      {ZQStringExt::stringByTrimmingTrailingCharactersInSet("abc  \t", " \t"), "abc"},
      {ZQStringExt::stringByTrimmingTrailingCharactersInSet("  abc", " "), "  abc"},
      {ZQStringExt::stringByTrimmingTrailingCharactersInSet("京A12345。。", "。"), "京A12345"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ZQStringExt, ContainsString) {
  struct Case {
    const char *self, *needle;
    bool caseSensitive, ignoreSpacing, want;
  };
  const Case cases[] = {
      {"Caméra", "camera", false, false, true},
      {"Caméra", "camera", true, false, false},
      {"CAMÉRA2", "came ra 2", false, true, true},
      {"Front Door", "door", false, false, true},
      {"Front Door", "door", true, false, false},
      {"Front Door", "  ", false, true, true},
      {"FrontDoor", "front door", false, true, true},
      {"Front Door", "front door", false, false, true},
      {"Front Door", "", true, true, true},
  };
  // The overload without ignoreSpacing is called directly here; the loop below reaches it only
  // through the other one.
  EXPECT_TRUE(ZQStringExt::containsString("Caméra", "camera", false));
  EXPECT_FALSE(ZQStringExt::containsString("Caméra", "camera", true));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.self) + " / " + c.needle);
    EXPECT_EQ(ZQStringExt::containsString(c.self, c.needle, c.caseSensitive, c.ignoreSpacing),
              c.want);
  }
}
