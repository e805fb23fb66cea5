#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace uitest {

// Notes what a component asks to have repainted, without a display: the component is
// held in a stand-in window whose peer only records the areas that reach it. A repaint
// that never reaches a window is invisible to the user, so this sees what the user would.
class RepaintRecorder {
public:
    explicit RepaintRecorder(juce::Component& component);
    ~RepaintRecorder();

    RepaintRecorder(const RepaintRecorder&) = delete;
    RepaintRecorder& operator=(const RepaintRecorder&) = delete;

    // The areas asked for since the last call, in the component's own coordinates.
    std::vector<juce::Rectangle<int>> take();

private:
    class Peer;
    class Window;

    juce::Component& component;
    std::unique_ptr<Window> window;
};

} // namespace uitest
