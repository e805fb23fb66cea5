#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui {

// The maker's web address at the bottom right; a click opens the maker's home page.
class LinkText : public juce::Component {
public:
    explicit LinkText(juce::URL site);
    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent&) override { repaint(); }
    void mouseExit(const juce::MouseEvent&) override { repaint(); }

    juce::String hostText() const { return site.getDomain(); }

private:
    juce::URL site;
};

} // namespace ui
