#pragma once
// A screen: a widget whose content is built on first show (or
// loadViewIfNeeded()), told when it appears and disappears, that sits in a
// navigation stack or the side-menu container and presents other screens
// over itself.

#include <QWidget>
#include <functional>

#include "platform/ui/screen_metrics.h"

namespace platform::ui {

class NavigationController;
class SideMenuContainer;

class ViewController : public QWidget {
public:
    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    bool isViewLoaded() const { return loaded_; }
    void loadViewIfNeeded();

    // The navigation stack holding this screen (the nearest one up), or null.
    NavigationController *navigationController() const;
    // The side-menu container this screen is inside of, or null.
    SideMenuContainer *sideMenuContainer() const;

    // Shows `screen` over this one's window, filling it, until it is
    // dismissed; the completion runs once it is up.
    void presentViewController(ViewController *screen, bool animated,
                               std::function<void()> completion = nullptr);
    // Dismisses the screen this one presented, or, when it presented none,
    // asks the screen that presented it. The completion runs once it is gone.
    virtual void dismissViewControllerAnimated(bool animated,
                                               std::function<void()> completion = nullptr);
    ViewController *presentedViewController() const { return presented_; }
    ViewController *presentingViewController() const { return presenting_; }

    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return kMaskAllButUpsideDown; }

    // The identifier the screen was made under (routing), for logs and tests.
    const QString &identifier() const { return identifier_; }
    void setIdentifier(const QString &identifier) { identifier_ = identifier; }

    // Runs after every screen's viewDidLoad, for all screens of the process
    // (the app's text localisation walks the loaded view). One hook; a later
    // call replaces it.
    static void setDidLoadHook(std::function<void(ViewController *)> hook);

    // Appearance is also driven by hand where a screen is embedded without
    // being shown (tests, containers that keep views hidden).
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool appearing, bool animated);

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewDidLayoutSubviews() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class NavigationController;
    bool loaded_ = false;
    bool visible_ = false;
    ViewController *presented_ = nullptr;
    ViewController *presenting_ = nullptr;
    QString identifier_;
};

}  // namespace platform::ui
