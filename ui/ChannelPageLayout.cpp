// Where the channel page places its children: fixed rectangles of the design, with the
// widths of texts, toggles and segment rows taken from what they draw.
#include "ui/ChannelPage.h"

#include "processor/Edition.h"

namespace ui {
namespace {

namespace param = zarvo::param;

constexpr bool single = zarvo::edition::single;

constexpr int columnX = 28;
constexpr int rowWidth = 204;
constexpr int rowHeight = 18;
constexpr int rowPitch = 23;
// Without the Single edition's constant set, the rows start at 212, below the mute and solo
// toggles, which take up 172 to 192. Single has no toggles there and starts at 176.
constexpr int firstRowY = single ? 176 : 212;
constexpr int toggleY = single ? 22 : 172;
constexpr int actionPitch = 25;
constexpr int actionGap = 16;

constexpr int toneX = 278;
constexpr int toneRowY[2] { 99, 196 };
constexpr juce::Point<int> knobSize { 90, 93 };

// The lower sections' knobs are larger, with larger texts.
constexpr std::array<int, 9> lowerKnobs { param::click_level, param::click_type, param::dist_amount,
                                          param::eq_freq,     param::eq_gain,    param::echo_feedback,
                                          param::echo_amount, param::level,      param::pan };

int toneColumnX(int column)
{
    // Rounds the finished product instead of adding up rounded steps, so errors do not accumulate:
    // column 1 is 278 + 95 = 373 and column 4 is 278 + 379 = 657.
    return toneX + juce::roundToInt(94.8 * column);
}

// Takes top and height from the left neighbour, so that one must have its bounds already: mute
// before solo, copy before paste, undo before redo.
void placeRightOf(juce::Component& c, const juce::Component& left, int gap, int width)
{
    c.setBounds(left.getRight() + gap, left.getY(), width, left.getHeight());
}

} // namespace

void ChannelPage::resized()
{
    layoutLeftColumn();
    layoutTone();
    layoutNoise();
    layoutLowerSections();
}

void ChannelPage::layoutLeftColumn()
{
    if (mute != nullptr && solo != nullptr) {
        mute->setBounds(columnX, toggleY, mute->preferredWidth() + 2, 20);
        placeRightOf(*solo, *mute, 6, solo->preferredWidth() + 2);
    }

    // y runs down the setup rows and then anchors the action texts, so these move up or down with
    // the number of rows. With two rows from 176 it ends at 222.
    int y = firstRowY;
    for (auto& setupRow : setupRows) {
        setupRow->setBounds(columnX, y, rowWidth, rowHeight);
        y += rowPitch;
    }
    // Learn shares the line of the first setup row, to the right of that row's start.
    if (learn != nullptr && !setupRows.empty())
        learn->setBounds(108, setupRows.front()->getY(), learn->preferredWidth() + 2, rowHeight);

    ActionText* column[] { &browse, &random, &copy };
    for (int i = 0; i < 3; ++i)
        column[i]->setBounds(columnX, y + 14 + actionPitch * i, column[i]->preferredWidth(), rowHeight);
    placeRightOf(paste, copy, actionGap, paste.preferredWidth());
    // 89 is 14 + 3 * 25, which makes undo and redo the fourth line of the action list. With y at
    // 222 the lines lie at 236, 261, 286 and 311.
    undo.setBounds(columnX, y + 89, undo.preferredWidth(), rowHeight);
    placeRightOf(redo, undo, actionGap, redo.preferredWidth());

    readout.setBounds(columnX, 633, rowWidth, 115);
}

void ChannelPage::layoutTone()
{
    wave.setBounds(toneX, 43, 563, 42);
    // -1 marks a free cell. It has to be skipped, because knob would answer an unknown id with the
    // first knob and move that one. The decay type selector takes the free cell in column 4.
    const int rows[2][6] { { param::tone_pitch, param::tone_bend, param::tone_bend_time, param::tone_spectra,
                             param::tone_timbre, param::tone_timb_env },
                           { param::tone_timb_dec, param::tone_decay, param::tone_dec_lo, param::tone_punch, -1, -1 } };
    for (int r = 0; r < 2; ++r)
        for (int column = 0; column < 6; ++column)
            if (rows[r][column] >= 0)
                knob(rows[r][column]).setBounds(toneColumnX(column), toneRowY[r], knobSize.x, knobSize.y);
    labelled(param::tone_decay_type).setBounds(toneColumnX(4), toneRowY[1], knobSize.x, knobSize.y);
    toneView.setBounds(toneX, 304, 563, 124);

    knob(param::mix).setBounds(865, 156, 120, 124);
}

void ChannelPage::layoutNoise()
{
    filterType->setBounds(1008, 43, filterType->preferredWidth(), 24);
    // Each entry is a control id with its x and y. Knobs stand 96 px apart, and the rows are 97 px
    // apart like those of the tone section.
    const std::array<std::array<int, 3>, 6> places { { { param::noise_filter_freq, 1008, 80 },
                                                       { param::noise_filter_res, 1104, 80 },
                                                       { param::noise_filter_env, 1200, 80 },
                                                       { param::noise_attack, 1296, 80 },
                                                       { param::noise_decay, 1008, 177 },
                                                       { param::noise_dec_lo, 1104, 177 } } };
    for (const auto& [id, x, y] : places)
        knob(id).setBounds(x, y, knobSize.x, knobSize.y);
    // The selectors end at 1206 + 216 = 1422, as does the filter view at 1244 + 178, which leaves
    // 18 px to the page's right edge.
    labelled(param::noise_atk_mode).setBounds(1206, 177, 216, 44);
    labelled(param::noise_decay_type).setBounds(1206, 227, 216, 44);
    noiseView.setBounds(1008, 304, 222, 124);
    filterView.setBounds(1244, 304, 178, 124);
}

void ChannelPage::layoutLowerSections()
{
    // Overrides the size of 54 the knobs were built with. This list and the places below name the
    // same nine ids; a knob missing here would be placed but keep its smaller size and texts.
    for (const int id : lowerKnobs) {
        auto& k = knob(id);
        k.size = 58.0f;
        k.labelFontHeight = 14.0f;
        k.valueFontHeight = 16.0f;
    }
    // Control id, x, y and width; the height is 101 for all. The x values follow the section
    // borders that paintSections computes, plus about 18 px: DIST begins at 474.5 and its knob at
    // 493. A change to the section ratios means new numbers here.
    const std::array<std::array<int, 4>, 9> places { { { param::click_level, 278, 480, 100 },
                                                       { param::click_type, 278, 608, 100 },
                                                       { param::dist_amount, 493, 530, 100 },
                                                       { param::eq_freq, 761, 480, 100 },
                                                       { param::eq_gain, 761, 608, 100 },
                                                       { param::echo_feedback, 975, 480, 86 },
                                                       { param::echo_amount, 1067, 480, 86 },
                                                       { param::level, 1190, 480, 110 },
                                                       { param::pan, 1310, 480, 100 } } };
    for (const auto& [id, x, y, w] : places)
        knob(id).setBounds(x, y, w, 101);

    // Font height and segment layout are set before preferredWidth is read, so that the width
    // belongs to the larger text.
    distType->fontHeight = 14.0f;
    distType->layoutSegments(20.0f);
    distType->setBounds(493, 484, distType->preferredWidth(), 26);

    echoSync.setBounds(975, 634, echoSync.preferredWidth(), 24);
    // Division and tempo are chained to the right edge of the item before them, so this order
    // matters, and a wider SYNC toggle pushes both to the right.
    echoDivision.setBounds(echoSync.getRight() + 8, 637, 48, 20);
    echoTempo.setBounds(echoDivision.getRight() + 6, 637, 70, 20);

    auto& group = labelled(param::mute_group);
    group.captionFontHeight = 14.0f;
    group.segments.fontHeight = 14.0f;
    group.segments.layoutSegments(22.0f);
    group.setBounds(1190, 616, 140, 48);
}

} // namespace ui
