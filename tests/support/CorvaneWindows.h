#pragma once
// What the tests of FT-817 Corvane's windows ask its probe: any question,
// the title of the active window, and a wait until a window is active.
// Mixed into the base of the tests that drive the running program
// (tests/gui/GuiTest.h):
//
//   class Notices : public testsupport::CorvaneWindows<GuiTest> {};
#include "support/ProbeClient.h"

#include <QString>

namespace testsupport {

template <class Base>
class CorvaneWindows : public Base {
protected:
    QString Ask(const QString& question) { return this->CorvaneProbe().Ask(question); }
    QString ActiveTitle() { return Base::ActiveTitle(this->CorvaneProbe()); }
    bool WaitForActive(const QString& title) { return Base::WaitForActive(this->CorvaneProbe(), title); }
};

} // namespace testsupport
