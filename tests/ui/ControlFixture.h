#pragma once

#include "UiTestSupport.h"
#include "UndoTestSupport.h"
#include "processor/ParamAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/Context.h"
#include "ui/ParamControl.h"
#include "ui/Popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace uitest {

// Counts the host gestures the processor reports.
struct GestureCounter : juce::AudioProcessorListener {
    int begun = 0;
    int ended = 0;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++ended; }
};

// Synthetic mouse input for one component, without a window.
class Mouse {
public:
    explicit Mouse(juce::Component& target) : component(target) {}

    juce::MouseEvent event(juce::Point<float> at, juce::ModifierKeys mods = {}, int clicks = 1) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, downAt, now, clicks, at != downAt };
    }

    void down(juce::Point<float> at, juce::ModifierKeys mods = left(), int clicks = 1)
    {
        downAt = at;
        component.mouseDown(event(at, mods, clicks));
    }
    void drag(juce::Point<float> at, juce::ModifierKeys mods = left()) { component.mouseDrag(event(at, mods)); }
    // As JUCE reports it, a mouse up still holds the button just released.
    void up(juce::Point<float> at, juce::ModifierKeys mods = left(), int clicks = 1)
    {
        component.mouseUp(event(at, mods, clicks));
    }
    void click(juce::Point<float> at, juce::ModifierKeys mods = left())
    {
        down(at, mods);
        up(at, mods);
    }
    // Two clicks as JUCE delivers them: the double click after the second mouse up.
    void doubleClick(juce::Point<float> at)
    {
        click(at);
        down(at, left(), 2);
        up(at, left(), 2);
        component.mouseDoubleClick(event(at, left(), 2));
    }
    void wheel(float deltaY, bool smooth = false, juce::ModifierKeys mods = {}, bool reversed = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isSmooth = smooth;
        details.isReversed = reversed;
        component.mouseWheelMove(event(downAt, mods), details);
    }

    static juce::ModifierKeys left() { return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys leftWith(int flags) { return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | flags); }

private:
    juce::Component& component;
    juce::Point<float> downAt;
};

// Catches the menus the controls show (no menu window can exist headless).
class MenuCatcher {
public:
    MenuCatcher()
    {
        ui::setPopupHandler([this](juce::PopupMenu& menu, juce::Component* target, std::function<void(int)> callback) {
            ++shown;
            last = menu;
            lastTarget = target;
            lastCallback = std::move(callback);
        });
    }
    ~MenuCatcher() { ui::setPopupHandler({}); }

    // Items of the last menu, top level only.
    std::vector<juce::PopupMenu::Item> items() const
    {
        std::vector<juce::PopupMenu::Item> result;
        for (juce::PopupMenu::MenuItemIterator it(last); it.next();)
            result.push_back(it.getItem());
        return result;
    }
    // The first item whose text starts with the prefix (a default item when none).
    juce::PopupMenu::Item item(const juce::String& prefix) const
    {
        for (auto& i : items())
            if (i.text.startsWith(prefix))
                return i;
        return {};
    }
    // Chooses the item with this id as the user would.
    void choose(int id)
    {
        if (lastCallback)
            lastCallback(id);
    }

    int shown = 0;
    juce::PopupMenu last;
    juce::Component* lastTarget = nullptr;
    std::function<void(int)> lastCallback;
};

// A processor and a UI context, as a page gets them.
class ControlFixture : public ::testing::Test {
protected:
    ControlFixture()
    {
        processor->addListener(&gestures);
    }
    ~ControlFixture() override { processor->removeListener(&gestures); }

    juce::RangedAudioParameter* param(int channel, int controlId) { return context.findParam(channel, controlId); }

    // Sets a value the way a host would, outside any undo step.
    void preset(int channel, int controlId, int value) { zarvo::host::setIntValue(param(channel, controlId), value); }

    int valueOf(int channel, int controlId) { return context.paramValue(channel, controlId); }

    int undoSteps() { return ::undoSteps(*processor); }

    // Clicks, checks that nothing opened before the delay that tells a click from a double click,
    // then waits the delay out.
    template <typename NothingYet>
    void clickPastTheDelay(Mouse& mouse, juce::Point<float> at, NothingYet nothingYet)
    {
        pump(30); // the timer thread catches up before the delay starts
        const double clicked = juce::Time::getMillisecondCounterHiRes();
        mouse.click(at);
        if (pumpEndsBefore(clicked, 200, ui::ParamControl::clickDelayMs)) {
            EXPECT_TRUE(nothingYet());
        }
        pump(ui::ParamControl::clickDelayMs);
    }

    std::unique_ptr<PluginProcessor> processor = std::make_unique<PluginProcessor>();
    ui::Context context { *processor, nullptr };
    GestureCounter gestures;
    MenuCatcher menus;
};

} // namespace uitest
