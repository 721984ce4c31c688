#pragma once
// What the tests of FT-817 Corvane's windows ask its probe: any question,
// the title of the active window, and a wait until a window is active.
// Mixed into the base of the tests that drive the running program
// (tests/gui/GuiTest.h):
//
//   class Notices : public testsupport::CorvaneWindows<GuiTest> {};
#include "support/ProbeClient.h"

#include <QLatin1Char>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

template <class Base>
class CorvaneWindows : public Base {
protected:
    QString Ask(const QString& question) { return this->CorvaneProbe().Ask(question); }
    QString ActiveTitle() { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2); }
    bool WaitForActive(const QString& title)
    {
        if (Base::WaitFor([&] { return ActiveTitle() == title; }))
            return true;
        ADD_FAILURE() << title.toStdString() << " is not active: " << Ask(QStringLiteral("focus")).toStdString();
        return false;
    }
};

} // namespace testsupport
