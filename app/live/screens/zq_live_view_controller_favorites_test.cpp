// The remember and favourites buttons of the live screen against the app's
// database file (read back with sqlite3): a named group, the delete
// question, the naming field's limit, and the remembered panes closed and
// brought back playing — offscreen, the streams written down.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/foundation/zq_data_base.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

namespace {

using foundation_test::ScratchFolder;

// Drives the live screen's collect and remember buttons, then checks the outcome both in the
// widgets and model and in the SQLite tables, read through the sqlite3 command. One database file
// serves the whole suite, so SetUp empties the group and channel tables before each test, while a
// schema change stays until the test undoes it. Toasts go to the recording presenter in shown_,
// where the tests look them up. The remember button's work passes through the background and main
// queues, so settle() must run between a click and its checks.
class LiveFavoritesScreen : public live_view_test::LiveViewTest {
 protected:
  // The database is opened once per process: in a home of its own that
  // outlives every test's scratch folder.
  static void SetUpTestSuite() {
    home_ = new ScratchFolder;
    // The variable has to be set before the first sharedInstance() call, which opens the database,
    // and the folder has to last as long as the tests use that file.
    setenv("APP_HOME", home_->path().c_str(), 1);
    ZQDataBase::sharedInstance();
    unsetenv("APP_HOME");
  }
  static void TearDownTestSuite() {
    delete home_;
    home_ = nullptr;
  }
  void SetUp() override {
    LiveViewTest::SetUp();
    setQMTKPresenter(shown_);
    // On Wi-Fi no mobile data notice is due; a test that wants the notice switches to mobile data
    // itself.
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    // The file is shared by the suite, so rows of an earlier test would otherwise upset the counts
    // and the check for a name already taken.
    sql("DELETE FROM ZQFavoritesChannel; DELETE FROM ZQFavorites;");
  }
  void TearDown() override {
    // Background work still queued could reach the screen or the presenter, so it has to finish
    // before either is taken down.
    platform::DispatchQueue::global()->waitUntilEmpty();
    LiveViewTest::TearDown();
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    setQMTKPresenter(nullptr);
  }

