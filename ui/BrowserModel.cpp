// The browser's lists: sounds, rows, chips, the cursor and the current row, and how they
// follow what the processor has loaded.
#include "ui/Browser.h"

#include "content/FactoryLibrary.h"
#include "engine/ParamInfo.h"
#include "processor/PluginProcessor.h"
#include "ui/Context.h"
#include "ui/AsciiCase.h"

#include <algorithm>
#include <set>

namespace ui {
namespace {

constexpr int rowHeight(int kind, int tab)
{
    switch (kind) {
        case Browser::bankHeading: return 60;
        case Browser::groupHeading: return 38;
        case Browser::messageRow: return 40;
        default: return tab == Browser::kitsTab ? 30 : 28;
    }
}

juce::String countText(int count, const char* one, const char* many)
{
    return juce::String(count) + " " + (count == 1 ? one : many);
}

Browser::Row makeRow(int kind, const juce::String& title, const juce::String& subTitle = {})
{
    Browser::Row row;
    row.kind = kind;
    row.title = title;
    row.subTitle = subTitle;
    return row;
}

Browser::Chip makeChip(const juce::String& label, const juce::String& countText, int rowIndex = -1, bool isBank = false)
{
    Browser::Chip chip;
    chip.label = label;
    chip.countText = countText;
    chip.rowIndex = rowIndex;
    chip.isBank = isBank;
    return chip;
}

const juce::String otherRole{"OTHER"};

#if !ZARVO_SINGLE_EDITION
// A bank file that could not be used is left as it is (the USER bank's own rule); the
// message says so instead of presenting an empty bank as if nothing had been stored.
juce::String userBankMessage(UserBank::FileState state)
{
    switch (state) {
        case UserBank::FileState::unreadable:
            return "THE USER BANK FILE CANNOT BE READ. IT IS LEFT AS IT IS AND NOTHING IS STORED INTO IT";
        case UserBank::FileState::damaged:
            return "THE USER BANK FILE IS DAMAGED. THE NEXT SAVE KEEPS A COPY OF IT BESIDE THE NEW BANK";
        default: return "NO KITS STORED YET. SAVE ON THE KIT PAGE STORES THE KIT YOU HEAR HERE";
    }
}
#endif
const juce::String userBankName{"USER"};

} // namespace

std::string Browser::soundKey(const zarvo::ChannelParams& params, int velocityCurve)
{
    std::string key;
    key.reserve(95);
    for (int id = 0; id < zarvo::numParams; ++id) {
        if (id == zarvo::param::echo_bpm)
            continue;
        key += std::to_string(params[id]);
        key += ',';
    }
    key += std::to_string(velocityCurve);
    return key;
}

juce::String Browser::kitCountText(int count) { return countText(count, "KIT", "KITS"); }

PresetPosition Browser::processorPosition() const { return context.processor->getPresetPosition(); }

void Browser::rebuildSounds()
{
    const auto& library = FactoryLibrary::instance();
    sounds = library.sounds();
    factorySoundCount = static_cast<int>(sounds.size());
    soundKeys.clear();
    soundKeys.reserve(sounds.size());
    for (const auto& sound : sounds)
        soundKeys.push_back(soundKey(sound.params, sound.velocityCurve));
    userKits.clear();

#if !ZARVO_SINGLE_EDITION
    auto& bank = context.processor->getUserBank();
    userMessage = userBankMessage(bank.load());
    userKits.resize(UserBank::numSlots);
    std::set<std::string> seen(soundKeys.begin(), soundKeys.end());
    for (int slot = 0; slot < UserBank::numSlots; ++slot) {
        if (bank.isSlotEmpty(slot))
            continue;
        const Kit kit = bank.getSlot(slot);
        userKits[static_cast<size_t>(slot)] = kit;
        for (int c = 0; c < Kit::numChannels; ++c) {
            const auto idx = static_cast<size_t>(c);
            auto key = soundKey(kit.channels[idx], kit.velocityCurve[idx]);
            if (!seen.insert(key).second)
                continue;
            const auto& channelName = kit.channelNames[idx];
            Sound sound;
            sound.name = channelName.isEmpty() ? "CHANNEL " + juce::String(c + 1) : toUpperAscii(channelName);
            sound.kitName = kit.name;
            sound.bankName = userBankName;
            sound.role = library.roleForName(channelName);
            if (sound.role.isEmpty())
                sound.role = otherRole;
            sound.channelName = channelName;
            sound.params = kit.channels[idx];
            sound.velocityCurve = kit.velocityCurve[idx];
            sound.presetIndex = -1;
            sounds.push_back(std::move(sound));
            soundKeys.push_back(std::move(key));
        }
    }
#endif
}

std::vector<juce::String> Browser::roleList() const
{
    auto roles = FactoryLibrary::instance().roles();
    const bool anyOther = std::any_of(sounds.begin() + factorySoundCount, sounds.end(),
                                      [](const Sound& s) { return s.role == otherRole; });
    if (anyOther)
        roles.push_back(otherRole);
    return roles;
}

void Browser::appendRow(Row row)
{
    row.y = rowsHeight;
    row.height = rowHeight(row.kind, tab);
    rowsHeight += row.height;
    rows.push_back(std::move(row));
}

void Browser::addKitRows()
{
    const auto& banks = FactoryLibrary::instance().banks();
    for (size_t b = 0; b < banks.size(); ++b) {
        const auto& bank = banks[b];
        appendRow(makeRow(bankHeading, bank.name, kitCountText(static_cast<int>(bank.kits.size()))));
        for (const auto& category : bank.categories) {
            const auto inCategory = std::count_if(bank.kits.begin(), bank.kits.end(),
                                                  [&](const auto& e) { return e.category == category; });
            appendRow(makeRow(groupHeading, toUpperAscii(category), juce::String(static_cast<int>(inCategory))));
            for (size_t k = 0; k < bank.kits.size(); ++k)
                if (bank.kits[k].category == category) {
                    auto item = makeRow(itemRow, bank.kits[k].kit.name);
                    item.bank = static_cast<int>(b);
                    item.index = static_cast<int>(k);
                    appendRow(std::move(item));
                }
        }
    }
    if (zarvo::edition::single)
        return;

    const auto stored = std::count_if(userKits.begin(), userKits.end(),
                                      [](const Kit& kit) { return kit.name != kInitKitName; });
    appendRow(makeRow(bankHeading, userBankName, kitCountText(static_cast<int>(stored))));
    if (stored == 0) {
        appendRow(makeRow(messageRow, userMessage));
        return;
    }
    for (size_t slot = 0; slot < userKits.size(); ++slot)
        if (userKits[slot].name != kInitKitName) {
            auto item = makeRow(itemRow, userKits[slot].name);
            item.bank = PluginProcessor::kPresetBankUser;
            item.index = static_cast<int>(slot);
            appendRow(std::move(item));
        }
}

void Browser::addSoundRows()
{
    for (const auto& role : roleList()) {
        if (roleFilter.isNotEmpty() && roleFilter != role)
            continue;
        std::vector<int> members;
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].role == role)
                members.push_back(static_cast<int>(i));
        if (members.empty())
            continue;
        appendRow(makeRow(groupHeading, role, countText(static_cast<int>(members.size()), "SOUND", "SOUNDS")));
        for (int index : members) {
            auto item = makeRow(itemRow, sounds[static_cast<size_t>(index)].label());
            item.soundIndex = index;
            appendRow(std::move(item));
        }
    }
}

