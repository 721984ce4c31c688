/*
 * Finds and activates a radio program one step at a time, never blocking. Run marks the object
 * busy, stores the folder and calls Step with program 1. Step hands the program to the injected
 * ask callback. Served finishes when the program answered; otherwise it starts the program's file
 * from the folder through the start callback, or moves on to program 2 when the file is absent.
 * Finish clears the busy flag and emits Finished.
 */
#include "brevio/core/RadioProgramActivation.h"

#include "platform/LocalLink.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <utility>

CRadioProgramActivation::CRadioProgramActivation(Ask ask, Start start, QObject* parent)
    : QObject(parent), m_ask(std::move(ask)), m_start(std::move(start))
{
}

QString CRadioProgramActivation::FileName(int nProgram)
{
    // Any number other than 1 maps to Ravelin; Step passes only 1 and 2 here.
    return nProgram == 1 ? QStringLiteral("FT-817 Corvane") : QStringLiteral("Ravelin");
}

bool CRadioProgramActivation::Run(const QString& strFolder)
{
    if (m_bRunning)
        return false;
    // Only Finish clears this, so every later Run is refused until Finished has been emitted.
    m_bRunning = true;
    m_strFolder = strFolder;
    Step(1);
    return true;
}

void CRadioProgramActivation::Step(int nProgram)
{
    if (nProgram > 2) {
        Finish(Outcome::NotFound);
        return;
    }
    // The QPointer drops a late answer when this object is already gone; in that case Finished is
    // never emitted.
    m_ask(nProgram, [self = QPointer<CRadioProgramActivation>(this), nProgram](bool bServed) {
        if (self)
            self->Served(nProgram, bServed);
    });
}

void CRadioProgramActivation::Served(int nProgram, bool bServed)
{
    if (bServed) {
        Finish(Outcome::BroughtForward);
        return;
    }
    // A program found next to this one is started as a program (handed to
    // the desktop it was opened as a document, which nothing could show).
    const QString path = m_strFolder + QLatin1Char('/') + FileName(nProgram);
    // A missing file moves to the next program: no file for program 1 asks program 2, and no file
    // for program 2 reaches Step(3), which ends as NotFound.
    if (!QFileInfo::exists(path)) {
        Step(nProgram + 1);
        return;
    }
    QString reason;
    if (m_start(path, &reason))
        Finish(Outcome::Started);
    else
        Finish(Outcome::StartFailed, path, reason);
}

void CRadioProgramActivation::Finish(Outcome eOutcome, const QString& strPath, const QString& strReason)
{
    m_bRunning = false;
    emit Finished(eOutcome, strPath, strReason);
}

void CRadioProgramActivation::AskOnOwnConnection(const QString& strClass, int nTimeoutMs, QObject* pOwner,
                                                 std::function<void(bool bServed)> served)
{
    auto* link = new platform::LocalLink(pOwner);
    if (!link->open(strClass)) {
        delete link;
        // Told later, as an answer would be.
        QTimer::singleShot(0, pOwner, [served = std::move(served)] {
            if (served)
                served(false);
        });
        return;
    }
    link->setAnswerTimeout(nTimeoutMs);
    // Any answer value counts as served; an empty optional counts as not answered.
    link->request(kActivateMessage, 1, 0, [link, served = std::move(served)](std::optional<uint32_t> answer) {
        // Not from within its own reply.
        link->deleteLater();
        if (served)
            served(answer.has_value());
    });
}
