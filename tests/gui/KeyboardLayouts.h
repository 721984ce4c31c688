#pragma once
// Gui tests run once per keyboard layout: the US one and the French one,
// whose letters and digit row sit elsewhere. The layout is set before the
// test's own set-up starts a program.
//
//   class MyKeys : public KeyboardLayoutTest {
//   protected:
//       void SetUp() override
//       {
//           KeyboardLayoutTest::SetUp();
//           if (HasFatalFailure())
//               return;
//           ASSERT_TRUE(StartBrevio());
//       }
//   };
//   TEST_P(MyKeys, ...) { ... French() ... }
//   INSTANTIATE_ON_KEYBOARD_LAYOUTS(MyKeys);
#include "GuiTest.h"

#include <QLatin1String>
#include <QString>
#include <gtest/gtest.h>

#include <string>

class KeyboardLayoutTest : public GuiTest, public ::testing::WithParamInterface<const char*> {
public:
    // The test's name after its layout ("us", "fr").
    static std::string LayoutName(const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); }

protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(X().SetLayout(QString::fromLatin1(GetParam()))) << X().ErrorText().toStdString();
    }

    bool French() const { return QLatin1String(GetParam()) == QLatin1String("fr"); }
};

#define INSTANTIATE_ON_KEYBOARD_LAYOUTS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Layout, Suite, ::testing::Values("us", "fr"), KeyboardLayoutTest::LayoutName)
