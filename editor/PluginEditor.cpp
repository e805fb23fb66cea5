/*
 * Builds the editor window, keeps it in step with the processor and the shared settings, and takes
 * it down in a fixed order. The constructor prepares the context and the actions, creates the
 * content from them, then applies the stored settings and starts the timer last. From then on each
 * tick polls the settings file and refreshes what is showing. The content keeps its design
 * coordinates and is scaled by one transform, so a resize does not lay out the pages again.
 */
#include "editor/PluginEditor.h"

#include "editor/InterfaceSettings.h"
#include "editor/PluginEditorContent.h"
#include "editor/update/UpdateCheck.h"
#include "ui/ParamControl.h"

PluginEditor::PluginEditor(PluginProcessor& p)
    : juce::AudioProcessorEditor(p), processor(p), context(p, this)
{
    if (&getLookAndFeel() != &lookAndFeel)
        setLookAndFeel(&lookAndFeel);
    context.setLastTouched(context.findParam(0, firstTouchedControl), 0, firstTouchedControl);

    // The actions and the analyser are set up before the content, which is constructed from them
    // and the context.
    fillActions();
    hitAnalyser = std::make_unique<ui::HitAnalyser>();
    context.analyser = hitAnalyser.get();
    browserActions = makeBrowserActions();
    content = std::make_unique<Content>(context, actions, browserActions);
    addAndMakeVisible(*content);
    tooltipWindow = std::make_unique<juce::TooltipWindow>(content.get(), 600);

    // The settings come after the content, because the stored preview switch is applied to its
    // browser.
    settings = std::make_unique<InterfaceSettings>(settingsFile());
    ui::theme::addListener(this);
    applyStoredTheme();
    content->browser.setPreviewOn(settings->getBool(InterfaceSettings::previewKey, true));
    content->browser.repaint();

    const int width = storedWidth();
    setResizable(true, true);
    // The heights follow from the design's ratio: 960 * 900 / 1440 = 600 at least and 2880 * 900 /
    // 1440 = 1800 at most.
    setResizeLimits(minWidth, minWidth * designHeight / designWidth, maxWidth, maxWidth * designHeight / designWidth);
    getConstrainer()->setFixedAspectRatio(static_cast<double>(designWidth) / designHeight);
    setSize(width, juce::roundToInt(width * static_cast<double>(designHeight) / designWidth));

    showPage(processor.getLastPage());
    startTimer(timerInterval);
    startUpdateCheck();
}

PluginEditor::~PluginEditor()
{
    ui::theme::removeListener(this);
    stopTimer();
    // Stays 0 unless resized() ran under a real wrapper, so an editor made without one does not
    // overwrite the shared width.
    if (rememberedWidth > 0)
        settings->write(InterfaceSettings::widthKey, rememberedWidth);
    // A drag cut short by closing the window still ends its undo step.
    if (editing)
        processor.endEdit();
    juce::PopupMenu::dismissAllActiveMenus();
    // The tooltip window is a child of the content, so it goes first.
    tooltipWindow.reset();
    content.reset();
    // The analyser's thread stops (waiting for a render in progress) before it goes.
    context.analyser = nullptr;
    hitAnalyser.reset();
    // The look is a member and is destroyed before the Component base, which must not still point
    // to it.
    setLookAndFeel(nullptr);
    updateCheck.reset(); // cancels a fetch in progress and waits for its thread
}

int PluginEditor::defaultWidth(std::optional<float> displayHeight)
{
    if (!displayHeight.has_value())
        return designWidth;
    // The full design width needs a usable height of 980: (980 - 80) * 1440 / 900 = 1440. A height
    // of 800 gives 720 * 1.6 = 1152.
    const float fitting = (*displayHeight - 80.0f) * static_cast<float>(designWidth) / static_cast<float>(designHeight);
    return static_cast<int>(std::min(static_cast<float>(designWidth), fitting));
}

juce::File PluginEditor::settingsFile() { return InterfaceSettings::defaultFile(); }

int PluginEditor::storedWidth() const
{
    std::optional<float> displayHeight;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayHeight = static_cast<float>(display->userArea.getHeight());
    const int width = settings->getInt(InterfaceSettings::widthKey, defaultWidth(displayHeight));
    // Limits both a stored width and the default: a height of 600 gives 832, which becomes 960.
    return juce::jlimit(minWidth, maxWidth, width);
}

void PluginEditor::applyStoredTheme()
{
    ui::theme::set(ui::theme::fromKey(settings->getString(InterfaceSettings::themeKey), ui::theme::current()));
}

void PluginEditor::showPage(int newPage)
{
    // The clamp comes before the page is stored, so the processor is handed a page that exists: 9
    // becomes 6.
    page = zarvo::edition::single ? 1 : juce::jlimit(0, 6, newPage);
    processor.setLastPage(page);
    content->setBrowserOpen(false);
    content->layoutPages(page);
}

bool PluginEditor::isBrowserOpen() const { return content->isBrowserOpen(); }

void PluginEditor::paint(juce::Graphics& g) { g.fillAll(ui::theme::colours()[0]); }

void PluginEditor::resized()
{
    // The width alone sets the scale, as the constrainer fixes the ratio; 1920 gives 1920 / 1440 =
    // 1.33. The first resize may come before the content exists.
    if (content != nullptr)
        content->setTransform(juce::AffineTransform::scale(static_cast<float>(getWidth()) / designWidth));
    // Only a window a host or the standalone program shows has a width worth keeping.
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Undefined)
        rememberedWidth = getWidth();
}

void PluginEditor::timerCallback()
{
    pollSettings();
    content->refresh();
    refreshControls();
    if (content->isBrowserOpen())
        content->browser.syncWithProcessor();
    processor.freeRetiredPreviews();
}

void PluginEditor::refreshControls()
{
    // By index: a refresh never adds or removes controls, but the list is not ours.
    for (size_t i = 0; i < context.controls.size(); ++i)
        if (auto* control = context.controls[i]; control->isShowing())
            control->refresh();
}

void PluginEditor::pollSettings()
{
    // 30 ticks of 33 ms check the file about once a second. Only the theme is applied again;
    // another editor's width or preview switch does not change this one.
    if (++pollTicks < ticksPerSettingsPoll)
        return;
    pollTicks = 0;
    if (settings->reloadIfChanged())
        applyStoredTheme();
}

void PluginEditor::themeChanged()
{
    // The look takes the new colours first, so that components told of the change below read the
    // new ones.
    lookAndFeel.applyTheme();
    sendLookAndFeelChange();
    repaint();
}

bool PluginEditor::isInterestedInFileDrag(const juce::StringArray&) { return false; }

void PluginEditor::filesDropped(const juce::StringArray&, int, int) {}
