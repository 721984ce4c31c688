// The interactive message box, amended while it is up: what the operator
// reads from then on, text, icon and caption; and one shown without
// waiting for its answer.
#include "platform/Prompter.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

QMessageBox* OpenBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// The box shows that button.
bool Offers(QMessageBox& box, QMessageBox::StandardButton which)
{
    const QAbstractButton* button = box.button(which);
    return button && button->isVisible();
}

} // namespace

TEST(Prompter, AnOpenBoxSaysWhatItIsAmendedTo)
{
    const QString told = QStringLiteral("The radio may still be transmitting.\nSwitch it to receive at the radio.");
    const QString back = QStringLiteral("The radio is back in receive.");
    for (const bool parented : {true, false}) {
        SCOPED_TRACE(parented ? "over a window" : "a window of its own");
        std::unique_ptr<QWidget> window = parented ? std::make_unique<QWidget>() : nullptr;
        platform::Prompter::setInstance(nullptr);
        QString before, after, otherText, captionKept, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox* box = OpenBox();
            if (!box)
                return;
            poll.stop();
            before = box->text();
            // Another text, or another window's box: left as it is.
            platform::amendMessageBox(window.get(), QStringLiteral("Something else."), back,
                                      platform::MB_ICONINFORMATION);
            QWidget stranger;
            if (parented)
                platform::amendMessageBox(&stranger, told, back, platform::MB_ICONINFORMATION);
            otherText = box->text();
            // Without a caption it keeps its own.
            platform::amendMessageBox(window.get(), told, told, platform::MB_OK | platform::MB_ICONWARNING);
            captionKept = box->windowTitle();
            platform::amendMessageBox(window.get(), told, back, platform::MB_OK | platform::MB_ICONINFORMATION,
                                      QStringLiteral("Program"));
            after = box->text();
            icon = box->icon();
            caption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        // Not left up should the box not be found.
        QTimer::singleShot(10000, [] {
            if (QMessageBox* box = OpenBox())
                box->reject();
        });
        const int answer =
            platform::messageBox(window.get(), told, QStringLiteral("Error"), platform::MB_OK | platform::MB_ICONWARNING);
        platform::Prompter::setInstance(&testsupport::prompter());
        EXPECT_EQ(answer, platform::IDOK);
        EXPECT_EQ(before, told);
        EXPECT_EQ(otherText, told);
        EXPECT_EQ(after, back);
        EXPECT_EQ(icon, QMessageBox::Information);
        EXPECT_EQ(captionKept, QStringLiteral("Error"));
        EXPECT_EQ(caption, QStringLiteral("Program")) << "good news under the caption of the fault";
    }
}

// A box shown without waiting: the call returns with the box up, the
// program runs on, and the answer comes once the operator gives it, once.
TEST(Prompter, ABoxShownWithoutWaitingIsAnsweredLater)
{
    const QString asked = QStringLiteral("Return the radio to receive?");
    QWidget window;
    platform::Prompter::setInstance(nullptr);
    const auto scripted = qScopeGuard([] { platform::Prompter::setInstance(&testsupport::prompter()); });
    QList<int> answers;
    // Not left waiting should the call wait for the answer after all.
    QTimer::singleShot(5000, [] {
        if (QMessageBox* box = OpenBox())
            box->reject();
    });
    platform::showMessageBox(&window, asked, QStringLiteral("Question"),
                             platform::MB_YESNO | platform::MB_ICONQUESTION,
                             [&](int answer) { answers << answer; });
    const QPointer<QMessageBox> box = OpenBox();
    ASSERT_TRUE(box) << "the call returned with no box up";
    EXPECT_TRUE(answers.isEmpty()) << "answered before the operator did";
    EXPECT_EQ(box->text(), asked);
    EXPECT_TRUE(box->isModal());
    // Up, it is amended as any box is.
    platform::amendMessageBox(&window, asked, QStringLiteral("Return it now?"), platform::MB_ICONQUESTION);
    EXPECT_EQ(box->text(), QStringLiteral("Return it now?"));
    box->button(QMessageBox::No)->click();
    EXPECT_EQ(answers, QList<int>{platform::IDNO});
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000)) << "the answered box stays";
    EXPECT_EQ(answers.size(), 1);
}

// A question that no longer stands, amended with its buttons: the box offers
// OK alone, and the OK button, Return, Escape and the window's own close
// button each answer OK.
TEST(Prompter, AQuestionAmendedWithItsButtonsIsAnsweredByTheNewOnes)
{
    const QString asked = QStringLiteral("The radio is transmitting.\n\nReturn it to receive?");
    const QString told = QStringLiteral("The radio went back to receive. Nothing was sent to it.");
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
    } ways[] = {
        {"the OK button", [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }},
        {"Return", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"the window's close button", [](QMessageBox& box) { box.close(); }},
    };
    platform::Prompter::setInstance(nullptr);
    const auto scripted = qScopeGuard([] { platform::Prompter::setInstance(&testsupport::prompter()); });
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget window;
        QList<int> answers;
        // Not left waiting should a way not answer it.
        QTimer::singleShot(5000, [] {
            if (QMessageBox* box = OpenBox())
                box->reject();
        });
        platform::showMessageBox(&window, asked, QStringLiteral("Question"),
                                 platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON1,
                                 [&](int answer) { answers << answer; });
        const QPointer<QMessageBox> box = OpenBox();
        ASSERT_TRUE(box);
        ASSERT_TRUE(Offers(*box, QMessageBox::Yes));
        platform::amendMessageBoxButtons(&window, asked, told, platform::MB_OK | platform::MB_ICONINFORMATION);
        EXPECT_EQ(box->text(), told);
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Question"));
        EXPECT_FALSE(Offers(*box, QMessageBox::Yes));
        EXPECT_FALSE(Offers(*box, QMessageBox::No));
        ASSERT_TRUE(Offers(*box, QMessageBox::Ok));
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Ok));
        // Events the amendment left behind come first.
        QCoreApplication::processEvents();
        ASSERT_TRUE(box);
        way.answer(*box);
        EXPECT_EQ(answers, QList<int>{platform::IDOK});
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000)) << "the answered box stays";
    }
}
