// JUCE installs its forgiving X error handler only in standalone programs; a plug-in
// relies on its host's. Without a window manager (Xvfb) some window properties name atoms
// that do not exist, and Xlib's default handler would end the test program for it, so the
// test program installs a handler as a host does.
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using XErrorHandler = int (*)(void* display, void* event);

int ignoreXError(void*, void*) { return 0; }

class XErrorsAsAHostHandlesThem : public ::testing::Environment {
public:
    void SetUp() override
    {
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(xlib, nullptr) << "libX11 is needed for the display tests";
        auto* setHandler = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
        ASSERT_NE(setHandler, nullptr);
        setHandler(ignoreXError);
    }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new XErrorsAsAHostHandlesThem);

} // namespace
