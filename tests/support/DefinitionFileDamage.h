#pragma once
// The damage a cut or an editor does to a definitions file of the program
// folder, done to a file the program wrote with four records or more: cut
// inside the last record, inside a middle record, after a record's first
// line, one or two bytes into it, right after the last end line, the last
// end line alone removed, a middle record's end line removed, a middle
// record's bytes cut short (files of memory records); and a record twice,
// and the whole file, which are no damage. For each,
// what the start says, what it reads, and what the ordinary save does to the
// file, byte for byte:
//
//   testsupport::CheckDamagedDefinitionFiles({{"macros", "macro", "-@-", path, seed, store}});
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "support/ScriptedPrompter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A store of its own: the start's load (how many records it then holds) and
// the ordinary save after one more record (FALSE when refused).
struct DefinitionStore {
    std::function<int()> load;
    std::function<bool()> save;
};

// One definitions file: its records' name ("macro"), the line that ends one,
// where it is, how the program writes it with four records or more, a store
// of its own, and when its load reads it, as a refused save says.
struct DefinitionFileKind {
    const char* name;
    QString noun;
    QString end;
    std::function<QString()> path;
    std::function<void()> seed;
    std::function<DefinitionStore()> store;
    QString when = QStringLiteral("when the program started");
};

namespace damage {

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Lines of the whole file; the lines (from 0) of its end lines and of each
// record's first line.
struct Whole {
    QStringList lines;
    QList<int> ends;
    QList<int> firsts;
    int Last() const { return int(ends.size()) - 1; }
};

// The record named: the last, the second, none (0), or the last as the one
// the file ends after.
enum Named { kNone, kSecond, kLast, kAfterLast };

struct Damage {
    const char* name;
    // Empty: no such damage in files of the kind.
    std::function<QByteArray(const Whole&)> make;
    Named named;
    // What the start says besides the record.
    const char* says = " and stops at line ";
    // How many whole records fewer than the file held are read; -1: not
    // checked.
    int lost = -1;
};

// The lines up to (not with) n, and the first k characters of line n.
inline QByteArray cutIn(const Whole& w, int n, int k = 2)
{
    return TaggedLines::ToBytes(w.lines.mid(0, n)) + "\r\n" + w.lines[n].left(k).toLatin1();
}

inline QByteArray without(const Whole& w, int n)
{
    QStringList lines = w.lines;
    lines.removeAt(n);
    return TaggedLines::ToBytes(lines);
}

inline const std::vector<Damage>& damages()
{
    static const std::vector<Damage> all = {
        {"cut inside the last record", [](const Whole& w) { return cutIn(w, w.firsts[w.Last()] + 2); }, kLast},
        {"cut inside a middle record", [](const Whole& w) { return cutIn(w, w.firsts[1] + 2); }, kSecond},
        {"cut after a record's first line",
         [](const Whole& w) { return TaggedLines::ToBytes(w.lines.mid(0, w.firsts[w.Last()] + 1)) + "\r\n"; }, kLast},
        {"cut one byte into the last record's first line",
         [](const Whole& w) { return cutIn(w, w.firsts[w.Last()], 1); }, kLast},
        {"cut two bytes into the last record's first line",
         [](const Whole& w) { return cutIn(w, w.firsts[w.Last()], 2); }, kLast},
        {"cut right after the last end line",
         [](const Whole& w) { return TaggedLines::ToBytes(w.lines.mid(0, w.ends[w.Last()] + 1)) + "\r\n"; },
         kAfterLast, " without its closing lines"},
        {"the last end line alone removed", [](const Whole& w) { return without(w, w.ends[w.Last()]); }, kLast},
        {"a middle record's end line removed", [](const Whole& w) { return without(w, w.ends[1]); }, kSecond},
        {"a middle record's bytes cut short",
         [](const Whole& w) {
             QStringList lines = w.lines;
             for (int i = w.ends[0] + 1; i < w.ends[1]; ++i) {
                 if (lines[i].startsWith(QLatin1String("119 "))) {
                     lines[i] = lines[i].left(4 + 46);
                     return TaggedLines::ToBytes(lines);
                 }
             }
             return QByteArray();
         },
         kSecond, " is cut short at line ", 1},
        {"a record twice",
         [](const Whole& w) {
             QStringList lines = w.lines;
             const QStringList second = lines.mid(w.ends[0] + 1, w.ends[1] - w.ends[0]);
             for (qsizetype i = second.size() - 1; i >= 0; --i)
                 lines.insert(w.ends[1] + 1, second[i]);
             return TaggedLines::ToBytes(lines);
         },
         kNone},
        {"whole", [](const Whole& w) { return TaggedLines::ToBytes(w.lines); }, kNone},
    };
    return all;
}

inline QString ordinal(int n)
{
    return QString::number(n) + (n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th");
}

} // namespace damage

inline void CheckDamagedDefinitionFiles(const std::vector<DefinitionFileKind>& kinds)
{
    using namespace damage;
    for (const DefinitionFileKind& kind : kinds) {
        const QString path = kind.path();
        QFile::remove(path);
        kind.seed();
        Whole whole;
        whole.lines = TaggedLines::FromBytes(readBytes(path));
        for (int i = 0; i < whole.lines.size(); ++i) {
            const QString& line = whole.lines[i];
            if (line == kind.end)
                whole.ends << i;
            else if (whole.firsts.size() == whole.ends.size() && !line.startsWith(QLatin1Char('#')))
                whole.firsts << i;
        }
        ASSERT_GE(whole.ends.size(), 4) << kind.name;
        ASSERT_EQ(whole.firsts.size(), whole.ends.size()) << kind.name;

        for (const Damage& damage : damages()) {
            SCOPED_TRACE(std::string(kind.name) + ": " + damage.name);
            const QByteArray bytes = damage.make(whole);
            if (bytes.isEmpty())
                continue;
            ASSERT_TRUE(writeBytes(path, bytes));
            prompter().clear();
            CPendingWrites::Reset();
            DefinitionStore store = kind.store();
            const int count = store.load();
            if (damage.named == kNone) {
                EXPECT_TRUE(prompter().m_boxes.isEmpty()) << prompter().m_boxes.value(0).text.toStdString();
                ASSERT_TRUE(store.save());
                // Nothing lost: every record that was there, and the new one.
                const int doubled = QString::fromLatin1(damage.name) == QLatin1String("whole") ? 0 : 1;
                EXPECT_EQ(TaggedLines::FromBytes(readBytes(path)).count(kind.end),
                          whole.ends.size() + doubled + 1);
                EXPECT_GE(count, whole.ends.size() + doubled);
                continue;
            }
            const int record = damage.named == kSecond ? 2 : int(whole.ends.size());
            ASSERT_EQ(prompter().m_boxes.size(), 1);
            const QString told = prompter().m_boxes[0].text;
            EXPECT_TRUE(told.contains(QStringLiteral("definitions file \"%1\" cannot be read whole (")
                                          .arg(QDir::toNativeSeparators(path))))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("%1 %2 %3")
                                          .arg(damage.named == kAfterLast ? "after its" : "the", ordinal(record),
                                               kind.noun)))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QLatin1String(damage.says))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("What could be read of it was loaded."))) << told.toStdString();
            EXPECT_GE(count, record - 1) << "the records before it are there";
            if (damage.lost >= 0)
                EXPECT_EQ(count, int(whole.ends.size()) - damage.lost) << "every whole record, and only those";

            EXPECT_FALSE(store.save());
            ASSERT_EQ(prompter().m_boxes.size(), 2);
            const QString refused = prompter().m_boxes[1].text;
            EXPECT_TRUE(refused.contains(QStringLiteral("could not be read whole ") + kind.when))
                << refused.toStdString();
            EXPECT_EQ(readBytes(path), bytes);
        }
        QFile::remove(path);
        CPendingWrites::Reset();
        prompter().clear();
    }
}

} // namespace testsupport
