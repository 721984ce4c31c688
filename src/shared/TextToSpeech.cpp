/*
 * Wraps a platform speech voice for both programs. Initialise reads the engine name set through
 * SetEngineName, starts the voice, and records any failure as error text for ShowError and for
 * Speak's callback. Speak first rewrites the text with SpellText, which reads mixed
 * letter-and-digit words character by character, with phonetic words if asked. It then hands the
 * text to the voice. A failure the voice reports later goes through Fail into the same error text.
 */
#include "shared/TextToSpeech.h"

#include "platform/Prompter.h"
#include "platform/SpeechVoice.h"
#include "shared/StringEx.h"

#include <mutex>
#include <utility>

namespace {
// Indexed by letter from 'a', so PhoneticWord's c - u'a' lands in 0..25.
const char* const kPhonetic[26] = {
    "Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India",
    "Juliet", "Kilo",
    // Spelled so that the engine says it the way operators do.
    "Leema", "Mike", "November", "Oscar", "Papa", "Quebec", "Romeo", "Sierra", "Tango",
    "Uniform", "Victor", "Whiskey", "X-ray", "Yankee", "Zulu"};

// Guards g_engineName between SetEngineName and Initialise, which takes a copy under the lock
// before starting the voice.
std::mutex g_engineMutex;
QString g_engineName;
} // namespace

CTextToSpeech::CTextToSpeech() = default;

CTextToSpeech::CTextToSpeech(QWidget* pOwner)
{
    Initialise(pOwner);
}

CTextToSpeech::~CTextToSpeech()
{
    // Speech is stopped before the voice is destroyed; any exception is swallowed so the
    // destructor never throws.
    try {
        if (m_pEngine)
            m_pEngine->stop();
        m_pEngine.reset();
    } catch (...) {
    }
}

void CTextToSpeech::SetEngineName(const QString& strName)
{
    std::lock_guard lock(g_engineMutex);
    g_engineName = strName;
}

const char* CTextToSpeech::PhoneticWord(QChar letter)
{
    const char16_t c = letter.toLower().unicode();
    // Letters outside a to z, accented ones included, give null, and SpellText then says the
    // character itself.
    return c >= u'a' && c <= u'z' ? kPhonetic[c - u'a'] : nullptr;
}

void CTextToSpeech::Fail(const QString& strReason, bool bEngine)
{
    m_bFailed = true;
    // What this computer lacks, and how it is added: the programs speak
    // through Qt's speech engines, and are heard through its sound output.
    m_strError = QStringLiteral("Text-to-speech error: ") + strReason + QStringLiteral("\n \n") +
                 (bEngine ? QStringLiteral("Speech needs one of Qt's speech engines on this computer: Flite (package "
                                           "qt6-speech-flite-plugin) or Speech Dispatcher (package "
                                           "qt6-speech-speechd-plugin, with speech-dispatcher running).")
                          : QStringLiteral("Speech is heard through the computer's sound output."));
}

void CTextToSpeech::Initialise(QWidget* pOwner)
{
    m_pOwner = pOwner;
    // Every field is reset so Initialise can be called again on the same object.
    m_pEngine.reset();
    m_bFailed = false;
    m_bComStarted = false;
    m_strError.clear();

    QString name;
    {
        std::lock_guard lock(g_engineMutex);
        name = g_engineName;
    }
    m_bComStarted = true;
    QString why;
    m_pEngine = platform::SpeechVoice::start(name, &why);
    if (!m_pEngine) {
        // With no engine, m_pEngine stays null, so every later Speak reports this error text at
        // once.
        Fail(why, true);
        return;
    }
    // Kept: the sound output may come back, and each phrase tries it.
    if (const QString problem = m_pEngine->problem(); !problem.isEmpty())
        Fail(problem, false);
}

void CTextToSpeech::ShowError(QWidget* pWindow) const
{
    if (m_bFailed)
        platform::messageBox(pWindow, m_strError, QStringLiteral("Initialization"), platform::MB_ICONERROR);
}

QString CTextToSpeech::SpellText(const QString& strText, bool bSpell, bool bPhonetic)
{
    if (!bSpell && !bPhonetic)
        return strText;
    QStringList words;
    // Example: "CQ K1ABC 599" with spell alone becomes "CQ K, 1, A, B, C, 599"; with phonetic it
    // becomes "CQ Kilo, 1, Alpha, Bravo, Charlie, 599". Words without both a letter and a digit
    // stay as they are.
    CStringEx(strText).Split(' ', words);
    for (QString& word : words) {
        bool letter = false;
        bool digit = false;
        for (int i = 0; i < word.size() && !(letter && digit); ++i) {
            letter = letter || word[i].isLetter();
            digit = digit || word[i].isDigit();
        }
        if (!(letter && digit))
            continue;
        QString spelled;
        for (QChar c : word) {
            const char* phonetic = bPhonetic && c.isLetter() ? PhoneticWord(c) : nullptr;
            // Digits and other non-letters are always said as themselves; upper-casing changes
            // letters only.
            spelled += phonetic ? QString::fromLatin1(phonetic) + QStringLiteral(", ")
                                : QString(c.toUpper()) + QStringLiteral(", ");
        }
        // Removes the space of the last separator, leaving its comma.
        while (!spelled.isEmpty() && spelled.back().isSpace())
            spelled.chop(1);
        word = spelled;
    }
    return CStringArrayEx(words).Join(QStringLiteral(" "));
}

void CTextToSpeech::Speak(const QString& strText, bool bSpell, bool bPhonetic,
                          std::function<void(const QString& strError)> failed)
{
    if (!m_pEngine) {
        // Called at once with the start failure's text, not later from the event loop.
        if (failed)
            failed(m_strError);
        return;
    }
    m_strLastSpoken = SpellText(strText, bSpell, bPhonetic);
    // What the last phrase met is no longer so once one can be heard.
    if (m_pEngine->problem().isEmpty()) {
        m_bFailed = false;
        m_strError.clear();
    }
    // say() drops whatever is still being spoken.
    m_pEngine->say(m_strLastSpoken, [this, failed = std::move(failed)](const QString& strReason) {
        // Runs when the voice reports that this phrase could not be heard: the error text is
        // rebuilt without the install hint, then passed to failed.
        Fail(strReason, false);
        if (failed)
            failed(m_strError);
    });
}
