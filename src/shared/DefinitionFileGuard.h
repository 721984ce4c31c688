#pragma once
#include "platform/RefusedFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

class QWidget;

// Macros, tags, favourites, band sets and scans live in definitions files of
// the program folder that the operator builds up over years. One that cannot
// be read (a damaged disk, a foreign file under its name, an editor's other
// encoding) must never be replaced by the empty or default list a save would
// write, nor one cut short by the list without the record it cut: the guard
// reads the file, tells the operator what is wrong with it, and refuses saves
// over it.
class CDefinitionFileGuard {
public:
    // What a program calls the contents of its definitions files by kind
    // ("Macro definitions"); empty for a kind it does not know.
    using KindContents = QString (*)(int nKind);

    // How a kind's files differ from the usual layout.
    struct Layout {
        // The line that ends a record.
        QString recordEnd = QStringLiteral("-@-");
        // What a file of the kind is called ("band": "not a band definitions
        // file"); empty: after its records.
        QString fileNoun;
        // Its files carry the "#@filetype=" banner; one that carries none
        // and holds nothing but comments is then no file of the kind.
        bool banner = true;
        // Other kinds whose files hold the same records (factory defaults).
        QList<int> sameRecords;
        // A file's lines as this program writes them again: records another
        // copy changed are told apart in that form, not by how a file the
        // program did not write lays the same records out.
        std::function<QStringList(const QStringList&)> rewritten;
        // Codes its records hold besides the record codes, which other
        // kinds' records hold too (a favourite's memory-record fields).
        QList<int> otherCodes;
        // Codes a record may hold more than once (a macro's text lines);
        // any other twice in one record is the next record's, come in where
        // the first lost its end line.
        QList<int> repeatedCodes;
        // The code of a record's title, by which a record that cannot be
        // read whole is named; 0: by its place in the file alone.
        int titleCode = 0;
        // Records inside a record (a band set's bands): the line that ends
        // one, their codes, their title's code and what one is called.
        QString innerEnd;
        QList<int> innerCodes;
        int innerTitleCode = 0;
        QString innerNoun;
        // The line the program's own files (those opening with a rule of
        // "#") write after every record, the last one too, where no banner
        // closes them (the scans' "#"): one that ends on a record's end line
        // without it lost what came after.
        QString closingLine;
        // Why a record's value line is cut short (a memory record's bytes
        // with fewer digits than a record has), as "holds 46 of the 78
        // digits of its bytes"; empty when it is whole.
        std::function<QString(int nCode, const QString& strValue)> cutValue;
        // Why a line of a record is cut short where the kind's reader takes
        // no line it cannot read whole (a palette's "101 " or "10"), as
        // "holds "101 ", which is no whole line of a colour"; empty when it
        // is whole. Comments, blank lines and end lines are not asked.
        std::function<QString(const QString& strLine)> cutLine;
    };

    // What the start could not read whole, told in one box (TellUnread):
    // the files nothing was loaded from, and the damaged ones loaded as far
    // as their records were whole.
    struct Unread {
        QStringList refused;
        QStringList damaged;
        bool isEmpty() const { return refused.isEmpty() && damaged.isEmpty(); }
    };

    // Layout::rewritten for a list that reads its file's lines (ParseLines)
    // and writes them (BuildLines).
    template <class List>
    static QStringList RewrittenBy(const QStringList& lines)
    {
        List list;
        list.ParseLines(lines);
        return list.BuildLines();
    }

    // nKind is the "#@filetype=" of the file, strNoun its records' name
    // ("macro"), recordCodes the line codes only its records use.
    CDefinitionFileGuard(int nKind, QString strNoun, std::initializer_list<int> recordCodes,
                         KindContents pfnKindContents);
    CDefinitionFileGuard(int nKind, QString strNoun, std::initializer_list<int> recordCodes,
                         KindContents pfnKindContents, Layout layout);
    // A copy looks after no file until it reads or writes one itself.
    CDefinitionFileGuard(const CDefinitionFileGuard&) = default;
    CDefinitionFileGuard& operator=(const CDefinitionFileGuard&) = default;
    ~CDefinitionFileGuard();