void Browser::rebuildRows()
{
    rows.clear();
    rowsHeight = 0;
    if (tab == soundsTab)
        addSoundRows();
    else
        addKitRows();
    hoverRow = -1;
    const int width = std::max(1, viewport->getMaximumVisibleWidth());
    list->setSize(width, std::max(1, rowsHeight + 24));
    list->repaint();
}

void Browser::rebuildChips()
{
    chips.clear();
    float y = 82.0f;
    auto add = [&](Chip chip, float height) {
        chip.bounds = {28.0f, y, 204.0f, height};
        y += height;
        chips.push_back(std::move(chip));
    };

    if (tab == soundsTab) {
        add(makeChip("ALL", juce::String(static_cast<int>(sounds.size()))), 25.0f);
        for (const auto& role : roleList()) {
            const auto count = std::count_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.role == role; });
            if (count > 0) {
                auto chip = makeChip(role, juce::String(static_cast<int>(count)));
                chip.role = role;
                add(std::move(chip), 25.0f);
            }
        }
        return;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.kind == bankHeading) {
            if (!chips.empty())
                y += 10.0f;
            add(makeChip(row.title, row.subTitle.upToFirstOccurrenceOf(" ", false, false), static_cast<int>(r), true), 26.0f);
        } else if (row.kind == groupHeading) {
            add(makeChip(row.title, row.subTitle, static_cast<int>(r)), 23.0f);
        }
    }
}

int Browser::rowAt(int y) const
{
    const auto after = std::upper_bound(rows.begin(), rows.end(), y, [](int value, const Row& row) { return value < row.y; });
    if (after == rows.begin())
        return -1;
    const auto index = static_cast<int>(after - rows.begin()) - 1;
    const auto& row = rows[static_cast<size_t>(index)];
    return y < row.y + row.height ? index : -1;
}

bool Browser::isItemRow(int row) const
{
    return row >= 0 && row < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row)].kind == itemRow;
}

int Browser::nextItemRow(int from, int step) const
{
    if (step == 0)
        return -1;
    for (int r = from + step; r >= 0 && r < static_cast<int>(rows.size()); r += step)
        if (isItemRow(r))
            return r;
    return -1;
}

