#pragma once
// PSK31 Brevio with its probe (tests/e2e/probe) as a process of its own,
// keying the radio through FT-817 Corvane: no transmit delay, channel 1's
// transmit pane shown, a silent recording in place of a sound card.
//
//   BrevioProcess brevio(QString::fromUtf8(BREVIO_PROBED_PROGRAM), QStringLiteral("my-probe"));
//   ASSERT_TRUE(brevio.WaitUntilUp()) << brevio.Diagnostics();
//   ASSERT_TRUE(brevio.Transmit(QStringLiteral("cq cq")));
#include "support/ProbeClient.h"
#include "support/ProgramProcess.h"

#include <QMap>
#include <QString>
#include <QVariant>

class BrevioProcess : public ProgramProcess {
public:
    // settings: stored values of its own besides those above.
    BrevioProcess(const QString& program, const QString& probeName, const QMap<QString, QVariant>& settings = {});

    // Up, past its start-up dialog, with channel 1 the active window.
    bool WaitUntilUp(int timeoutMs = 30000);
    // Text typed into channel 1's transmit pane and F1 there; TRUE once the
    // program transmits.
    bool Transmit(const QString& text, int timeoutMs = 15000);
    ProbeClient& Probe() { return m_probe; }
    // A field of the probe's state ("tx", "radio", "status", ...).
    QString State(const QString& field);

private:
    ProbeClient m_probe;
};
