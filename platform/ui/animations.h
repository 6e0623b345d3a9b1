#pragma once
// One switch for every animation of the screens: tests and screenshots turn
// it on so that a push, a fade or a slide has ended when the call returns.

class QAbstractAnimation;

namespace platform::ui {

class Animations {
public:
    static void setInstant(bool instant);
    static bool instant();
    // `ms`, or 0 while animations are instant.
    static int duration(int ms);
    // Starts the animation (deleted when it stops); when instant it has
    // already finished, and its finished signal fired, on return.
    static void start(QAbstractAnimation *animation);
};

}  // namespace platform::ui
