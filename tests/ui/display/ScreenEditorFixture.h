#pragma once

#include "DisplayTestSupport.h"
#include "EditorFixture.h"
#include "HostDisplay.h"

#include <functional>
#include <memory>

// The editor in a real window on the virtual display, worked as a user would: the mouse
// and the keys go through the X server (XTEST), so they reach whatever it hands them to.
class ScreenEditorFixture : public EditorFixture {
protected:
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        uitest::pump(50);
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        EditorFixture::TearDown();
    }

    std::unique_ptr<juce::DocumentWindow> window;

    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (!done()) {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            uitest::pump(10);
        }
        return true;
    }

    // The editor in a window of its own that has the keyboard, as the standalone program
    // shows it: a top-level window that itself takes the keyboard when it gets it back.
    PluginEditor& openOnScreen(int page)
    {
        auto& shown = open();
        shown.showPage(page);
        window = std::make_unique<juce::DocumentWindow>("Zarvo Drums", juce::Colours::black, 0, true);
        window->setUsingNativeTitleBar(true);
        window->setContentNonOwned(&shown, true);
        window->setTopLeftPosition(60, 60);
        window->setVisible(true);
        window->toFront(true);
        EXPECT_TRUE(pumpUntil([this] { return window->getPeer() != nullptr && window->getPeer()->isFocused(); }))
            << "the window never got the keyboard";
        uitest::pump(200);
        return shown;
    }

    static const testsupport::HostDisplay& display() { return *testsupport::HostDisplay::current(); }

    static juce::Point<int> onScreen(juce::Component& component, juce::Point<float> local)
    {
        return component.localPointToGlobal(local).roundToInt();
    }

    static void clickAt(juce::Point<int> p, int button = 1)
    {
        display().click(p.x, p.y, button);
        uitest::pump(150);
    }

    // The item of a menu on screen with this text (menu items are named for screen readers).
    static juce::Component* menuItem(const juce::String& text)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            for (auto* child : desktop.getComponent(i)->getChildren())
                if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                    return child;
        return nullptr;
    }

    // Waits for the menu to show the item and clicks it with the mouse.
    static void choose(const juce::String& text)
    {
        juce::Component* item = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (item = menuItem(text)) != nullptr; })) << "no menu item " << text;
        // As a hand would: onto the item, a moment for the menu to light it, then the click.
        const auto at = onScreen(*item, item->getLocalBounds().getCentre().toFloat());
        display().move(at.x, at.y);
        uitest::pump(300);
        clickAt(at);
        uitest::pump(200);
    }

    static void press(unsigned long keysym)
    {
        display().key(keysym);
        uitest::pump(150);
    }

};