  // The query sits inside double quotes on a command line, so it may hold single quotes but no
  // double quotes. Columns come back joined by a bar and each row ends in a newline, as in
  // "Front|0|6\n". The command is a process of its own and sees only what has been committed.
  static std::string sql(const std::string &query) {
    return ScratchFolder::run("sqlite3 '" + ZQDataBase::sharedInstance().path() + "' \"" + query +
                              "\"");
  }
  // Three channels in the first three of the six panes a long phone shows.
  ZQLiveViewController &screenWithChannels() {
    ZQLiveViewController &s = makeScreen();
    s.liveModel->addLiveCellListWithChannelInfoList(lanChannels(3), false);
    s.reloadAllView();
    return s;
  }
  static void settle() {
    // One round carries a background task and what it posts to the main queue. Main queue work may
    // start another background task, which the next round picks up, so chains of up to three such
    // hops are finished here.
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : shown_->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // Looks through everything recorded since the test began or since the last shown_->clear(), so
  // an old toast with the same text also counts.
  bool toasted(const std::string &text) const {
    const auto all = toasts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // Works only while the collection button is unchecked; when a group is shown, the same click
  // asks about deleting it instead. The assertion leaves just this helper, and the calling test
  // goes on.
  void name(ZQLiveViewController &s, const QString &text) {
    s.favoritesPanel().onCollectButtonClick();
    ASSERT_TRUE(s.favoritesPanel().favoCoverView);
    s.favoritesPanel().favortiesTextField->setText(text);
    s.favoritesPanel().onOkInCollectionViewClick();
  }

  static ScratchFolder *home_;
  std::shared_ptr<QMTKRecordingPresenter> shown_ = std::make_shared<QMTKRecordingPresenter>();
};

ScratchFolder *LiveFavoritesScreen::home_ = nullptr;

TEST_F(LiveFavoritesScreen, ANamedGroupHoldsThePanesInOrderAndANameIsTakenOnce) {
  ZQLiveViewController &s = screenWithChannels();
  s.favoritesPanel().onCollectButtonClick();
  ASSERT_TRUE(s.favoritesPanel().favoCoverView);
  EXPECT_FALSE(s.favoritesPanel().favoCoverView->isHidden());
  // On the 390 by 844 screen the panel is 340 wide and its centre lies at 402, 20 above the
  // middle.
  EXPECT_EQ(s.favoritesPanel().favortiesView->size(), QSize(390 - 50, 144));
  EXPECT_EQ(s.favoritesPanel().favortiesView->geometry().center().y(), 844 / 2 - 20);

  // A name of blanks alone counts as empty, and the panel stays open for another try.
  s.favoritesPanel().favortiesTextField->setText(" \t ");
  s.favoritesPanel().onOkInCollectionViewClick();
  EXPECT_TRUE(toasted("收藏名称不能为空"));
  EXPECT_FALSE(s.favoritesPanel().favoCoverView->isHidden());

  s.favoritesPanel().favortiesTextField->setText("Front");
  s.favoritesPanel().onOkInCollectionViewClick();
  EXPECT_TRUE(s.favoritesPanel().favoCoverView->isHidden());
  EXPECT_TRUE(s.barsPanel().collectionButton->isChecked());
  EXPECT_TRUE(s.favoritesPanel().favortiesTextField->text().isEmpty());
  EXPECT_TRUE(toasted("收藏成功"));
  // temp is 0 for a group the user named. The 6 is the number of panes on the page, not the 3 that
  // hold a channel.
  EXPECT_EQ(sql("SELECT favoritesName, temp, liveScreenNumber FROM ZQFavorites;"), "Front|0|6\n");
  // Panes count from 0 and channels from 1, so the row "0|1" is channel 1 in the first pane.
  EXPECT_EQ(sql("SELECT c.cellIndex, c.channelIndex FROM ZQFavoritesChannel c JOIN ZQFavorites f "
                "ON c.fid = f.rowid ORDER BY c.cellIndex;"),
            "0|1\n1|2\n2|3\n");
  auto stored = store_.readLiveFavorites();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->favoritesName, "Front");

  // The same name again, with no group shown: refused, the panel keeps it.
  s.barsPanel().collectionButton->setChecked(false);
  // With the button unchecked by hand, the click opens the naming panel again although "Front" is
  // still stored.
  name(s, "Front");
  EXPECT_TRUE(toasted("收藏名称已存在"));
  EXPECT_FALSE(s.favoritesPanel().favoCoverView->isHidden());
  EXPECT_EQ(s.favoritesPanel().favortiesTextField->text(), "Front");
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites;"), "1\n");
  s.favoritesPanel().onCancelCollectionViewClick();
  EXPECT_TRUE(s.favoritesPanel().favoCoverView->isHidden());
  EXPECT_TRUE(s.favoritesPanel().favortiesTextField->text().isEmpty());
}

TEST_F(LiveFavoritesScreen, TheShownGroupIsDeletedOnlyWhenTheDatabaseLetsIt) {
  ZQLiveViewController &s = screenWithChannels();
  name(s, "Yard");
  ASSERT_TRUE(s.barsPanel().collectionButton->isChecked());

  s.favoritesPanel().onCollectButtonClick();
  ASSERT_TRUE(s.favoritesPanel().deleteCollectAlertView);
  EXPECT_FALSE(s.favoritesPanel().deleteCollectAlertView->isHidden());
  EXPECT_EQ(static_cast<QMessageBox *>(s.favoritesPanel().deleteCollectAlertView)->text(),
            "确认删除该收藏");
  // Answer 0 is cancel and leaves the group shown; answer 1 confirms.
  s.favoritesPanel().deleteCollectAlertAnswered(0);
  EXPECT_TRUE(s.barsPanel().collectionButton->isChecked());

  // A delete the database turns down keeps everything as it was.
  sql("CREATE TRIGGER keepGroups BEFORE DELETE ON ZQFavorites BEGIN SELECT RAISE(ABORT, "
      "'kept'); END;");
  // The trigger aborts the DELETE on the group table, so the confirmed answer fails in the
  // database. The button, the stored group, the model and all three channel rows must then stay
  // together.
  s.favoritesPanel().onCollectButtonClick();
  s.favoritesPanel().deleteCollectAlertAnswered(1);
  EXPECT_TRUE(s.barsPanel().collectionButton->isChecked());
  ASSERT_TRUE(store_.readLiveFavorites());
  ASSERT_TRUE(s.liveModel->currentFavorites());
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel;"), "3\n");

  // The trigger lives in the shared file; left there, it would also block the DELETE in the next
  // test's SetUp.
  sql("DROP TRIGGER keepGroups;");
  s.favoritesPanel().onCollectButtonClick();
  s.favoritesPanel().deleteCollectAlertAnswered(1);
  EXPECT_FALSE(s.barsPanel().collectionButton->isChecked());
  EXPECT_FALSE(store_.readLiveFavorites());
  EXPECT_FALSE(s.liveModel->currentFavorites());
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites; SELECT count(*) FROM ZQFavoritesChannel;"),
            "0\n0\n");
  EXPECT_EQ(s.liveModel->getStuffCellNum(), 3) << "the panes stay";
}

TEST_F(LiveFavoritesScreen, TheNameTakesAtMost32Utf16Units) {
  ZQLiveViewController &s = screenWithChannels();
  s.favoritesPanel().onCollectButtonClick();
  QLineEdit *field = s.favoritesPanel().favortiesTextField;
  field->setFocus();
  // Real key events pass through the field's limit check, which setText() below does not rely on.
  QTest::keyClicks(field, QString(33, 'a'));
  EXPECT_EQ(field->text(), QString(32, 'a')) << "the 33rd typed is dropped";

  struct Case {
    QString before, pasted, after;
    bool allowed;
  } cases[] = {
      {QString(30, 'b'), "cdef", QString(30, 'b') + "cd", false},
      {"", QString(33, 'x'), QString(32, 'x'), false},
      {QString(31, 'b'), QString::fromUtf8("😀"), QString(31, 'b'), false},  // two units
      {"ab", "cd", "ab", true},  // fits: the field inserts it itself
  };
  // A false answer means the panel has written the shortened text itself: 30 units plus "cdef"
  // would make 34, so only "cd" goes in. The emoji would need units 32 and 33, and since a pair is
  // not split, nothing is added. With true the field would insert the text, but this direct call
  // has no field doing so, hence "ab" stays.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    field->setText(c.before);
    EXPECT_EQ(
        s.favoritesPanel().textFieldShouldChangeCharacters(field, c.before.size(), 0, c.pasted),
        c.allowed);
    EXPECT_EQ(field->text(), c.after);
  }
  field->setText(QString(32, 'a'));
  // Replacing one unit at 31 with nothing gives 31 units, within the limit.
  EXPECT_TRUE(s.favoritesPanel().textFieldShouldChangeCharacters(field, 31, 1, ""))
      << "deleting is allowed";
  // Without a field there is nothing to limit, so even 40 units are let through.
  EXPECT_TRUE(s.favoritesPanel().textFieldShouldChangeCharacters(nullptr, 0, 0, QString(40, 'z')));

