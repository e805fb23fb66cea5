#pragma once

#include <dlfcn.h>

// JUCE installs its forgiving X error handler only in standalone programs; a plug-in
// relies on its host's. Without a window manager (Xvfb) some window properties name atoms
// that do not exist, and Xlib's default handler would end the program for it, so programs
// that show the plug-in's windows themselves (screens, display tests) install one as a host
// does. False when libX11 cannot be loaded.
namespace screens {

inline bool tolerateXErrors()
{
    using Handler = int (*)(void* display, void* event);
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (xlib == nullptr)
        return false;
    auto* setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetErrorHandler"));
    if (setHandler == nullptr)
        return false;
    setHandler([](void*, void*) { return 0; });
    return true;
}

} // namespace screens
