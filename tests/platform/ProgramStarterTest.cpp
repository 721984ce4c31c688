// A program file next to this one started as a program: it runs, in its own
// folder, with the blank in its name kept; what cannot be started says why.
#include "platform/ProgramStarter.h"
#include "support/Poll.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes a shell script that records its working folder in started.txt by a relative path, so the
// file lands wherever the script was started; without the executable flag it is only a plain file.
QString WriteScript(const QString& folder, const QString& name, bool executable)
{
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    // Clears a script left from an earlier run, so its contents and permissions are written
    // afresh.
    file.remove();
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\npwd > started.txt\n");
    file.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    file.setPermissions(p);
    return path;
}

// Empty when the script never ran; trimming drops the newline that pwd ends with.
QByteArray Started(const QString& folder)
{
    QFile file(folder + QStringLiteral("/started.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

TEST(ProgramStarter, StartsTheProgramInItsOwnFolder)
{
    const QString folder = testsupport::rootFolder() + QStringLiteral("/program folder");
    // A started.txt from an earlier run would satisfy the poll below without the program starting.
    QFile::remove(folder + QStringLiteral("/started.txt"));
    QString reason;
    ASSERT_TRUE(platform::startProgram(WriteScript(folder, QStringLiteral("FT-817 Corvane"), true), &reason))
        << reason.toStdString();
    EXPECT_TRUE(testsupport::Poll([&] { return !Started(folder).isEmpty(); }, 10000));
    // Canonical paths resolve links, so the same folder reached two ways still compares equal.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(Started(folder))).canonicalPath(), QDir(folder).canonicalPath());
}

TEST(ProgramStarter, WhatCannotBeStartedSaysWhy)
{
    const QString folder = testsupport::rootFolder() + QStringLiteral("/not started");
    // A plain file, a missing path and a folder: none of them may run.
    const QString cases[] = {WriteScript(folder, QStringLiteral("plain file"), false),
                             folder + QStringLiteral("/missing"), folder};
    for (const QString& path : cases) {
        QString reason;
        EXPECT_FALSE(platform::startProgram(path, &reason)) << path.toStdString();
        EXPECT_FALSE(reason.isEmpty()) << path.toStdString();
    }
    EXPECT_TRUE(Started(folder).isEmpty());
}
