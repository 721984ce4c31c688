// A program that saves the autosave test pieces of channel 1 into the folder
// given, one after another without end, the first replacing what the file
// held; after each it says on its output how many are in the file. The test
// ends it with a KILL.
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RxAutosave.h"
#include "AutosavePiece.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    CPSK31Settings& s = CurrentSettings();
    s.SetDefaults();
    s.m_strAutosaveDir = QString::fromLocal8Bit(argv[1]);
    s.m_bAutosaveAddDate = 0;
    s.m_bAutosaveAppend = 0;
    CRxAutosave autosave;
    for (int n = 0;; ++n) {
        QByteArray unsaved = AutosavePiece(n);
        bool saved = false;
        autosave.Save(unsaved, 0, nullptr, [&saved](CRxAutosave::Result eResult, const QString&, const QString&, bool) {
            saved = eResult == CRxAutosave::Saved;
        });
        CRxAutosave::WaitForSaves();
        if (!saved)
            return 1;
        std::printf("%d\n", n + 1);
        std::fflush(stdout);
    }
}
