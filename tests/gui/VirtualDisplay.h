// A virtual X server of one test's own: Xvfb on a display number it picks itself (so that
// tests started side by side never share one), reachable only through a fresh
// authorisation cookie, with a window manager on it when a test wants a desktop. Everything
// it started ends with the object, and ends with the test program too when that is killed.
#pragma once

#include <sys/types.h>

#include <string>

namespace quarn_test {

class VirtualDisplay {
public:
    // Starts the server (a 1280 x 1024 screen of 24 bits); Error() says why when it did not
    // come up.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Running() const { return server_ > 0; }
    const std::string& Error() const { return error_; }
    // The display's name (":N") and the authorisation file a client needs.
    const std::string& Name() const { return name_; }
    const std::string& AuthorityFile() const { return authority_; }

    // Starts the window manager and waits until it manages the screen; false, with Error(),
    // when it does not. Nothing happens when it runs already.
    bool StartWindowManager();
    void StopWindowManager();
    bool HasWindowManager() const { return manager_ > 0; }

    // Puts the pointer where a fresh server has it, at the centre of the screen.
    bool CentrePointer();

private:
    bool WriteAuthority();
    bool WaitForWindowManager();
    std::string ServerLog() const;

    std::string folder_;     // private: the cookie, the server's log, the manager's files
    std::string authority_;
    std::string name_;
    std::string error_;
    pid_t server_ = -1;
    pid_t manager_ = -1;
};

}  // namespace quarn_test