    // Whether the lines can be those of such a file: a banner of another
    // kind of definitions, or no record at all in a file without the kind's
    // banner say it is not. Lines that are no record lines are skipped when
    // reading, so a stray byte costs only its own line.
    bool Recognises(const QStringList& lines, QString* pstrReason = nullptr) const;
    // Why the records of the lines cannot all be read whole, as the reader
    // would drop or merge one unsaid: the file ends inside a record (cut
    // short, even inside its first line's code, or its last end line gone),
    // a record lost its end line and the next one's lines follow in it, a
    // record holds a value cut short (Layout::cutValue), or a file the
    // program wrote ends without its closing lines. Names the record (its place, its title)
    // and the lines where it begins and stops; empty when every record is
    // whole. A stray line is no damage: it costs only itself.
    QString Damage(const QStringList& lines) const;

    enum class Result { kMissing, kRead, kRefused };
    // kRefused for a file that cannot be read (the reason is then empty: the
    // text file has shown the error), is no file of this kind, or is
    // damaged (Damage; TellNotLoaded words it so; RefuseChosen).
    Result Read(const QString& strPath, QStringList& lines, QString* pstrReason = nullptr) const;

    // The program folder's file: a blank one counts as missing; one refused
    // is remembered, so MaySave refuses it, and told to the operator: at
    // once, or, with pUnread, added there (one line naming the file and what
    // is wrong) for one box about every file the start could not read. A
    // damaged one is read (kRead) as far as its records are whole, told the
    // same way, and never saved over either, nor written by any other write
    // of the program (RefusedFiles). strWhen is when the file is read, as a
    // refusal says it ("when the Memory Manager read it").
    Result ReadDefault(const QString& strPath, QStringList& lines, Unread* pUnread = nullptr,
                       const QString& strWhen = WhenStarted());
    // When a file was read and found so, in a refusal's words.
    static QString WhenStarted() { return QStringLiteral("when the program started"); }
    static QString WhenSaved() { return QStringLiteral("when it was saved"); }
    static QString WhenReadBy(const QString& strWindow)
    {
        return QStringLiteral("when the %1 read it").arg(strWindow);
    }
    // One box for what ReadDefault collected; none when there is nothing.
    static void TellUnread(const Unread& unread, QWidget* pParent = nullptr);
    // Whether a save may write strPath. When not, says so: in a box every
    // time, or with bBoxEveryTime false (saves that follow each edit) in a
    // box the first time and in the main window's status bar after that;
    // while the program closes only with the closing list (KeepRefused).
    bool MaySave(const QString& strPath, bool bBoxEveryTime = true) const;
    // Whether the file at start was refused or damaged: saves are refused.
    bool IsUnread() const { return m_bUnread; }
    // Whether it was damaged: what was whole in it was read.
    bool IsDamaged() const { return m_bUnread && m_bDamaged; }
    // Whether MaySave refuses strPath: what a refused save held is not kept
    // to be written, only named at closing as lost.
    bool IsRefusing(const QString& strPath) const;
    // How the operator can keep what a refused save could not write, told
    // with the refusal while the program runs.
    void SetKeepElsewhere(QString strHow) { m_strKeepElsewhere = std::move(strHow); }
    // A save of strPath refused with strRefusal: closing names what it held
    // as lost (CPendingWrites::AtClose), unless a later save writes the file.
    // bDamaged: the file was read, but not whole; strWhen: when.
    static void KeepRefused(const QString& strPath, const QString& strRefusal, bool bDamaged,
                            const QString& strWhen);

    // Writes the lines over the program folder's file. When it cannot, says
    // which file and why: in a box every time, or with bBoxEveryTime false
    // in a box the first time since a write of it last worked and in the
    // main window's status bar after that. FALSE when not written: the file
    // is then behind what the operator made until a write works, and the
    // lines are kept and tried again (CPendingWrites).
    bool WriteDefault(const QString& strPath, const QStringList& lines, bool bBoxEveryTime = true) const;
    bool IsBehind() const { return m_bBehind; }
    // A failed write was taken back before it went in: the file holds what
    // the program holds again.
    void NoteNotBehind() const
    {
        m_bBehind = false;
        m_bToldBehind = false;
    }
    // The program folder's file was written (by WriteDefault or by a writer
    // of its own): the file there now is ours, saves may replace it.
    void NoteWritten() const;
    // While the program closes, every refusal is told in a box (the status
    // bar goes with the window); a failed write is told with every other
    // file closing cannot write (CPendingWrites::AtClose), as lost.
    static void SetClosing(bool bClosing);

