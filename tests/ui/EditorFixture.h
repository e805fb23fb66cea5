#pragma once

#include "content/UserBank.h"
#include "editor/InterfaceSettings.h"
#include "editor/PluginEditor.h"
#include "editor/PluginEditorContent.h"
#include "ui/Theme.h"
#include "UndoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// A processor as a host would make it (so the editor keeps its window width), a clean
// settings file and USER bank, and the red theme again afterwards.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InterfaceSettings::defaultFile().deleteFile();
        UserBank::getFile().deleteFile();
        processor = makeProcessor(juce::AudioProcessor::wrapperType_VST3);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        ui::theme::set(ui::theme::red);
        InterfaceSettings::defaultFile().deleteFile();
        UserBank::getFile().deleteFile();
    }

    static std::unique_ptr<PluginProcessor> makeProcessor(juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(type);
        auto made = std::make_unique<PluginProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        return made;
    }

    PluginEditor& open()
    {
        editor = std::make_unique<PluginEditor>(*processor);
        return *editor;
    }

    void close() { editor.reset(); }

    // Another editor's (or process's) write, stamped clearly apart from the last one.
    static void writeFromOutside(const char* key, const juce::var& value)
    {
        const auto file = InterfaceSettings::defaultFile();
        const auto before = file.getLastModificationTime();
        {
            InterfaceSettings other(file);
            other.write(key, value);
        }
        file.setLastModificationTime(before + juce::RelativeTime::seconds(5));
    }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
};
