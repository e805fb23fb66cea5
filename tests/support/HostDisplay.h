#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The X display prepared the way a plug-in host and a desktop session leave it, for test
// programs that open real windows under Xvfb. Make it first in main, before JUCE opens
// its own connection:
// - Xlib's thread support is switched on, as hosts do before any other X call;
// - the ICCCM atoms a window manager interns (WM_STATE, WM_PROTOCOLS, ...) exist. On a
//   bare Xvfb nobody has interned them, JUCE looks them up "only if they exist" and then
//   asks for a window property named by atom 0, which the server answers with BadAtom;
// - X errors are recorded instead of ending the process. JUCE installs its own lenient
//   handler only inside a JUCE application; in any other process Xlib's default handler
//   prints the error and exits.
// Our connection stays open while it lives, so the server keeps the atoms (Xvfb forgets
// them when its last client disconnects).
class HostDisplay {
public:
    HostDisplay();
    ~HostDisplay();

    HostDisplay(const HostDisplay&) = delete;
    HostDisplay& operator=(const HostDisplay&) = delete;

    bool isOpen() const { return display != nullptr; }
    // The one made in main; null before.
    static const HostDisplay* current();

    // X errors any connection of this process met since the start, and the last one's text.
    static int errorCount();
    static std::string lastError();

    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> rgb; // 0xRRGGBB, row by row
        uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
    };
    // What the screen shows in a rectangle of root-window coordinates (clipped to the screen).
    Pixels capture(int x, int y, int width, int height) const;

    // A click at a screen position through the XTEST extension, as a user's mouse would
    // make it (button 1 left, 3 right); the events reach whichever window is under the pointer.
    void click(int x, int y, unsigned int button = 1) const;
    // Moves the pointer there, as a user's mouse would, without clicking.
    void move(int x, int y) const;
    // A key pressed and released through XTEST (an X keysym, e.g. XK_Tab), as a keyboard
    // would send it: it goes to whichever window has the input focus.
    void key(unsigned long keysym) const;

private:
    void* display = nullptr;
};

} // namespace testsupport
