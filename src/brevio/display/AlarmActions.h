#pragma once
// What a firing alarm does outside the program: the system beep, a wave
// file, and speech, and the word to the operator when one cannot be heard.
// The program's own actions are installed by default; tests put theirs in
// place to hear what an alarm says.
#include <QString>
#include <functional>

class CAlarmActions {
public:
    using Failed = std::function<void(const QString& strReason)>;

    virtual ~CAlarmActions() = default;

    static CAlarmActions& Instance();
    // nullptr puts the program's own actions back.
    static void SetInstance(CAlarmActions* pActions);

    virtual void Beep();
    // Starts the file playing: empty while it plays, else why it cannot be
    // heard. What goes wrong once it is under way comes to failed, later.
    virtual QString PlayWave(const QString& strPath, Failed failed = {});
    // Through the application's speech: false, nothing tried, while
    // transmitting. When the phrase cannot be heard, failed gets the speech
    // engine's error text, at once or later.
    virtual bool Speak(const QString& strText, bool bSpell, bool bPhonetic, Failed failed = {});
    // Tells the operator what an alarm could not do, without holding up the
    // tick that fired it: one box for each such word until it is answered.
    virtual void Tell(const QString& strText, const QString& strCaption);
};
