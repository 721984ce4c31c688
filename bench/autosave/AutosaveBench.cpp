// How long the window's thread stands still for the autosave of a channel's
// received text, against the length of the text the channel's file holds
// already (hours on a busy band) and against the length of the text saved at
// once (the first save after switching the autosave on). Beside it, how long
// until the text is in the file.
// Target: the window's time of one save under 1 ms whatever the lengths.
//
//   autosave_bench [folder for the files (default: a new one in the current folder)]
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RxAutosave.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Received text as stations send it, the given number of bytes.
QByteArray Said(qsizetype nLength)
{
    QByteArray text;
    for (int i = 0; text.size() < nLength; ++i)
        text += "qt9xvk de g4abc ur rst 599 name is bob qth near jo01aa " + QByteArray::number(i) + " hw? btu\r\n";
    return text.left(nLength);
}

struct Times {
    double windowMs;  // on the calling (window's) thread
    double fileMs;    // until the bytes are in the file
};

Times SaveOnce(CRxAutosave& autosave, QByteArray text, const QString& path, qint64 nSizeAfter)
{
    QElapsedTimer timer;
    timer.start();
    autosave.Save(text, 0, nullptr, nullptr);
    const double window = double(timer.nsecsElapsed()) / 1e6;
    while (QFileInfo(path).size() < nSizeAfter)
        QCoreApplication::processEvents();
    return {window, double(timer.nsecsElapsed()) / 1e6};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir own(QDir::currentPath() + QStringLiteral("/autosave-bench-XXXXXX"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : own.path();
    CPSK31Settings& s = CurrentSettings();
    s.SetDefaults();
    s.m_strAutosaveDir = folder;
    s.m_bAutosaveAddDate = 0;
    s.m_bAutosaveAppend = 1;
    const QString path = CRxAutosave::FileName(folder, 0, false, QDate());

    std::printf("Autosave of one channel's received text (%s), files in %s\n",
#ifdef NDEBUG
                "optimised",
#else
                "debug build",
#endif
                qPrintable(folder));
    bool met = true;
    // A minute of a busy channel (four characters a second and echoes) onto
    // a file that holds the length already.
    std::printf("%-44s %12s %16s %16s\n", "one minute's text onto a file of", "bytes", "window ms", "in file ms");
    const QByteArray minute = Said(300);
    for (const qsizetype length : {qsizetype(10000), qsizetype(100000), qsizetype(1000000), qsizetype(10000000)}) {
        QFile::remove(path);
        CRxAutosave autosave;
        SaveOnce(autosave, Said(length), path, length);
        std::vector<double> window, file;
        for (int i = 0; i < 9; ++i) {
            const Times t = SaveOnce(autosave, minute, path, QFileInfo(path).size() + minute.size());
            window.push_back(t.windowMs);
            file.push_back(t.fileMs);
        }
        met = met && Median(window) < 1.0;
        std::printf("%-44s %12lld %16.3f %16.3f\n", "", qlonglong(length), Median(window), Median(file));
    }
    // Everything gathered at once: the first save after switching it on.
    std::printf("%-44s %12s %16s %16s\n", "all of it at once, onto an empty file", "bytes", "window ms", "in file ms");
    for (const qsizetype length : {qsizetype(10000), qsizetype(100000), qsizetype(1000000), qsizetype(10000000)}) {
        std::vector<double> window, file;
        for (int i = 0; i < 5; ++i) {
            QFile::remove(path);
            CRxAutosave autosave;
            const Times t = SaveOnce(autosave, Said(length), path, length);
            window.push_back(t.windowMs);
            file.push_back(t.fileMs);
        }
        met = met && Median(window) < 1.0;
        std::printf("%-44s %12lld %16.3f %16.3f\n", "", qlonglong(length), Median(window), Median(file));
    }
    std::printf("target: the window's time of every save under 1 ms: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 2;
}
