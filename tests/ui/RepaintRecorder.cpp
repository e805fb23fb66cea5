/*
 * Hosts a component in a desktop window whose peer stores repaint rectangles instead of drawing
 * them. The constructor sizes the window and puts it on the desktop, at which point JUCE asks it
 * for a peer and sends invalidated areas there. take() then moves those areas into the component's
 * coordinates and empties the list, so a call covers just the time since the one before.
 */
#include "RepaintRecorder.h"

namespace uitest {

// A window peer that draws nothing and remembers the areas it is asked to repaint.
class RepaintRecorder::Peer : public juce::ComponentPeer {
public:
    Peer(juce::Component& owner, int styleFlags) : juce::ComponentPeer(owner, styleFlags) {}

    std::vector<juce::Rectangle<int>> areas;

    void repaint(const juce::Rectangle<int>& area) override { areas.push_back(area); }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    // Kept because the coordinate conversions and the hit test work from these bounds.
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal(juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal(juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised(bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    bool contains(juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains(p); }
    juce::ComponentPeer::OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return false; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha(float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }

private:
    juce::Rectangle<int> bounds;
};

class RepaintRecorder::Window : public juce::Component {
public:
    juce::ComponentPeer* createNewPeer(int styleFlags, void*) override
    {
        // The Component base owns the peer and deletes it when the window leaves the desktop; this
        // pointer just lets take() reach the list.
        peer = new Peer(*this, styleFlags);
        return peer;
    }
    Peer* peer = nullptr;
};

RepaintRecorder::RepaintRecorder(juce::Component& target) : component(target), window(std::make_unique<Window>())
{
    // Reaches one pixel past the target, which keeps its own position: at (10, 5) sized 100 x 20
    // it gets a 111 x 26 window.
    window->setBounds(0, 0, target.getRight() + 1, target.getBottom() + 1);
    window->addAndMakeVisible(target);
    window->setVisible(true);
    window->addToDesktop(0);
    // Drops what attaching and showing asked for, so the first real take() starts from nothing.
    take();
}

RepaintRecorder::~RepaintRecorder()
{
    // The target belongs to the caller and may outlive this object, so it is detached before the
    // window goes.
    window->removeChildComponent(&component);
    window->removeFromDesktop();
}

std::vector<juce::Rectangle<int>> RepaintRecorder::take()
{
    std::vector<juce::Rectangle<int>> areas;
    if (window->peer == nullptr)
        return areas;
    // The peer gets window coordinates. For a component at (10, 5), an area starting at (12, 9)
    // comes out as (2, 4).
    for (const auto& area : window->peer->areas)
        areas.push_back(area - component.getPosition());
    window->peer->areas.clear();
    return areas;
}

} // namespace uitest
