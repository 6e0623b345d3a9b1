#include "platform/ui/animations.h"

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QVariantAnimation>
#include <atomic>

namespace platform::ui {

namespace {
std::atomic<bool> gInstant{false};

void zeroDurations(QAbstractAnimation *animation) {
    if (auto *variant = qobject_cast<QVariantAnimation *>(animation)) {
        variant->setDuration(0);
    } else if (auto *group = qobject_cast<QAnimationGroup *>(animation)) {
        for (int i = 0; i < group->animationCount(); ++i) zeroDurations(group->animationAt(i));
    }
}
}  // namespace

void Animations::setInstant(bool instant) { gInstant = instant; }
bool Animations::instant() { return gInstant; }
int Animations::duration(int ms) { return gInstant ? 0 : ms; }

void Animations::start(QAbstractAnimation *animation) {
    if (gInstant) zeroDurations(animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace platform::ui