    // Records as they were last read from the program folder's file or
    // written there: what another copy of the program changed since is
    // told apart from what this one changed.
    void NoteBase(const QStringList& lines) const;
    // Before a save of the program folder's file: when another copy of the
    // program changed it since it was read or written here, the records it
    // added go into lines and those it removed leave them (a record changed
    // is one removed and one added), and the operator is told. TRUE when
    // lines changed so, and the caller takes them as its own.
    bool TakeInOthers(const QString& strPath, QStringList& lines) const;
    // The records of lines as the file keeps them, each whole with its
    // terminator; "#" lines and what follows the last terminator belong to
    // none.
    static QStringList Records(const QStringList& lines, const QString& strEnd = QStringLiteral("-@-"));
    // Ours with theirs' changes against base taken in.
    static QStringList Merged(const QStringList& base, const QStringList& theirs, const QStringList& ours);

    // The box for a file Read refused as no file of this kind, or damaged.
    void TellNotLoaded(const QString& strPath, const QString& strReason, QWidget* pParent = nullptr) const;
    // The box for a file chosen to load that is damaged (strWhy from
    // Damage): nothing of it was loaded, and no write of the program goes
    // over it (RefuseChosen).
    void TellDamaged(const QString& strPath, const QString& strWhy, QWidget* pParent = nullptr) const;
    // A file chosen to load that is damaged, named so by this guard (Read,
    // TellDamaged) or by its owner's own check: no write of the program
    // goes over it for the rest of the run, as over one the start could
    // not read whole (RefusedFiles), whatever command saves there.
    void RefuseChosen(const QString& strPath) const;
    // A file chosen to load read through Damage: TRUE when it is whole (or
    // not there), else told as TellDamaged tells it.
    bool CheckWhole(const QString& strPath, QWidget* pParent = nullptr) const;
    // A file chosen to load that the reader does not take as one of the
    // kind: FALSE, told as TellDamaged tells it, when it is one cut short
    // (its banner names the kind, or its records are the kind's, and
    // Damage says where it stops); TRUE when it is some other file.
    bool CheckCutShort(const QString& strPath, QWidget* pParent = nullptr) const;
    // A box, or the main window's status bar when there is one and bBox is false.
    static void Tell(const QString& strText, bool bBox);

private:
    // The banner the program writes at the head of a file of this kind.
    bool HoldsOwnBanner(const QStringList& lines) const;
    // The guard looks after the file at strPath: a write of it that was kept
    // and went in later is its base from then on (OnKeptWrite).
    void Watch(const QString& strPath) const;
    void Unwatch() const;
    static void OnKeptWrite(const QString& strPath, const QStringList& lines);

    Result ReadDefaultLines(const QString& strPath, QStringList& lines, Unread* pUnread);
    // How a write over a file this guard names is refused (RefusedFiles):
    // strWhen it was found so; bDamaged: read, but not whole.
    platform::RefusedFiles::Words RefusalWords(const QString& strWhen, bool bDamaged) const;
    // CheckWhole, and with bOnlyOfTheKind CheckCutShort.
    bool CheckChosen(const QString& strPath, QWidget* pParent, bool bOnlyOfTheKind) const;
    QString NotThisKind(const QString& strPath, const QString& strReason) const;
    // The words for a damaged file: why (Damage), and what became of it.
    QString DamagedText(const QString& strPath, const QString& strWhy, const QString& strOutcome) const;
    QStringList RecordsOfFile(const QStringList& lines) const;

    int m_nKind;
    QString m_strNoun;
    QList<int> m_recordCodes;
    KindContents m_pfnKindContents;
    mutable bool m_bUnread = false;
    mutable bool m_bDamaged = false;
    // Why the file the last Read refused is damaged (for TellNotLoaded).
    mutable QString m_strDamage;
    // When the program folder's file was last read (ReadDefault).
    QString m_strWhen = WhenStarted();
    mutable bool m_bToldUnsaved = false;
    mutable bool m_bBehind = false;
    mutable bool m_bToldBehind = false;
    mutable QStringList m_baseRecords;
    QString m_strKeepElsewhere;
    Layout m_layout;
};
