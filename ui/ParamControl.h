#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace ui {

class Context;

// The base of every control bound to one host parameter. It owns what all kinds share:
// reading and setting the value in raw steps, dragging, the wheel, clicks and double
// clicks, the right-click menu, the value list, typed values, the tooltip and the
// timer-driven refresh. Each user change reaches the host as one change gesture and
// the processor as one undoable edit. Subclasses draw and give their value area and
// click behaviour. A control without a parameter draws nothing and ignores input.
class ParamControl : public juce::Component, public juce::TooltipClient, private juce::Timer {
public:
    ParamControl(Context& context, int channel, int controlId);
    ~ParamControl() override;

    // Caption drawn by the subclass; labelFunction, when set, replaces it.
    juce::String label;
    std::function<juce::String()> labelFunction;
    // When set and false, the control draws dimmed and its tooltip says the wave ignores it.
    std::function<bool()> enabledFunction;

    int getChannel() const { return channel; }
    int getControlId() const { return controlId; }
    juce::RangedAudioParameter* getParam() const { return param; }

    int value() const;
    int maxValue() const;
    int defaultValue() const;
    bool isChoice() const;
    juce::String labelText() const;
    bool isEnabledForWave() const;
    juce::String longValueText() const;
    // The parameter's own text for a raw value (at most 64 characters).
    juce::String paramText(int v) const;

    void setValue(int v);
    void setValueAsEdit(int v);
    void beginEdit();
    void endEdit();
    void resetToDefault();

    void refresh();

    void openList();
    void openTextEntry();
    void showMenu();
    // The right-click menu, with the clipboard text the paste item offers.
    juce::PopupMenu buildMenu(const juce::String& clipboardText);
    // The open text entry, if any.
    juce::TextEditor* textEntry() const { return textEditor.get(); }

    virtual juce::String valueText() const;
    virtual juce::Rectangle<int> valueArea() const;
    virtual bool handleClick(const juce::MouseEvent& e);
    virtual bool resetsOnDoubleClick(const juce::MouseEvent& e);
    virtual bool dragsHorizontally(const juce::MouseEvent& e);
    virtual void fillList(juce::PopupMenu& menu);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    juce::String getTooltip() override;

    static constexpr int clickDelayMs = 420;
    static constexpr int wheelBurstMs = 500;

protected:
    // Palette colour n, its alpha scaled down while the control is disabled.
    juce::Colour dimmed(int paletteIndex) const;
    // Palette colour 3 for a silent channel, else 0 (always 0 in the Single edition).
    juce::Colour silentColour() const;

    Context& context;
    const int channel;
    const int controlId;
    juce::RangedAudioParameter* const param;
    bool hover = false;

private:
    void timerCallback() override;
    void finishTextEntry(juce::TextEditor* editor, bool commit);
    void setValueFromText(const juce::String& text);
    int dragDistance(const juce::MouseEvent& e);
    int wheelStep(const juce::MouseEvent& e) const;
    void addHostItems(juce::PopupMenu& menu);

    int shownValue = -1;
    juce::String shownLabel;
    bool shownEnabled = true;
    juce::Colour shownStateColour;
    bool gestureOpen = false;
    bool wheelActive = false;
    bool dragging = false;
    bool armed = false;
    float dragBaseOffset = 0.0f;
    float dragBaseValue = 0.0f;
    bool fine = false;
    float wheelRemainder = 0.0f;
    int downX = 0;
    int downY = 0;
    int clickSerial = 0;
    std::unique_ptr<juce::TextEditor> textEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParamControl)
};

} // namespace ui
