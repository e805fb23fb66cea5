/*
 * Keeps the list of scenes that registrars add to, and draws components into images.
 */
#include "Scene.h"

namespace screens {

std::vector<Scene>& scenes()
{
    // Created on first use, so a registrar in another file can run before this file's own statics
    // are initialised.
    static std::vector<Scene> all;
    return all;
}

Registrar::Registrar(const char* name, Render render) { scenes().push_back({name, std::move(render)}); }

juce::Image snapshot(juce::Component& component, float scale)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

} // namespace screens
