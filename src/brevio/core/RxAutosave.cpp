#include "brevio/core/RxAutosave.h"

#include "platform/DataFolder.h"
#include "brevio/core/PSK31Settings.h"
#include "shared/TextFile.h"
#include "shared/WriteQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <utility>

QString CRxAutosave::FileName(const QString& strDir, int nChannel, bool bAddDate, const QDate& localDate)
{
    const QString dir = strDir.isEmpty() ? platform::dataFolder() : strDir;
    const QString name = bAddDate ? QStringLiteral("RX_Channel_%1_%2.txt")
                                        .arg(nChannel + 1)
                                        .arg(QLocale::c().toString(localDate, QStringLiteral("dd-MMM-yyyy")))
                                  : QStringLiteral("RX_Channel_%1.txt").arg(nChannel + 1);
    return QDir(dir).filePath(name);
}

bool& CRxAutosave::toldFailing()
{
    static bool told = false;
    return told;
}

CRxAutosave::Result CRxAutosave::Save(QByteArray& unsaved, int nChannel, QObject* pContext, Done done)
{
    return Save(unsaved, nChannel, QDate::currentDate(), pContext, std::move(done));
}

CRxAutosave::Result CRxAutosave::Save(QByteArray& unsaved, int nChannel, const QDate& localDate, QObject* pContext,
                                      Done done)
{
    if (unsaved.isEmpty())
        return Nothing;
    const CPSK31Settings& s = CurrentSettings();
    m_strLastPath = FileName(s.m_strAutosaveDir, nChannel, s.m_bAutosaveAddDate != 0, localDate);
    const bool append = m_bSavedOnce || s.m_bAutosaveAppend;
    // Kept by the text file when it could not be written, and written
    // before the next save's bytes: they are this save's no longer.
    m_bSavedOnce = true;
    m_bAtLineStart = unsaved.endsWith('\n');
    QByteArray bytes;
    bytes.swap(unsaved);
    const bool hasContext = pContext != nullptr;
    QPointer<QObject> context(pContext);
    CWriteQueue::Post([path = m_strLastPath, bytes = std::move(bytes), append, hasContext, context,
                       done = std::move(done)] {
        CTextFile file(path, true);
        // One line: the bytes go in exactly as inserted, with no line end added.
        file.WriteLines(QStringList{QString::fromLatin1(bytes)}, append);
        const bool ok = file.IsOk();
        const QString error = ok ? QString() : file.GetLastError();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [path, ok, error, hasContext, context, done] {
                // Every channel saves into the same folder: one that cannot
                // be written is told once, not once for each channel.
                bool report = false;
                if (ok) {
                    toldFailing() = false;
                } else if (!toldFailing()) {
                    toldFailing() = true;
                    report = true;
                }
                if (done && (!hasContext || context))
                    done(ok ? Saved : Failed, path, error, report);
            },
            Qt::QueuedConnection);
    });
    return Handed;
}

void CRxAutosave::WaitForSaves()
{
    CWriteQueue::Wait();
}
