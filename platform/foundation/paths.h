// The app's folders. The app's own home is $APP_HOME (on the phone, the
// sandbox); bundled images, sounds and web pages live in a resource folder of
// their own, $APP_RESOURCES. Tests point both elsewhere with the setters.
#pragma once

#include <string>

namespace platform {

class Paths {
public:
    // $APP_HOME, else "$HOME/.local/share/talvex", else "/tmp/talvex".
    static std::string appHome();
    // $APP_RESOURCES, else "<appHome>/Resources".
    static std::string resourcePath();
    // "<appHome>/Documents" and "<appHome>/Library/Caches", created with their
    // parents on first use.
    static std::string documentsPath();
    static std::string cachesPath();
    // A bundled resource: "<resourcePath>/<name>"; "" when the name would
    // leave the resource folder ("..", an absolute path).
    static std::string resource(const std::string &name);

    // Overrides for tests; an empty text returns to the environment.
    static void setAppHome(const std::string &path);
    static void setResourcePath(const std::string &path);
};

}  // namespace platform
