#pragma once
// The system browser: a local stand-in that hands http and https links to `xdg-open` (run
// directly, never through a shell). Anything else is refused. Headless runs open nothing and only
// record the link.
#include <string>
#include <vector>

namespace engine {

class Browser {
  public:
    // True when the link was accepted (opened, or recorded in a headless run).
    static bool Open(const std::string& url);
    static bool IsWebLink(const std::string& url);
    // The links accepted in this process, in order.
    static const std::vector<std::string>& opened();
    static void Reset();
};

}  // namespace engine
