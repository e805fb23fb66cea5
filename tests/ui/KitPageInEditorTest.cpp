// The kit page inside the full edition's editor: a column's head shows its channel page
// through the editor's own actions. The Single edition's editor has no kit page.
#include "ControlFixture.h"
#include "EditorFixture.h"

#if !ZARVO_SINGLE_EDITION

namespace {

using KitPageInEditor = EditorFixture;

TEST_F(KitPageInEditor, ColumnHeadShowsItsChannelPage)
{
    auto& shown = open();
    auto& content = shown.getContent();
    shown.getActions().showPage(0);
    ASSERT_NE(content.kitPage, nullptr);
    ASSERT_TRUE(content.kitPage->isVisible());

    shown.timerCallback(); // refreshes the visible kit page

    uitest::Mouse(content.kitPage->column(2)).click({ 40.0f, 60.0f });
    EXPECT_EQ(shown.currentPage(), 3);
    EXPECT_FALSE(content.kitPage->isVisible());
    EXPECT_TRUE(content.channelPages[2]->isVisible());
}

} // namespace

#endif
