// The other process of the settings lock tests: it writes a program's
// settings, or holds lock files, until the test kills it or lets it go.
//
//   settings-lock-holder write corvane|brevio
//       the store opened ("opened <what else is in the folder>"), the five
//       kept values set, then "Count" written 1, 2, 3 ... one write after
//       another without end; "writing" once the first is in the file
//   settings-lock-holder fill corvane|brevio
//       the five kept values set and written ("filled"); then it ends
//   settings-lock-holder check corvane|brevio
//       the store opened ("opened <what else is in the folder>"), the kept
//       values read ("kept 1|0"), "Count" raised by one and written
//       ("stored N" once in the file; it waits for the file's lock as long
//       as another process holds it); then it ends
//   settings-lock-holder half-write corvane|brevio
//       in the middle of a write of the settings file, as the store writes
//       it: its lock held, half of the new file in the copy beside it that
//       is to take its place: "held"; it waits to be killed
//   settings-lock-holder hold PATH DEPTH
//       holds the lock file PATH and, for DEPTH above 1, the locks a take-
//       over of it takes (PATH.rmlock, PATH.rmlock.rmlock ...): "held";
//       a line "release" on its input lets them go and ends it
//
// The settings are the program's own, where XDG_CONFIG_HOME puts them.
#include "platform/Program.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using platform::SettingsStore;

namespace {

const QString kSection = QStringLiteral("Options");

// The kept values: what a killed write must never cost.
QString KeptName(int i)
{
    return QStringLiteral("Kept value %1").arg(i);
}

QString KeptValue(int i)
{
    return QStringLiteral("value %1 of the settings, kept").arg(i);
}

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// What the settings folder holds beside the settings file itself.
QString Others()
{
    const QFileInfo file(SettingsStore::fileName());
    QStringList names = file.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(file.fileName());
    return names.join(QLatin1Char('|'));
}

bool Program(const char* which)
{
    const std::string name(which);
    if (name == "corvane")
        platform::setProgram(platform::corvaneIdentity());
    else if (name == "brevio")
        platform::setProgram(platform::brevioIdentity());
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 3 && Program(argv[2])) {
        Say(QStringLiteral("opened ") + Others());
        for (int i = 0; i < 5; ++i)
            SettingsStore::setValue(kSection, KeptName(i), KeptValue(i));
        for (int n = 1;; ++n) {
            SettingsStore::setValue(kSection, QStringLiteral("Count"), n);
            if (!SettingsStore::syncChecked())
                return 1;
            if (n == 1)
                Say(QStringLiteral("writing"));
        }
    }
    if (mode == "fill" && argc == 3 && Program(argv[2])) {
        for (int i = 0; i < 5; ++i)
            SettingsStore::setValue(kSection, KeptName(i), KeptValue(i));
        if (!SettingsStore::syncChecked())
            return 1;
        Say(QStringLiteral("filled"));
        return 0;
    }
    if (mode == "check" && argc == 3 && Program(argv[2])) {
        Say(QStringLiteral("opened ") + Others());
        bool kept = SettingsStore::unreadableWhy().isEmpty();
        for (int i = 0; i < 5; ++i)
            kept = kept && SettingsStore::value(kSection, KeptName(i)).toString() == KeptValue(i);
        Say(QStringLiteral("kept %1").arg(int(kept)));
        const int count = SettingsStore::value(kSection, QStringLiteral("Count"), 0).toInt() + 1;
        SettingsStore::setValue(kSection, QStringLiteral("Count"), count);
        if (!SettingsStore::syncChecked())
            return 1;
        Say(QStringLiteral("stored %1").arg(count));
        return 0;
    }
    if (mode == "half-write" && argc == 3 && Program(argv[2])) {
        const QString file = SettingsStore::fileName();
        QLockFile lock(file + QStringLiteral(".lock"));
        if (!lock.tryLock(0))
            return 1;
        // Named beside the file, as it is once made whole and about to take
        // the file's place.
        QTemporaryFile copy(file + QStringLiteral(".XXXXXX"));
        copy.setAutoRemove(false);
        if (!copy.open() || copy.write("[Options]\nKept%20value%200=") < 0 || !copy.flush() ||
            copy.fileName().isEmpty())
            return 1;
        Say(QStringLiteral("held"));
        for (;;)
            QThread::sleep(1);
    }
    if (mode == "hold" && argc == 4) {
        std::vector<std::unique_ptr<QLockFile>> locks;
        QString path = QString::fromLocal8Bit(argv[2]);
        for (int depth = std::atoi(argv[3]); depth > 0; --depth, path += QStringLiteral(".rmlock")) {
            auto lock = std::make_unique<QLockFile>(path);
            lock->setStaleLockTime(0);
            if (!lock->tryLock(0))
                return 1;
            locks.push_back(std::move(lock));
        }
        Say(QStringLiteral("held"));
        std::string line;
        while (std::getline(std::cin, line) && line != "release") {
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: settings-lock-holder write|fill|check|half-write corvane|brevio, or hold PATH DEPTH\n");
    return 2;
}
