/*
 * Drives the yes/no question through filling, showing and answering, with a KitPromptHost
 * supplying the window and a scratch settings store. The question is filled first, then shown,
 * then answered by mouse clicks; the tests read back the stored flags, the number of block runs
 * and the prompt's parent. The last test holds the question behind a launch advertisement and lets
 * it through by running the block left on that advertisement.
 */
#include "app/kit/screens/zq_custom_alert_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/kit/screens/zq_kit_alert_test_support.h"

TEST(ZQCustomAlertViewQuestion, FillsTheQuestionWithoutShowingIt) {
  KitPromptHost host;
  std::unique_ptr<ZQCustomAlertView> alert(ZQCustomAlertView::question());
  alert->showAlertViewWithContentStr("开启声音将关闭语音对讲，是否继续？", nullptr);
  EXPECT_EQ(alert->titleLabel->text(), "系统提示");
  EXPECT_EQ(alert->knownLabel->text(), "不再提示");
  EXPECT_EQ(alert->rightButton->text(), "是");
  EXPECT_EQ(alert->leftButton->text(), "否");
  EXPECT_EQ(alert->subtitleLabel->text(), "开启声音将关闭语音对讲，是否继续？");
  EXPECT_EQ(alert->alertFlag, 0);
  EXPECT_FALSE(alert->parentWidget());
  EXPECT_EQ(alert->size(), host.window->size());
}

// The check box sets the flag `alertFlag` names, from either button; an
// unchecked box or another flag number stores nothing.
TEST(ZQCustomAlertViewQuestion, CheckedBoxSetsTheFlagOfItsPrompt) {
  // The position in this list is the `alertFlag` value, so the order must stay in step with the
  // cases' setKey.
  const char *const keys[] = {"STORAGE_VOICEINTERCOM_TO_VOICEINTERCOM_ALERT_FLAG",
                              "STORAGE_VOICEINTERCOM_TO_SOUND_ALERT_FLAG",
                              "STORAGE_SOUND_TO_VOICE_INTERCOM_ALERT_FLAG",
                              "STORAGE_RECORD_VOICEINTERCOM_TO_SOUND_ALERT_FLAG"};
  struct Case {
    int flag;
    bool check, sure;
    int setKey;  // -1: none
    bool blockRuns;
  } cases[] = {
      {0, true, true, 0, true},  {1, true, false, 1, false},   {2, true, false, 2, false},
      {3, true, true, 3, true},  {2, false, true, -1, true},   {2, false, false, -1, false},
      {4, true, true, -1, true}, {-1, true, false, -1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.flag) + (c.check ? " checked" : "") + (c.sure ? " yes" : " no"));
    // A fresh host for each case: the third case stores key 2, and the fifth expects the same key
    // to be unset.
    KitPromptHost host;
    // No smart pointer: showQuestion() makes the window the parent, and the window deletes its
    // children.
    ZQCustomAlertView *alert = ZQCustomAlertView::question();
    alert->alertFlag = c.flag;
    int runs = 0;
    alert->showAlertViewWithContentStr("?", [&] { ++runs; });
    alert->showQuestion();
    ASSERT_TRUE(alert->isVisible());
    if (c.check) QTest::mouseClick(alert->knownButton, Qt::LeftButton);
    EXPECT_EQ(alert->knownButton->isChecked(), c.check);
    QTest::mouseClick(c.sure ? alert->rightButton : alert->leftButton, Qt::LeftButton);
    EXPECT_EQ(runs, c.blockRuns ? 1 : 0);
    // All four keys are read, so a flag stored under a wrong key fails too; with setKey -1 no k
    // matches and each must be false.
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(host.scratch.defaults->boolFor(keys[k]), k == c.setKey) << keys[k];
    // Hidden, not removed.
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->parentWidget(), host.window.get());
  }
  KitPromptHost host;
  host.storage.writeSoundToVoiceIntercomFlag(true);
  EXPECT_TRUE(host.storage.readSoundToVoiceIntercomFlag());
}

TEST(ZQCustomAlertViewQuestion, WaitsForTheLaunchAdvertisement) {
  KitPromptHost host;
  // Declared after the host, so it is destroyed before the window it was given.
  ZQADView ad(host.window.get());
  ZQADView::setLaunchADView(&ad);
  ZQCustomAlertView *alert = ZQCustomAlertView::question();
  alert->showAlertViewWithContentStr("?", nullptr);
  alert->showQuestion();
  EXPECT_FALSE(alert->parentWidget());
  ASSERT_TRUE(ad.noticeAlertBlock);
  ZQADView::setLaunchADView(nullptr);
  ad.noticeAlertBlock();
  EXPECT_EQ(alert->parentWidget(), host.window.get());
  EXPECT_TRUE(alert->isVisible());
  // QRect::center() rounds to whole pixels, hence the tolerance of one.
  EXPECT_LE((alert->panel->geometry().center() - alert->rect().center()).manhattanLength(), 1);
}
