/*
 * Writes kit banks, presets and the sound library as JSON by joining strings, without a JSON
 * library, so that layout and member order are fixed by this code. Small helpers quote text, form
 * members and lay out lists; the three public functions put a shared header before their own
 * members. The helpers return finished JSON text, which callers nest without quoting it again.
 */
#include "DocumentText.h"

namespace zarvo::factory {

namespace {

// The line end is spelled out in full, so the text should be written to disk in binary mode: a
// Windows text stream would expand the line feed a second time.
constexpr const char* eol = "\r\n";

// Escapes just the quote and the backslash. Other bytes pass through, which keeps UTF-8 intact but
// means the text must hold no control characters.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The value must already be JSON text: strings go through quoted() first, numbers through
// std::to_string.
std::string member(const std::string& key, const std::string& value) { return quoted(key) + ": " + value; }

std::string channelText(const Voice& voice)
{
    std::string text = "{" + member("name", quoted(voice.name));
    // Members follow the order of paramInfos. The echo tempo is left out of the channel because
    // kitText writes it once for the whole kit.
    for (const auto& row : paramInfos)
        if (row.id != param::echo_bpm)
            text += ", " + member(std::string(row.key), std::to_string(voice.params[row.id]));
    return text + ", " + member("velocity_curve", "0") + "}";
}

std::string header(const char* format)
{
    return std::string("{") + eol + "  " + member("format", quoted(format)) + "," + eol + "  " + member("version", "1") + "," + eol;
}

// Joins items, one per line at the given indent, with commas between them.
std::string lines(const std::vector<std::string>& items, const std::string& indent)
{
    std::string text;
    // The last item gets no comma, as JSON allows none before a closing bracket; an empty list
    // gives empty text.
    for (size_t i = 0; i < items.size(); ++i)
        text += indent + items[i] + (i + 1 < items.size() ? "," : "") + eol;
    return text;
}

std::string kitText(const FactoryKit& kit)
{
    std::vector<std::string> channels;
    for (const auto& channel : kit.channels)
        channels.push_back(channelText(channel.voice));
    return std::string("{") + eol
           + "      " + member("name", quoted(kit.name)) + "," + eol
           + "      " + member("category", quoted(kit.category)) + "," + eol
           + "      " + member("echo_tempo", std::to_string(kit.echoTempo)) + "," + eol
           + "      " + quoted("channels") + ": [" + eol
           + lines(channels, "        ")
           + "      ]" + eol + "    }";
}

std::string sourceText(const FactoryContent& content, const SoundSource& source)
{
    if (source.presetIndex >= 0)
        return "{" + member("preset", quoted(content.presets[static_cast<size_t>(source.presetIndex)].voice.name)) + "}";
    const KitBank& bank = content.banks[static_cast<size_t>(source.channel.bank)];
    // Sources are written by name, so a kit name must be unique within its bank to be found again.
    // Channels count from 0 in memory and from 1 in the document: channel 0 is written as 1.
    return "{" + member("bank", quoted(bank.name)) + ", "
           + member("kit", quoted(bank.kits[static_cast<size_t>(source.channel.kit)].name)) + ", "
           + member("channel", std::to_string(source.channel.channel + 1)) + "}";
}

} // namespace

std::string kitBankText(const KitBank& bank)
{
    std::vector<std::string> kits;
    for (const auto& kit : bank.kits)
        kits.push_back(kitText(kit));
    return header("Zarvo Drums kit bank")
           + "  " + member("bank", quoted(bank.name)) + "," + eol
           + "  " + member("order", std::to_string(bank.order)) + "," + eol
           + "  " + quoted("kits") + ": [" + eol + lines(kits, "    ") + "  ]" + eol + "}" + eol;
}

std::string presetsText(const std::vector<Preset>& presets)
{
    std::vector<std::string> items;
    for (const auto& preset : presets)
        items.push_back("{" + member("name", quoted(preset.voice.name)) + ", " + member("category", quoted(preset.category))
                        + ", " + member("channel", channelText(preset.voice)) + "}");
    return header("Zarvo Drums channel presets") + "  " + quoted("presets") + ": [" + eol + lines(items, "    ") + "  ]"
           + eol + "}" + eol;
}

std::string soundLibraryText(const FactoryContent& content, const std::vector<SoundEntry>& entries)
{
    std::vector<std::string> roles;
    for (const auto name : roleNames)
        roles.push_back(quoted(std::string(name)));
    std::vector<std::string> items;
    for (const auto& entry : entries) {
        std::string from;
        for (const auto& source : entry.from)
            from += (from.empty() ? "" : ", ") + sourceText(content, source);
        items.push_back("{" + member("role", quoted(std::string(roleName(entry.role)))) + ", " + member("from", "[" + from + "]") + "}");
    }
    return header("Zarvo Drums sound library") + "  " + quoted("roles") + ": [" + eol + lines(roles, "    ") + "  ],"
           + eol + "  " + quoted("sounds") + ": [" + eol + lines(items, "    ") + "  ]" + eol + "}" + eol;
}

} // namespace zarvo::factory
