#pragma once
// Changes the operator makes to settings the FT-817 keeps in its EEPROM. The
// link's verified write gives up after its attempts without a word (and a
// write whose reads cannot be confirmed is not even tried); a control must
// not then show the change as made. Every control that writes a setting runs
// the write through Write(): FALSE when the radio did not take it, so that
// the control shows what the radio holds again, and Report() names in the
// main window's status bar the settings the radio did not take.
#include <QString>
#include <QStringList>
#include <functional>

class CCatLink;

class CSettingWrites {
public:
    // Without a link nothing is written and nothing is told.
    explicit CSettingWrites(const CCatLink* pLink);

    // Told when a collection of writes begins and when it is reported, with
    // whether the radio took them all: a window that shows those settings
    // can show them at once. One observer; empty functions for none.
    static void SetObserver(std::function<void()> begun, std::function<void(bool bAllTaken)> reported);

    // Runs the writes of one setting; FALSE (the name kept for Report) when
    // the link gave up one of them. A setting whose writes were all given up
    // before anything was sent is kept apart, since the radio refused
    // nothing: the radio did not answer the reads they depend on, or (in
    // memory mode with no channel known) there was no record to write to.
    bool Write(const QString& strSetting, const std::function<void()>& write);
    // Settings of another collection, in their order.
    void Add(const QStringList& notTaken, const QStringList& notRead = {}, const QStringList& noChannel = {},
             const QStringList& unanswered = {})
    {
        m_notTaken << notTaken;
        m_notRead << notRead;
        m_noChannel << noChannel;
        m_unanswered << unanswered;
    }
    const QStringList& NotTaken() const { return m_notTaken; }
    const QStringList& NotRead() const { return m_notRead; }
    const QStringList& NoChannel() const { return m_noChannel; }
    // Sent, and then the radio stopped answering: it may have taken them.
    const QStringList& Unanswered() const { return m_unanswered; }
    // Given up by the operator's Cancel (the run's), not by the radio: once
    // sent (not known whether taken), or before.
    const QStringList& CutSent() const { return m_cutSent; }
    const QStringList& CutUnsent() const { return m_cutUnsent; }
    // Switched off on the way, and not back on.
    const QStringList& LeftOff() const { return m_leftOff; }
    // The operator's Cancel kept the setting's write from the radio: nothing
    // of it was sent.
    bool KeptFromRadio(const QString& strSetting) const { return m_cutUnsent.contains(strSetting); }
    // Switches back on a setting switched off on the way to another change,
    // as Write. Where the Cancel keeps that from the radio the setting is
    // named as left off, since the radio no longer keeps what it had.
    bool WriteBackOn(const QString& strSetting, const std::function<void()>& write);
    // A setting changed by a command the radio only acknowledges (nothing
    // reads it back): only a Cancel is told, as Write tells it, since the
    // link refuses the command once the run is given up.
    void Send(const QString& strSetting, const std::function<void()>& send);
    // A setting whose write the Cancel cut is told otherwise by the caller.
    void ForgetCut(const QString& strSetting)
    {
        m_cutSent.removeAll(strSetting);
        m_cutUnsent.removeAll(strSetting);
    }
    // Sent, and not known whether the radio took them.
    bool SentUnknown() const { return !m_unanswered.isEmpty() || !m_cutSent.isEmpty(); }
    // Every setting named was sent and is not known to be taken: its words
    // are settled by a later read of those settings from the radio.
    bool OnlyUnknown() const
    {
        return SentUnknown() && m_notTaken.isEmpty() && m_notRead.isEmpty() && m_noChannel.isEmpty() &&
               m_cutUnsent.isEmpty() && m_leftOff.isEmpty();
    }
    void Clear()
    {
        m_notTaken.clear();
        m_notRead.clear();
        m_noChannel.clear();
        m_unanswered.clear();
        m_cutSent.clear();
        m_cutUnsent.clear();
        m_leftOff.clear();
    }
    // The status bar names the settings not taken, those not written for
    // want of an answer and those that had no channel to go to; TRUE when
    // there were none (and then an earlier notice goes). Not bTell: the
    // operator is told otherwise (a Cancel cut the writes short), and the
    // status bar is left alone.
    bool Report(bool bTell = true) const;
    // All of them, as Report words them.
    QString Text() const;
    // The setting was read since, with the radio's answer: a notice Report
    // showed of settings sent and not known to be taken goes once each of
    // them is known again.
    static void SettingKnown(const QString& strSetting);
    // A setting switched off on the way to others was read since, with the
    // radio's answer: a notice Report showed that the Cancel left it not
    // known whether the radio took the switch says what the radio holds
    // instead: nothing of it when on again, left off when off.
    static void SwitchedOffSettingRead(const QString& strSetting, bool bOn);

    // One setting written and told at once; TRUE when the radio took it.
    static bool WriteOne(const CCatLink* pLink, const QString& strSetting, const std::function<void()>& write);
    // A setting another one changes on its way (a memory channel's clarifier
    // on the way to memory mode): one the radio did not take is named in the
    // enclosing Write's collection, not under the enclosing setting's name.
    // Outside any Write it is only counted by the link. TRUE when taken.
    static bool WriteWithin(const CCatLink* pLink, const QString& strSetting, const std::function<void()>& write);
    // "The FT-817 did not take the change to CW speed; it keeps its setting."
    static QString NotTakenText(const QStringList& settings);
    // "The FT-817 gave no sure answer when CW speed was read, so it was not
    // written.": silent, or its answers disagreed.
    static QString NotReadText(const QStringList& settings);
    // "FT-817 Corvane does not know which memory channel the FT-817 is on, so
    // it had no channel to write ATT to."
    static QString NoChannelText(const QStringList& settings);
    // "The FT-817 stopped answering once the change to CW speed was sent, so
    // it is not known whether it took it."
    static QString UnansweredText(const QStringList& settings);
    // "Cancel came once the change to CW speed was sent, so it is not known
    // whether the FT-817 took it."
    static QString CutSentText(const QStringList& settings);
    // "Cancel came before CW speed was written: the FT-817 keeps its setting."
    static QString CutUnsentText(const QStringList& settings);
    // "Cancel came before DW was switched on again: the FT-817 is left with
    // DW off."
    static QString LeftOffText(const QStringList& settings);

private:
    enum class Reason { NotTaken, NotRead, NoChannel, Unanswered, CutSent, CutUnsent };
    // The link's counts of writes given up, taken before the writes.
    struct Counts {
        explicit Counts(const CCatLink* pLink);
        int unconfirmed = 0;
        int unread = 0;
        int unplaced = 0;
        int unanswered = 0;
    };
    // Why the link gave up the writes between the counts taken before and now.
    static Reason Why(const CCatLink* pLink, const Counts& before, int nGivenUp);
    void Name(const QString& strSetting, Reason reason);

    const CCatLink* m_pLink;
    QStringList m_notTaken;
    QStringList m_notRead;
    QStringList m_noChannel;
    QStringList m_unanswered;
    QStringList m_cutSent;
    QStringList m_cutUnsent;
    QStringList m_leftOff;
    // Given-up writes of the Write in progress already named by WriteWithin.
    int m_nNamedWithin = 0;
};
