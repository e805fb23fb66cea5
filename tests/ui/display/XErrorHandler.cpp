// The display tests show real windows on Xvfb, which has no window manager: X errors are
// tolerated as a host tolerates them.
#include "tools/screens/XErrors.h"

#include <gtest/gtest.h>

namespace {

class XErrorsAsAHostHandlesThem : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(screens::tolerateXErrors()) << "libX11 is needed for the display tests"; }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new XErrorsAsAHostHandlesThem);

} // namespace
