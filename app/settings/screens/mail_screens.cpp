#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_feedback_view_controller.h"
#include "app/settings/screens/zq_user_experience_view_controller.h"
#include "platform/ui/registry.h"

// The feedback form (opened from the help page) and the user-experience
// page (from the about page), under their class names.
void registerMailScreens() {
  platform::ui::ScreenRegistry::add("ZQFeedBackViewController",
                                    [] { return new ZQFeedBackViewController; });
  platform::ui::ScreenRegistry::add("ZQExperienceViewController",
                                    [] { return new ZQExperienceViewController; });
}
