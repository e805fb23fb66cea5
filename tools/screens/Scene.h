#pragma once

#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The screens renderer: every scene is drawn once per theme into a PNG file, so anyone can
// look at the editor's parts without a host or a display. A scene registers itself from
// its own file:
//
//   static screens::Registrar scene("knobs", [](screens::Setup& s) { ... return image; });
namespace screens {

struct Setup {
    PluginProcessor& processor; // a fresh processor for each scene and theme
    int theme;                  // the theme already switched on
};

using Render = std::function<juce::Image(Setup&)>;

struct Scene {
    juce::String name;
    Render render;
};

std::vector<Scene>& scenes();

struct Registrar {
    Registrar(const char* name, Render render);
};

// Paints a component that was never on screen into an image of its size.
juce::Image snapshot(juce::Component& component, float scale = 1.0f);

} // namespace screens