  EXPECT_TRUE(s.favoritesPanel().textFieldShouldBeginEditing(field));
  EXPECT_EQ(s.favoritesPanel().favBgView->property("borderColor").toString(), "#4d97e4");
  EXPECT_EQ(s.favoritesPanel().favBgView->property("borderWidth").toInt(), 2);
  s.favoritesPanel().textFieldDidEndEditing(field);
  EXPECT_EQ(s.favoritesPanel().favBgView->property("borderWidth").toInt(), 0);
  EXPECT_FALSE(s.favoritesPanel().textFieldShouldReturn(field));
}

// The remember button asks before it closes every pane: 取消 is what Enter
// presses and keeps them; the button `answer` is pressed.
void answerCloseAll(ZQLiveViewController &s, const QString &answer) {
  // The screen is not on a window here: the question waits for it, shown.
  QList<ZQAlertController *> asked;
  // Questions answered earlier may still be children of the screen, so only those not hidden
  // count. isHidden() works here where isVisible() would not, because the screen itself is not on
  // a window.
  for (ZQAlertController *alert : s.findChildren<ZQAlertController *>())
    if (!alert->isHidden()) asked.append(alert);
  ASSERT_EQ(asked.size(), 1) << "closing every pane is not asked";
  ZQAlertController *ask = asked.front();
  EXPECT_EQ(ask->text(), "确认关闭所有画面？");
  ASSERT_TRUE(ask->preferredButton());
  EXPECT_EQ(ask->preferredButton()->text(), "取消");
  for (QAbstractButton *b : ask->buttons())
    if (b->text() == answer) b->click();
}

