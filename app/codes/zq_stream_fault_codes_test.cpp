// A stream that ends by itself is shown by its cause, never as a code that
// reads like a refused login.
#include "app/codes/zq_stream_fault_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "app/codes/zq_code_manager.h"

namespace zq_stream_fault_codes_test {

TEST(StreamFaultCodes, EachCauseHasItsOwnText) {
  const struct {
    std::int32_t type, state;
    const char *shown;
  } cases[] = {
      {401, -1, "网络连接已断开(1902)"},    {402, -1, "长时间未收到码流(1905)"},
      {405, -1, "媒体流已结束(1539)"},      {1539, 0, "网络连接已断开(1902)"},
      {1539, 1, "长时间未收到码流(1905)"},  {1539, 4, "媒体流已结束(1539)"},
      {1539, -1, "媒体流已结束(1539)"},     {404, -1, "流数已满(404)"},
      {1544, -1, "加扰视频播放失败(1544)"}, {1545, -1, "解码器不支持此画面格式(1545)"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(app::ZQCodeManager::errorStringByCode(app::zqStreamFaultCode(c.type, c.state), 1),
              c.shown)
        << c.type << " " << c.state;
}

}  // namespace zq_stream_fault_codes_test
