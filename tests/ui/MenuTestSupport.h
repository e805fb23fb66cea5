#pragma once

#include "ControlFixture.h"
#include "editor/AlertBoxes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest {

// Menus are caught with uitest::MenuCatcher (ControlFixture.h).

// A menu as rows of text: "--" a separator, "# text" a section header, " (off)" after a
// disabled item, " [x]" after a ticked one.
inline std::vector<std::string> menuRows(const juce::PopupMenu& menu)
{
    std::vector<std::string> rows;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const auto& item = it.getItem();
        if (item.isSeparator) {
            rows.emplace_back("--");
            continue;
        }
        auto row = (item.isSectionHeader ? "# " : "") + item.text;
        if (!item.isSectionHeader && !item.isEnabled)
            row << " (off)";
        if (item.isTicked)
            row << " [x]";
        rows.push_back(row.toStdString());
    }
    return rows;
}

// The id of the item with the given text, 0 when there is none.
inline int menuItemId(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().itemID;
    return 0;
}

// Chooses the item with this text as a user would: runs its action. False when the menu
// has no such item, or it is disabled or has no action of its own.
inline bool chooseItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const auto& item = it.getItem();
        if (item.text != text)
            continue;
        if (!item.isEnabled || item.action == nullptr)
            return false;
        item.action();
        return true;
    }
    return false;
}

// Takes the editor's message boxes instead of opening windows, in order.
struct AlertCatcher {
    struct Alert {
        juce::MessageBoxOptions options;
        std::function<void(int)> answer;
    };

    AlertCatcher()
    {
        alertboxes::setHandler([this](const juce::MessageBoxOptions& options, std::function<void(int)> onResult) {
            alerts.push_back({ options, std::move(onResult) });
        });
    }
    ~AlertCatcher() { alertboxes::setHandler({}); }

    std::vector<Alert> alerts;
};

} // namespace uitest
