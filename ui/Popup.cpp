#include "ui/Popup.h"

namespace ui {
namespace {

PopupHandler& handlerSlot()
{
    static PopupHandler handler;
    return handler;
}

} // namespace

void setPopupHandler(PopupHandler handler)
{
    handlerSlot() = std::move(handler);
}

void showPopup(juce::PopupMenu& menu, juce::Component* target, std::function<void(int)> callback)
{
    if (const auto& handler = handlerSlot()) {
        handler(menu, target, std::move(callback));
        return;
    }
    // A component's look-and-feel is the first one set on it or its parents, else JUCE's default.
    menu.setLookAndFeel(target != nullptr ? &target->getLookAndFeel() : &juce::LookAndFeel::getDefaultLookAndFeel());
    const auto options = juce::PopupMenu::Options().withTargetComponent(target).withMinimumWidth(120);
    menu.showMenuAsync(options, [callback = std::move(callback)](int result) {
        if (callback)
            callback(result);
    });
}

} // namespace ui
