/*
 * Opens an X connection for tests, reads pixels from the root window and fakes mouse and keyboard
 * input through XTest. The constructor also makes the object the current one and installs an error
 * handler, whose count and last text the static functions return. If no display could be opened,
 * capture returns empty pixels and the input calls do nothing. Coordinates are those of the root
 * window.
 */
#include "HostDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace testsupport {

namespace {

// Holds the object made last and is cleared by a destructor, so it suits one HostDisplay at a
// time. It has no lock, unlike the error text.
const HostDisplay* made = nullptr;
std::atomic<int> errors { 0 };
std::mutex lastErrorLock;
std::string lastErrorText;

// Xlib's default handler ends the process; with this one the test goes on and can look at the
// errors later.
int recordError(Display* display, XErrorEvent* event)
{
    char text[160] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    const std::scoped_lock lock(lastErrorLock);
    lastErrorText = std::string(text) + " (request " + std::to_string(event->request_code) + ")";
    ++errors;
    return 0;
}

Display* asDisplay(void* d) { return static_cast<Display*>(d); }

} // namespace

HostDisplay::HostDisplay()
{
    made = this;
    if (std::getenv("DISPLAY") == nullptr)
        return;
    // Has to come before the other Xlib calls for Xlib's own locking to work.
    XInitThreads();
    XSetErrorHandler(recordError);
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    // False lets the server create names it does not know yet, so later lookups that accept only
    // existing atoms find them.
    for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE"})
        XInternAtom(asDisplay(display), name, False);
    XSync(asDisplay(display), False);
}

HostDisplay::~HostDisplay()
{
    made = nullptr;
    if (display != nullptr)
        XCloseDisplay(asDisplay(display));
}

const HostDisplay* HostDisplay::current() { return made; }

int HostDisplay::errorCount() { return errors.load(); }

std::string HostDisplay::lastError()
{
    const std::scoped_lock lock(lastErrorLock);
    return lastErrorText;
}

HostDisplay::Pixels HostDisplay::capture(int x, int y, int width, int height) const
{
    Pixels pixels;
    if (display == nullptr)
        return pixels;
    auto* d = asDisplay(display);
    const int screen = DefaultScreen(d);
    // XGetImage fails for an area that leaves the screen, so it is clipped first. An x of -10 with
    // width 100 gives left 0 and right 90: the result is 90 wide and starts at the screen edge.
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(x + width, DisplayWidth(d, screen));
    const int bottom = std::min(y + height, DisplayHeight(d, screen));
    if (right <= left || bottom <= top)
        return pixels;
    XSync(d, False);
    auto* image = XGetImage(d, RootWindow(d, screen), left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.width = right - left;
    pixels.height = bottom - top;
    pixels.rgb.reserve(static_cast<size_t>(pixels.width * pixels.height));
    // Stored row by row: the pixel at column and row has index row * width + column. The mask
    // keeps the low 24 bits.
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column)
            pixels.rgb.push_back(static_cast<uint32_t>(XGetPixel(image, column, row) & 0xffffff));
    XDestroyImage(image);
    return pixels;
}

void HostDisplay::click(int x, int y, unsigned int button) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay(display);
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    // Gets the press to the server before the pause; left in the output buffer, it could go out
    // together with the release.
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
}

void HostDisplay::move(int x, int y) const
{
    if (display == nullptr)
        return;
    XTestFakeMotionEvent(asDisplay(display), -1, x, y, CurrentTime);
    XFlush(asDisplay(display));
}

void HostDisplay::key(unsigned long keysym) const
{
    if (display == nullptr)
        return;
    auto* d = asDisplay(display);
    // Code 0 means that no key gives this keysym, and nothing is sent. No modifier is pressed
    // along with the key.
    const auto code = XKeysymToKeycode(d, static_cast<KeySym>(keysym));
    if (code == 0)
        return;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

} // namespace testsupport