const Kit* Browser::kitForRow(const Row& row) const
{
    if (row.bank == PluginProcessor::kPresetBankUser)
        return row.index >= 0 && row.index < static_cast<int>(userKits.size()) ? &userKits[static_cast<size_t>(row.index)]
                                                                             : nullptr;
    const auto& banks = FactoryLibrary::instance().banks();
    if (row.bank < 0 || row.bank >= static_cast<int>(banks.size()))
        return nullptr;
    const auto& kits = banks[static_cast<size_t>(row.bank)].kits;
    return row.index >= 0 && row.index < static_cast<int>(kits.size()) ? &kits[static_cast<size_t>(row.index)].kit
                                                                       : nullptr;
}

int Browser::findCurrentKitRow() const
{
    const auto position = processorPosition();
    if (position.random)
        return -1;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].kind == itemRow && rows[r].bank == position.bank && rows[r].index == position.index)
            return static_cast<int>(r);
    return -1;
}

int Browser::findCurrentSoundRow() const
{
    const Kit kit = context.processor->captureKit();
    const auto idx = static_cast<size_t>(channel);
    const auto key = soundKey(kit.channels[idx], kit.velocityCurve[idx]);
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.kind == itemRow && row.soundIndex >= 0 && soundKeys[static_cast<size_t>(row.soundIndex)] == key)
            return static_cast<int>(r);
    }
    return -1;
}

#if ZARVO_SINGLE_EDITION
void Browser::show()
{
    const int tabToShow = soundsTab;
    const int channelToShow = 0;
#else
void Browser::show(int tabToShow, int channelToShow)
{
#endif
    channel = juce::jlimit(0, Kit::numChannels - 1, channelToShow);
    rebuildSounds();
    if (tabToShow == soundsTab) {
        const auto role = FactoryLibrary::instance().roleForName(context.processor->getChannelName(channel));
        if (role.isNotEmpty())
            roleFilter = role;
    }
    seenPosition = processorPosition();
    soundIdentity.clear();
#if ZARVO_SINGLE_EDITION
    showTab();
#else
    showTab(tabToShow);
#endif
}

#if ZARVO_SINGLE_EDITION
void Browser::showTab()
{
    tab = soundsTab;
#else
void Browser::showTab(int newTab)
{
    tab = newTab == soundsTab ? soundsTab : kitsTab;
#endif
    rebuildRows();
    rebuildChips();
    currentRow = tab == soundsTab ? findCurrentSoundRow() : findCurrentKitRow();
    placeCursor();
    repaint();
}

void Browser::placeCursor()
{
    cursorRow = currentRow >= 0 ? currentRow : firstItemRow();
    if (cursorRow < 0)
        return;
    scrollTo(std::max(0, rows[static_cast<size_t>(cursorRow)].y - viewport->getMaximumVisibleHeight() / 3));
}

void Browser::setRoleFilter(const juce::String& role)
{
    const int rememberedSound = cursorRow >= 0 ? rows[static_cast<size_t>(cursorRow)].soundIndex : -1;
    roleFilter = role;
    rebuildRows();
    currentRow = findCurrentSoundRow();
    cursorRow = -1;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].kind == itemRow && rows[r].soundIndex == rememberedSound && rememberedSound >= 0) {
            cursorRow = static_cast<int>(r);
            break;
        }
    if (cursorRow < 0)
        cursorRow = firstItemRow();
    scrollTo(0);
    if (cursorRow >= 0)
        keepInView(cursorRow);
    repaint();
}

void Browser::scrollTo(int y)
{
    if (viewport->getViewedComponent() == list.get())
        viewport->setViewPosition(viewport->getViewPositionX(), std::max(0, y));
}

void Browser::keepInView(int row)
{
    const auto& r = rows[static_cast<size_t>(row)];
    const int top = viewport->getViewPositionY();
    const int visible = viewport->getMaximumVisibleHeight();
    if (r.y < top + 8)
        scrollTo(r.y - 60 < 1 ? 0 : r.y - 60);
    else if (r.y + r.height > top + visible - 8)
        scrollTo(r.y + r.height - visible + 60);
}

void Browser::syncWithProcessor()
{
    if (tab == kitsTab) {
        const auto position = processorPosition();
        if (position == seenPosition)
            return;
        seenPosition = position;
        currentRow = findCurrentKitRow();
        if (currentRow >= 0)
            selectRow(currentRow, false, true);
        list->repaint();
        return;
    }
    const Kit kit = context.processor->captureKit();
    const auto idx = static_cast<size_t>(channel);
    auto identity = soundKey(kit.channels[idx], kit.velocityCurve[idx]) + "|"
                    + context.processor->getChannelName(channel).toStdString();
    if (identity == soundIdentity)
        return;
    soundIdentity = std::move(identity);
    currentRow = findCurrentSoundRow();
    list->repaint();
    if (!getLocalBounds().isEmpty())
        repaintHeader();
}

} // namespace ui
