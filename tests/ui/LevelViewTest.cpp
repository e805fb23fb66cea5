/*
 * Checks the level and filter plots of a channel page, first the geometry and then the live views.
 * The geometry tests feed made-up curves of 400 bins to static and free functions and compare the
 * resulting coordinates. The view tests change parameters on a real processor and watch whether
 * refresh() reports that a repaint is needed. Level views get their curves from an analyser
 * reached through the shared Context, and the result arrives some time after it is asked for, so
 * the test has to poll. The filter view is tested without an analyser.
 */
#include "ui/Context.h"
#include "ui/FilterCurveView.h"
#include "ui/LevelView.h"
#include "ui/PlotDrawing.h"

#include "engine/ParamInfo.h"
#include "processor/ParamAccess.h"
#include "processor/PluginProcessor.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using ui::LevelView;
namespace param = zarvo::param;

// NaN marks a bin without a value, which the curves bridge. Minus infinity is a real value,
// silence, and is drawn at the bottom of the plot.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float minusInf = -std::numeric_limits<float>::infinity();
// The size makes the sums easy: 400 pixels for 400 bins is one pixel a bin, and 60 pixels for 0 to
// -60 dB is one pixel a dB. Bin b has its centre at x = 10 + b + 0.5.
const juce::Rectangle<float> plot(10.0f, 20.0f, 400.0f, 60.0f);

// Bins that are not listed stay NaN. A bin number must lie in 0..399, as it is used as an index
// unchecked.
std::vector<float> curveOf(std::initializer_list<std::pair<int, float>> points)
{
    std::vector<float> curve(400, nan);
    for (const auto& [bin, db] : points)
        curve[static_cast<size_t>(bin)] = db;
    return curve;
}

void setParam(PluginProcessor& p, int channel, int id, int value)
{
    zarvo::host::setIntValue(p.channelParam(channel, id), value);
}

TEST(LevelViewCurves, PathRunsToTheFirstBinAfterTheLastAudibleOne)
{
    // Bins 0..9 fall from 0 to -54 dB, 10 is -66, then minus infinity.
    std::vector<float> curve(400, minusInf);
    for (int b = 0; b < 10; ++b)
        curve[static_cast<size_t>(b)] = -6.0f * static_cast<float>(b);
    curve[10] = -66.0f;
    // A gap in the middle must not end the path; it still has to reach bin 10.
    curve[5] = nan;
    const auto noise = LevelView::curvePath(plot, curve, false);
    const auto bounds = noise.getBounds();
    EXPECT_FLOAT_EQ(bounds.getX(), plot.getX() + 0.5f) << "starts at bin 0's centre";
    EXPECT_FLOAT_EQ(bounds.getRight(), plot.getX() + 10.5f) << "ends at bin 10, the first below -60 dB";
    EXPECT_FLOAT_EQ(bounds.getBottom(), plot.getBottom());
    const auto tone = LevelView::curvePath(plot, curve, true);
    EXPECT_FLOAT_EQ(tone.getBounds().getX(), plot.getX()) << "the tone curve starts at the left edge";
}