TEST_F(LiveFavoritesScreen, RememberClosesThePanesAndBringsThemBackPlaying) {
  ZQLiveViewController &s = screenWithChannels();
  const std::vector<int32_t> panes = shown(s.liveModel->getCurrentPageCellList());
  name(s, "Shown");
  ASSERT_TRUE(store_.readLiveFavorites());
  // Set before closing so that the flag is written with the pane's row, which is read back further
  // down.
  s.liveModel->getCurrentPageCellList()[0]->isMicro = true;  // the pane talked
  s.jumpsPanel().onRememberButtonClick();
  answerCloseAll(s, "取消");
  settle();
  EXPECT_EQ(s.liveModel->getStuffCellNum(), 3) << "取消 keeps the panes";
  s.jumpsPanel().onRememberButtonClick();
  answerCloseAll(s, "关闭");
  settle();
  EXPECT_EQ(s.liveModel->getStuffCellNum(), 0);
  EXPECT_FALSE(store_.readLiveFavorites()) << "no group counts as shown";
  // The remembered panes are kept as a group with temp 1 and a fixed name, beside the named group
  // "Shown", which stays in the table.
  EXPECT_EQ(sql("SELECT temp, favoritesName, liveScreenNumber FROM ZQFavorites WHERE temp = 1;"),
            "1|JQViewTemp|6\n");
  EXPECT_EQ(sql("SELECT c.cellIndex, c.channelIndex FROM ZQFavoritesChannel c JOIN ZQFavorites f "
                "ON c.fid = f.rowid WHERE f.temp = 1 ORDER BY c.cellIndex;"),
            "0|1\n1|2\n2|3\n");

  // Back on mobile data: the cost notice once, the panes playing again.
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
  store_.isAgreePlayIn3G = false;
  // Drops what was recorded so far, so that the count below covers only the streams of the panes
  // brought back.
  pageStreams_.clear();
  s.jumpsPanel().onRememberButtonClick();
  settle();
  EXPECT_EQ(shown(s.liveModel->getCurrentPageCellList()), panes);
  EXPECT_EQ(s.screenState().paneCount(), 6u);
  // One true entry stands for the whole page, not one for each of the three panes.
  EXPECT_EQ(std::count(pageStreams_.begin(), pageStreams_.end(), true), 1);
  EXPECT_TRUE(toasted("您正在使用数据流量，可能产生额外费用。"));
  EXPECT_TRUE(store_.isAgreePlayIn3G);
  EXPECT_EQ(sql("SELECT isMicro FROM ZQFavoritesChannel c JOIN ZQFavorites f ON c.fid = f.rowid "
                "WHERE f.temp = 1 ORDER BY c.cellIndex LIMIT 1;"),
            "1\n");
  EXPECT_FALSE(s.liveModel->getCurrentPageCellList()[0]->isMicro.load())
      << "no channel talk runs: the stored talk flag is not taken back";

  // Closing again replaces the remembered group: still one of them.
  s.jumpsPanel().onRememberButtonClick();
  answerCloseAll(s, "关闭");
  settle();
  // The first notice is still recorded; without clearing it the check for no second notice would
  // fail.
  shown_->clear();
  s.jumpsPanel().onRememberButtonClick();
  settle();
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites WHERE temp = 1;"), "1\n");
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavorites WHERE temp = 0;"), "1\n");
  // Three rows belong to "Shown" and three to the remembered group; 9 would mean the earlier
  // remembered rows were left behind.
  EXPECT_EQ(sql("SELECT count(*) FROM ZQFavoritesChannel;"), "6\n");
  EXPECT_FALSE(toasted("您正在使用数据流量，可能产生额外费用。")) << "agreed once";
  EXPECT_EQ(s.liveModel->getStuffCellNum(), 3);
}

TEST_F(LiveFavoritesScreen, WithNoPaneOpenTheFavouritesButtonDoesNothing) {
  ZQLiveViewController &s = makeScreen();
  const uint64_t count = s.screenState().paneCount();
  s.favoritesPanel().onCollectButtonClick();
  // With no channel in a pane the click returns before either the naming panel or the delete
  // question is made, so both pointers stay null.
  EXPECT_FALSE(s.favoritesPanel().favoCoverView);
  EXPECT_FALSE(s.favoritesPanel().deleteCollectAlertView);
  // Nothing remembered: the panes stay empty, the count as it was.
  s.jumpsPanel().onRememberButtonClick();
  settle();
  EXPECT_EQ(s.liveModel->getStuffCellNum(), 0);
  EXPECT_EQ(s.screenState().paneCount(), count);
  EXPECT_TRUE(toasts().empty());
}

}  // namespace
