#pragma once

#include "FactoryContent.h"
#include "SoundLibrary.h"

#include <string>
#include <vector>

namespace zarvo::factory {

// The four factory documents as UTF-8 JSON text with CR LF line ends and one stable layout:
// one channel object per line, everything else one member per line.
std::string kitBankText(const KitBank& bank);
std::string presetsText(const std::vector<Preset>& presets);
std::string soundLibraryText(const FactoryContent& content, const std::vector<SoundEntry>& entries);

} // namespace zarvo::factory