TEST(LevelViewCurves, NothingAudibleDrawsNothingOrABaseLine)
{
    // No value reaches -60 dB, so there is no audible part to trace. The tone path still runs
    // along the bottom from the left edge to bin 3, at x = 10 + 3.5 = 13.5, while the noise path
    // has no length.
    const auto curve = curveOf({{3, -70.0f}, {4, minusInf}, {9, -80.0f}});
    const auto noise = LevelView::curvePath(plot, curve, false);
    EXPECT_EQ(noise.getBounds().getWidth(), 0.0f) << "a start point, no segment";
    const auto tone = LevelView::curvePath(plot, curve, true);
    EXPECT_FLOAT_EQ(tone.getBounds().getX(), plot.getX());
    EXPECT_FLOAT_EQ(tone.getBounds().getRight(), plot.getX() + 3.5f) << "to the first drawn bin";
    EXPECT_EQ(tone.getBounds().getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(tone.getBounds().getY(), plot.getBottom());
}

TEST(LevelViewCurves, CurveYInterpolatesAcrossMissingBins)
{
    const auto curve = curveOf({{100, 0.0f}, {110, -30.0f}, {120, minusInf}});
    // Gives the x to pass to curveY: the centre of bin 100 is 10 + 100.5 * 400 / 400 = 110.5.
    const auto yAtBin = [](float bin) { return plot.getX() + (bin + 0.5f) * plot.getWidth() / 400.0f; };
    EXPECT_FLOAT_EQ(LevelView::curveY(plot, curve, yAtBin(100)), plot.getY());
    // Bin 105 lies halfway between 0 dB and -30 dB, so its level is -15 dB. That is a quarter of
    // the 60 dB range, or y = 35.
    EXPECT_NEAR(LevelView::curveY(plot, curve, yAtBin(105)), plot.getY() + plot.getHeight() / 4.0f, 1e-3);
    EXPECT_FLOAT_EQ(LevelView::curveY(plot, curve, yAtBin(50)), plot.getY()) << "before the first: its level";
    EXPECT_FLOAT_EQ(LevelView::curveY(plot, curve, yAtBin(300)), plot.getBottom()) << "after the last: its level";
    // With no values at all there is no level to extend, and the curve counts as lying at the
    // bottom.
    EXPECT_FLOAT_EQ(LevelView::curveY(plot, std::vector<float>(400, nan), 200.0f), plot.getBottom());
}

TEST(LevelViewMarker, LabelTakesTheFirstPlaceClearOfTheCurve)
{
    const juce::Point<float> point(200.0f, 50.0f);
    const float width = 40.0f;
    struct Case {
        const char* what;
        ui::CurveYFunction curve;
        juce::Point<float> expected; // box corner
    };
    // Places are tried in the order above right, above left, below right. The box stands 6 pixels
    // to the side of the point: 200 + 6 = 206 on the right, 200 - 6 - 40 = 154 on the left. A
    // curve at 35 on the right half runs through the first box, which starts at y 31, so the label
    // moves left. At 36 everywhere it blocks both upper boxes, and the one starting at 55 is
    // clear.
    const Case cases[] = {
        {"flat at the bottom: above right", [&](float) { return plot.getBottom(); }, {206.0f, 31.0f}},
        {"high on the right: above left",
         [&](float x) { return x > 200.0f ? 35.0f : plot.getBottom(); },
         {154.0f, 31.0f}},
        {"high everywhere: below right", [&](float) { return 36.0f; }, {206.0f, 55.0f}},
    };
    for (const Case& c : cases) {
        const auto box = ui::markerLabelBox(plot, point, width, c.curve);
        EXPECT_EQ(box.getPosition(), c.expected) << c.what;
        EXPECT_EQ(box.getWidth(), width);
    }
    // A curve crossing all four places: the first.
    const auto zigzag = [](float x) { return std::fmod(x, 4.0f) < 2.0f ? 38.0f : 62.0f; };
    EXPECT_EQ(ui::markerLabelBox(plot, point, width, zigzag).getPosition(), juce::Point<float>(206.0f, 31.0f));
    // Kept inside the plot, the left and top limits winning.
    const auto corner = ui::markerLabelBox(plot, {plot.getX(), plot.getY()}, width, [](float) { return 0.0f; });
    EXPECT_EQ(corner.getPosition(), juce::Point<float>(plot.getX() + 6.0f, plot.getY()));
}

class LevelViewPage : public ::testing::Test {
protected:
    PluginProcessor processor;
    // The context refers to the processor, so it has to be declared after it: members are built in
    // this order and destroyed in reverse.
    ui::Context context{processor, nullptr};
};

TEST_F(LevelViewPage, TitleDimmingAndRepaintFollowTheChannel)
{
    // The analyser is declared before the views, so it is destroyed after them.
    ui::HitAnalyser analyser;
    context.analyser = &analyser;
    ui::ToneEnvelopeView tone(context, 0);
    ui::NoiseEnvelopeView noise(context, 0);
    EXPECT_EQ(tone.title(), "TONE LEVEL");
    EXPECT_EQ(noise.title(), "NOISE LEVEL");
    EXPECT_FALSE(tone.isDimmed());

    setParam(processor, 0, param::tone_dec_lo, 4);
    // The result is not there at once, so refresh() is called until it shows up. The deadline
    // turns a missing result into a failed assertion instead of an endless loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (tone.shownResult() == nullptr && std::chrono::steady_clock::now() < until) {
        tone.refresh();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(tone.shownResult(), nullptr);
    EXPECT_EQ(tone.title(), "TONE LEVEL   THIN LINE: SOFT HIT");
    EXPECT_FALSE(tone.refresh()) << "nothing changed";

    setParam(processor, 0, param::level, 10);
    setParam(processor, 0, param::noise_filter_freq, 3);
    EXPECT_FALSE(tone.refresh()) << "level and filter do not shape the tone level";

    // Mix runs from 0, noise alone, to 40, tone alone. The change of dimming is itself a reason to
    // repaint, so refresh() must return true here.
    setParam(processor, 0, param::mix, 0);
    EXPECT_TRUE(tone.refresh());
    EXPECT_TRUE(tone.isDimmed()) << "mix 0 silences the tone";
    noise.refresh();
    EXPECT_FALSE(noise.isDimmed());
    setParam(processor, 0, param::mix, 40);
    tone.refresh();
    noise.refresh();
    EXPECT_FALSE(tone.isDimmed());
    EXPECT_TRUE(noise.isDimmed()) << "mix 40 silences the noise";
}

TEST_F(LevelViewPage, WithoutAnalyserNothingIsAsked)
{
    // No analyser is set on the context here. refresh() must cope with that, report no change and
    // leave the result null.
    ui::ToneEnvelopeView tone(context, 0);
    EXPECT_FALSE(tone.refresh());
    EXPECT_EQ(tone.shownResult(), nullptr);
}

TEST_F(LevelViewPage, FilterViewRepaintsOnlyWhenItsFilterChanges)
{
    ui::FilterCurveView view(context, 0);
    EXPECT_TRUE(view.refresh()) << "the first refresh paints";
    EXPECT_FALSE(view.refresh());
    // None of these may cause a repaint, not even the filter envelope amount: the view draws the
    // filter from its type, frequency and resonance.
    for (const int id : {param::level, param::tone_decay, param::noise_decay, param::noise_filter_env}) {
        setParam(processor, 0, id, 3);
        EXPECT_FALSE(view.refresh()) << "id " << id;
    }
    // A change has to be reported once and then be settled, hence the true followed by false. The
    // values accumulate: type 3 is still set after the loop and gives the BP12 title. The first
    // entry spells out std::pair so that the list's type can be deduced from it.
    for (const auto& [id, value] : {std::pair{param::noise_filter_type, 3}, {param::noise_filter_freq, 40},
                                   {param::noise_filter_res, 7}}) {
        setParam(processor, 0, id, value);
        EXPECT_TRUE(view.refresh()) << "id " << id;
        EXPECT_FALSE(view.refresh());
    }
    EXPECT_EQ(view.title(), juce::String::fromUTF8("FILTER \xc2\xb7 BP12"));
}

} // namespace
