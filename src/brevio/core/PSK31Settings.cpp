/*
 * Keeps every program option in one object and moves the values between that object, their
 * built-in defaults and the settings store by walking a single table of rows. Each row pairs a
 * stored value name with a member pointer and a default. Exchange is the one path for all three
 * directions. The 256-entry colour table travels as one text row: it is formatted before saving
 * and parsed after loading. Two process-wide instances hold the current values and the values last
 * applied, and SaveAndAnnounceSettings saves, sends the options messages to the main window and
 * then makes the two instances equal.
 */
#include "brevio/core/PSK31Settings.h"

#include "brevio/core/MessageBroadcast.h"
#include "brevio/core/RegisteredMessages.h"
#include "shared/SettingsFileCheck.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdio>

namespace {

// Selects which member pointer and which default of a Row is used; the other pair is ignored.
enum class Kind { Integer, String };

// One stored option. Exactly one of pInt and pString is set, and it matches kind. nDefault serves
// Integer rows and pszDefault serves String rows; every String row in kRows gives a non-null text,
// even if it is empty.
struct Row {
    const char* label;
    Kind kind;
    int CPSK31Settings::*pInt;
    QString CPSK31Settings::*pString;
    int nDefault;
    const char* pszDefault;
};

// The row order fixes the row numbers used by the Row* accessors and the order in which Exchange
// walks the options. The label text is part of the stored value name, so editing a label, even its
// dots, moves the value to a new name and the old stored value is no longer read. Each label is 32
// characters long: "PSK31 ", the member, a blank, padding dots and a colon.
const Row kRows[] = {
    {"PSK31 m_eSpeed ................:", Kind::Integer, &CPSK31Settings::m_eSpeed, nullptr, 0, nullptr},
    {"PSK31 m_bTagsPerChannel .......:", Kind::Integer, &CPSK31Settings::m_bTagsPerChannel, nullptr, 0, nullptr},
    {"PSK31 m_colBrowserBackground ..:", Kind::Integer, &CPSK31Settings::m_colBrowserBackground, nullptr, int(RGB(0, 0, 0)), nullptr},
    {"PSK31 m_colBrowserChBorder ....:", Kind::Integer, &CPSK31Settings::m_colBrowserChBorder, nullptr, int(RGB(255, 255, 255)), nullptr},
    {"PSK31 m_colBrowserChInside ....:", Kind::Integer, &CPSK31Settings::m_colBrowserChInside, nullptr, int(RGB(128, 128, 128)), nullptr},
    {"PSK31 m_colBrowserChText ......:", Kind::Integer, &CPSK31Settings::m_colBrowserChText, nullptr, int(RGB(255, 255, 255)), nullptr},
    {"PSK31 m_colBrowserChConnector .:", Kind::Integer, &CPSK31Settings::m_colBrowserChConnector, nullptr, int(RGB(255, 255, 255)), nullptr},
    {"PSK31 m_colBrowserChSignal ....:", Kind::Integer, &CPSK31Settings::m_colBrowserChSignal, nullptr, int(RGB(255, 255, 255)), nullptr},
    {"PSK31 m_colBrowserChNoSignal ..:", Kind::Integer, &CPSK31Settings::m_colBrowserChNoSignal, nullptr, int(RGB(128, 128, 128)), nullptr},
    {"PSK31 m_colBrowserSeTickNone ..:", Kind::Integer, &CPSK31Settings::m_colBrowserSeTickNone, nullptr, int(RGB(255, 0, 0)), nullptr},
    {"PSK31 m_colBrowserSeTickSome ..:", Kind::Integer, &CPSK31Settings::m_colBrowserSeTickSome, nullptr, int(RGB(255, 255, 0)), nullptr},
    {"PSK31 m_strBrowserFont ........:", Kind::String, nullptr, &CPSK31Settings::m_strBrowserFont, 0, "Courier New,8,0,0"},
    {"PSK31 m_strBrowserNewline .....:", Kind::String, nullptr, &CPSK31Settings::m_strBrowserNewline, 0, ". "},
    {"PSK31 m_nBrowserThChars .......:", Kind::Integer, &CPSK31Settings::m_nBrowserThChars, nullptr, 10, nullptr},
    {"PSK31 m_nBrowserThInactive ....:", Kind::Integer, &CPSK31Settings::m_nBrowserThInactive, nullptr, 30, nullptr},
    {"PSK31 m_nBrowserThSearch ......:", Kind::Integer, &CPSK31Settings::m_nBrowserThSearch, nullptr, 5, nullptr},
    {"PSK31 m_nBrowserTextRepeats ...:", Kind::Integer, &CPSK31Settings::m_nBrowserTextRepeats, nullptr, 1, nullptr},
    {"PSK31 m_bBrowserShVectorData ..:", Kind::Integer, &CPSK31Settings::m_bBrowserShVectorData, nullptr, 1, nullptr},
    {"PSK31 m_bBrowserAlwaysOpt .....:", Kind::Integer, &CPSK31Settings::m_bBrowserAlwaysOpt, nullptr, 0, nullptr},
    {"PSK31 m_bBrowserShSignalLvl ...:", Kind::Integer, &CPSK31Settings::m_bBrowserShSignalLvl, nullptr, 1, nullptr},
    {"PSK31 m_bBrowserShowChNum .....:", Kind::Integer, &CPSK31Settings::m_bBrowserShowChNum, nullptr, 1, nullptr},
    {"PSK31 m_bBrowserToolbarStates .:", Kind::Integer, &CPSK31Settings::m_bBrowserToolbarStates, nullptr, 0, nullptr},
    {"PSK31 m_bBrowserAnimate .......:", Kind::Integer, &CPSK31Settings::m_bBrowserAnimate, nullptr, 1, nullptr},
    {"PSK31 m_strLocator ............:", Kind::String, nullptr, &CPSK31Settings::m_strLocator, 0, ""},
    {"PSK31 m_bLocChannelDistance ...:", Kind::Integer, &CPSK31Settings::m_bLocChannelDistance, nullptr, 1, nullptr},
    {"PSK31 m_bLocChannelHeading ....:", Kind::Integer, &CPSK31Settings::m_bLocChannelHeading, nullptr, 1, nullptr},
    {"PSK31 m_bLocSuperDistance .....:", Kind::Integer, &CPSK31Settings::m_bLocSuperDistance, nullptr, 1, nullptr},
    {"PSK31 m_bLocSuperHeading ......:", Kind::Integer, &CPSK31Settings::m_bLocSuperHeading, nullptr, 0, nullptr},
    {"PSK31 m_bLocUnits .............:", Kind::Integer, &CPSK31Settings::m_bLocUnits, nullptr, 1, nullptr},
    {"PSK31 m_bLocOrbisk ............:", Kind::Integer, &CPSK31Settings::m_bLocOrbisk, nullptr, 1, nullptr},
    {"PSK31 m_strExtLogbookClass ....:", Kind::String, nullptr, &CPSK31Settings::m_strExtLogbookClass, 0, ""},
    {"PSK31 m_bExtLogbookEnable .....:", Kind::Integer, &CPSK31Settings::m_bExtLogbookEnable, nullptr, 0, nullptr},
    {"PSK31 m_nExtLogbookMsgId ......:", Kind::Integer, &CPSK31Settings::m_nExtLogbookMsgId, nullptr, 0, nullptr},
    {"PSK31 m_nExtLogbookLPARAM .....:", Kind::Integer, &CPSK31Settings::m_nExtLogbookLPARAM, nullptr, 0, nullptr},
    {"PSK31 m_nExtLogbookWPARAM .....:", Kind::Integer, &CPSK31Settings::m_nExtLogbookWPARAM, nullptr, 0, nullptr},
    {"PSK31 m_strCWString ...........:", Kind::String, nullptr, &CPSK31Settings::m_strCWString, 0, ""},
    {"PSK31 m_nCWSpeed ..............:", Kind::Integer, &CPSK31Settings::m_nCWSpeed, nullptr, 1, nullptr},
    {"PSK31 m_bCWEnable .............:", Kind::Integer, &CPSK31Settings::m_bCWEnable, nullptr, 0, nullptr},
    {"PSK31 m_strAutosaveDir ........:", Kind::String, nullptr, &CPSK31Settings::m_strAutosaveDir, 0, ""},
    {"PSK31 m_bAutosaveAddDate ......:", Kind::Integer, &CPSK31Settings::m_bAutosaveAddDate, nullptr, 1, nullptr},
    {"PSK31 m_bAutosaveAppend .......:", Kind::Integer, &CPSK31Settings::m_bAutosaveAppend, nullptr, 1, nullptr},
    {"PSK31 m_bAutosaveEnable .......:", Kind::Integer, &CPSK31Settings::m_bAutosaveEnable, nullptr, 0, nullptr},
    {"PSK31 m_bClearTxText ..........:", Kind::Integer, &CPSK31Settings::m_bClearTxText, nullptr, 0, nullptr},
    {"PSK31 m_bCompressBlankLines ...:", Kind::Integer, &CPSK31Settings::m_bCompressBlankLines, nullptr, 1, nullptr},
    {"PSK31 m_bCompressSpaces .......:", Kind::Integer, &CPSK31Settings::m_bCompressSpaces, nullptr, 1, nullptr},
    {"PSK31 m_nDecayClock ...........:", Kind::Integer, &CPSK31Settings::m_nDecayClock, nullptr, 30, nullptr},
    {"PSK31 m_nDecayIMD .............:", Kind::Integer, &CPSK31Settings::m_nDecayIMD, nullptr, 30, nullptr},
    {"PSK31 m_bPTTFT817 .............:", Kind::Integer, &CPSK31Settings::m_bPTTFT817, nullptr, 0, nullptr},
    {"PSK31 m_bPTTRVL ...............:", Kind::Integer, &CPSK31Settings::m_bPTTRVL, nullptr, 0, nullptr},
    {"PSK31 m_nPTTMode ..............:", Kind::Integer, &CPSK31Settings::m_nPTTMode, nullptr, 0, nullptr},
    {"PSK31 m_nPTTPort ..............:", Kind::Integer, &CPSK31Settings::m_nPTTPort, nullptr, 1, nullptr},
    {"PSK31 m_nFFTMode ..............:", Kind::Integer, &CPSK31Settings::m_nFFTMode, nullptr, 10, nullptr},
    {"PSK31 m_nFFTSmoothing .........:", Kind::Integer, &CPSK31Settings::m_nFFTSmoothing, nullptr, 1, nullptr},
    {"PSK31 m_bInactiveString .......:", Kind::Integer, &CPSK31Settings::m_bInactiveString, nullptr, 1, nullptr},
    {"PSK31 m_nInactiveInterval .....:", Kind::Integer, &CPSK31Settings::m_nInactiveInterval, nullptr, 5000, nullptr},
    {"PSK31 m_bTxBackspace ..........:", Kind::Integer, &CPSK31Settings::m_bTxBackspace, nullptr, 1, nullptr},
    {"PSK31 m_nTxDelay ..............:", Kind::Integer, &CPSK31Settings::m_nTxDelay, nullptr, 100, nullptr},
    {"PSK31 m_bTxRxExternal .........:", Kind::Integer, &CPSK31Settings::m_bTxRxExternal, nullptr, 1, nullptr},
    {"PSK31 m_bTxBasic ..............:", Kind::Integer, &CPSK31Settings::m_bTxBasic, nullptr, 1, nullptr},
    {"PSK31 m_nTxSendChars ..........:", Kind::Integer, &CPSK31Settings::m_nTxSendChars, nullptr, 0, nullptr},
    {"PSK31 m_bDate .................:", Kind::Integer, &CPSK31Settings::m_bDate, nullptr, 0, nullptr},
    {"PSK31 m_bUTC ..................:", Kind::Integer, &CPSK31Settings::m_bUTC, nullptr, 1, nullptr},
    {"PSK31 m_bOverloadAdjust 1 .....:", Kind::Integer, &CPSK31Settings::m_bOverloadAdjust, nullptr, 0, nullptr},
    {"PSK31 m_bRxEmoticons ..........:", Kind::Integer, &CPSK31Settings::m_bRxEmoticons, nullptr, 1, nullptr},
    {"PSK31 m_bRxSlashZero ..........:", Kind::Integer, &CPSK31Settings::m_bRxSlashZero, nullptr, 1, nullptr},
    {"PSK31 m_nRxSquelch ............:", Kind::Integer, &CPSK31Settings::m_nRxSquelch, nullptr, 0, nullptr},
    {"PSK31 m_nSoundcardNum .........:", Kind::Integer, &CPSK31Settings::m_nSoundcardNum, nullptr, 0, nullptr},
    {"PSK31 m_bSoundcardEchoInput ...:", Kind::Integer, &CPSK31Settings::m_bSoundcardEchoInput, nullptr, 0, nullptr},
    {"PSK31 m_bSoundcardEchoOutput ..:", Kind::Integer, &CPSK31Settings::m_bSoundcardEchoOutput, nullptr, 1, nullptr},
    {"PSK31 m_nSoundcardClockAdjust .:", Kind::Integer, &CPSK31Settings::m_nSoundcardClockAdjust, nullptr, 0, nullptr},
    {"PSK31 m_colSigActive ..........:", Kind::Integer, &CPSK31Settings::m_colSigActive, nullptr, int(RGB(255, 255, 255)), nullptr},
    {"PSK31 m_colSigBackground ......:", Kind::Integer, &CPSK31Settings::m_colSigBackground, nullptr, int(RGB(192, 192, 192)), nullptr},
    {"PSK31 m_colSigGripper .........:", Kind::Integer, &CPSK31Settings::m_colSigGripper, nullptr, int(RGB(0, 0, 0)), nullptr},
    {"PSK31 m_colSigSquelch .........:", Kind::Integer, &CPSK31Settings::m_colSigSquelch, nullptr, int(RGB(128, 128, 128)), nullptr},
    {"PSK31 m_colRxBg ...............:", Kind::Integer, &CPSK31Settings::m_colRxBg, nullptr, int(RGB(255, 250, 241)), nullptr},
    {"PSK31 m_colRxRx ...............:", Kind::Integer, &CPSK31Settings::m_colRxRx, nullptr, int(RGB(64, 64, 0)), nullptr},
    {"PSK31 m_colRxTx ...............:", Kind::Integer, &CPSK31Settings::m_colRxTx, nullptr, int(RGB(0, 0, 0)), nullptr},
    {"PSK31 m_colRxTi ...............:", Kind::Integer, &CPSK31Settings::m_colRxTi, nullptr, int(RGB(96, 96, 96)), nullptr},
    {"PSK31 m_nSentText .............:", Kind::Integer, &CPSK31Settings::m_nSentText, nullptr, 4, nullptr},
    {"PSK31 m_strFontRxRx ...........:", Kind::String, nullptr, &CPSK31Settings::m_strFontRxRx, 0, "Courier New,10,1,0"},
    {"PSK31 m_strFontRxTx ...........:", Kind::String, nullptr, &CPSK31Settings::m_strFontRxTx, 0, "Courier New,10,0,0"},
    {"PSK31 m_strFontRxTi ...........:", Kind::String, nullptr, &CPSK31Settings::m_strFontRxTi, 0, "Courier New,10,0,0"},
    {"PSK31 m_colDisplayBack ........:", Kind::Integer, &CPSK31Settings::m_colDisplayBack, nullptr, int(RGB(0, 0, 0)), nullptr},
    {"PSK31 m_colDisplayText ........:", Kind::Integer, &CPSK31Settings::m_colDisplayText, nullptr, int(RGB(255, 255, 255)), nullptr},
    {"PSK31 m_bDisableScreenSaver ...:", Kind::Integer, &CPSK31Settings::m_bDisableScreenSaver, nullptr, 0, nullptr},
    {"PSK31 m_nDisplaySpectrumHeight :", Kind::Integer, &CPSK31Settings::m_nDisplaySpectrumHeight, nullptr, 35, nullptr},
    {"PSK31 m_nDisplayMax ...........:", Kind::Integer, &CPSK31Settings::m_nDisplayMax, nullptr, 3000, nullptr},
    {"PSK31 m_nDisplayMin ...........:", Kind::Integer, &CPSK31Settings::m_nDisplayMin, nullptr, 100, nullptr},
    {"PSK31 m_nDisplayMode ..........:", Kind::Integer, &CPSK31Settings::m_nDisplayMode, nullptr, 0, nullptr},
    {"PSK31 m_bDisplayGrid ..........:", Kind::Integer, &CPSK31Settings::m_bDisplayGrid, nullptr, 1, nullptr},
    {"PSK31 m_bDisplayRealFrequency .:", Kind::Integer, &CPSK31Settings::m_bDisplayRealFrequency, nullptr, 0, nullptr},
    {"PSK31 m_bDisplaySpectrum ......:", Kind::Integer, &CPSK31Settings::m_bDisplaySpectrum, nullptr, 1, nullptr},
    {"PSK31 m_bInputEnable ..........:", Kind::Integer, &CPSK31Settings::m_bInputEnable, nullptr, 0, nullptr},
    {"PSK31 m_nInputOffset ..........:", Kind::Integer, &CPSK31Settings::m_nInputOffset, nullptr, 0, nullptr},
    {"PSK31 m_bInputRepeat ..........:", Kind::Integer, &CPSK31Settings::m_bInputRepeat, nullptr, 0, nullptr},
    {"PSK31 m_bOutputEnable .........:", Kind::Integer, &CPSK31Settings::m_bOutputEnable, nullptr, 0, nullptr},
    {"PSK31 m_bOutputAppend .........:", Kind::Integer, &CPSK31Settings::m_bOutputAppend, nullptr, 0, nullptr},
    {"PSK31 m_nOutputLimit ..........:", Kind::Integer, &CPSK31Settings::m_nOutputLimit, nullptr, 100, nullptr},
    {"PSK31 m_strDisplayFont ........:", Kind::String, nullptr, &CPSK31Settings::m_strDisplayFont, 0, "Courier New,8,0,1"},
    {"PSK31 m_strDisplayColourFile ..:", Kind::String, nullptr, &CPSK31Settings::m_strDisplayColourFile, 0, ""},
    {"PSK31 m_strColourTable ........:", Kind::String, nullptr, &CPSK31Settings::m_strColourTable, 0, ""},
    {"PSK31 m_strInputWaveFile ......:", Kind::String, nullptr, &CPSK31Settings::m_strInputWaveFile, 0, ""},
    {"PSK31 m_strOutputWaveFile .....:", Kind::String, nullptr, &CPSK31Settings::m_strOutputWaveFile, 0, ""},
    {"PSK31 m_bLogbookConfirm .......:", Kind::Integer, &CPSK31Settings::m_bLogbookConfirm, nullptr, 1, nullptr},
    {"PSK31 m_bLogbookEnable1 .......:", Kind::Integer, &CPSK31Settings::m_bLogbookEnable1, nullptr, 0, nullptr},
    {"PSK31 m_bLogbookEnable2 .......:", Kind::Integer, &CPSK31Settings::m_bLogbookEnable2, nullptr, 0, nullptr},
    {"PSK31 m_bLogbookInclude1 ......:", Kind::Integer, &CPSK31Settings::m_bLogbookInclude1, nullptr, 0, nullptr},
    {"PSK31 m_bLogbookInclude2 ......:", Kind::Integer, &CPSK31Settings::m_bLogbookInclude2, nullptr, 0, nullptr},
    {"PSK31 m_strLogbookFile1 .......:", Kind::String, nullptr, &CPSK31Settings::m_strLogbookFile1, 0, ""},
    {"PSK31 m_strLogbookFile2 .......:", Kind::String, nullptr, &CPSK31Settings::m_strLogbookFile2, 0, ""},};
// Derived from the array itself, so the assertion below catches any row that is added or removed.
constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));
// Adding a row also needs a member and accessors in the header, plus this count raised to match.
static_assert(kRowCount == 110, "the option table has 110 rows");

// Put in front of each label to form the value name, for example "PSK31Options 2.2 PSK31 m_eSpeed
// ................:".
const QString kValuePrefix = QStringLiteral("PSK31Options 2.2 ");

// Piecewise-linear course of one colour component over the 256 entries of the
// default waterfall ramp: black, rising blue, a dip of the blue while red and
// green come up, then on to white.
struct Knot {
    int index;
    int value;
};
// Returns the value at index on the polyline through knots, which must ascend by index. Example
// with kRed and index 61: the segment is {58,0} to {64,11}, num = 11*3 = 33, den = 6, step =
// (66+6)/12 = 6, so the result is 6. With count 1 the loop is skipped and the single knot's value
// comes back.
int Interpolate(const Knot* knots, int count, int index)
{
    // The first knot at or past index closes the segment. An index below the first knot would
    // extrapolate from the first segment, but only 0 to 255 is passed.
    for (int k = 1; k < count; ++k) {
        if (index <= knots[k].index) {
            const Knot& a = knots[k - 1];
            const Knot& b = knots[k];
            // A repeated knot index makes a jump, and this check keeps den from being zero.
            if (b.index == a.index)
                return b.value;
            // Rounded to the nearest integer, halves upwards.
            const int num = (b.value - a.value) * (index - a.index);
            const int den = b.index - a.index;
            // A negative step is rounded on its magnitude. Example with kBlue at index 68: num =
            // -36*4 = -144, den = 32, (288+32)/64 = 5, so the step is -5 and the value is 195-5 =
            // 190.
            const int step = num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
            return a.value + step;
        }
    }
    // Past the last knot the value stays constant.
    return knots[count - 1].value;
}
// Every list starts at index 0 and ends at 255, so each table index falls inside a segment.
const Knot kRed[] = {{0, 0}, {58, 0}, {64, 11}, {96, 39}, {128, 95}, {160, 151}, {192, 187}, {224, 219}, {255, 255}};
const Knot kGreen[] = {{0, 0}, {58, 0}, {64, 11}, {96, 51}, {128, 115}, {160, 179}, {192, 203}, {224, 227}, {255, 255}};
// Blue is flat from 98 to 101 and from 151 to the end, so several consecutive entries share the
// same blue value.
const Knot kBlue[] = {{0, 0},    {1, 0},     {32, 123},  {54, 211},  {56, 203}, {64, 195},
                      {96, 159}, {98, 155},  {101, 155}, {128, 207}, {151, 255}, {255, 255}};

// A function-local static is built on first use. A QPointer becomes null when its widget is
// destroyed, so a destroyed main window fails the check in SaveAndAnnounceSettings and is skipped.
QPointer<QWidget>& BroadcastTarget()
{
    static QPointer<QWidget> target;
    return target;
}
// Stays null until SetOptionsPagesRefresher is called, and SaveAndBroadcastSettings then skips the
// refresh.
void (*g_pfnRefreshPages)() = nullptr;

} // namespace

// Because the defaults are applied here, a new object never keeps the zero values of the member
// initializers, and its colour table holds the default ramp.
CPSK31Settings::CPSK31Settings()
{
    Exchange(Defaults);
}

void CPSK31Settings::Exchange(int nMode)
{
    // The ramp is rebuilt before the loop. The loop then sets m_strColourTable to its empty
    // default, so the text and the table differ until the next Save.
    if (nMode == Defaults)
        SetDefaultColourTable();
    // The text is produced before the loop so that the m_strColourTable row writes the table as it
    // stands now, not an older text.
    if (nMode == SaveRegistry)
        m_strColourTable = FormatColourTable();

    CRegistry registry;
    for (const Row& row : kRows) {
        // The full name is built again on each pass, even for Defaults, where it is not used.
        const QString name = kValuePrefix + QLatin1String(row.label);
        switch (nMode) {
        case Defaults:
            if (row.kind == Kind::Integer)
                this->*row.pInt = row.nDefault;
            else
                this->*row.pString = QString::fromLatin1(row.pszDefault);
            break;
        case LoadRegistry:
            if (row.kind == Kind::Integer)
                this->*row.pInt = registry.GetInt(name, row.nDefault);
            else
                this->*row.pString = registry.GetString(name, QString::fromLatin1(row.pszDefault));
            break;
        case SaveRegistry:
            if (row.kind == Kind::Integer)
                registry.WriteInt(name, this->*row.pInt);
            else
                registry.WriteString(name, this->*row.pString);
            break;
        // Any other mode still constructs the registry object and walks every row, but changes
        // nothing.
        default:
            break;
        }
    }

    if (nMode == LoadRegistry) {
        // Parsing has to come after the loop, because m_strColourTable is only read inside it. An
        // empty stored text leaves the table as it was: the constructor's ramp, or whatever it
        // last held.
        ParseColourTable(m_strColourTable);
        // Wave-file input never survives a restart.
        m_bInputEnable = 0;
    }
}

COLORREF CPSK31Settings::GetColour(int nIndex) const
{
    // An index outside 0..255 reads as 0, the packing of red, green and blue all zero.
    return nIndex >= 0 && nIndex < 256 ? m_colColourTable[nIndex] : 0;
}

void CPSK31Settings::SetColour(int nIndex, COLORREF colour)
{
    // Writes to an out-of-range index are dropped without any notice. The text form is not updated
    // until the next Save.
    if (nIndex >= 0 && nIndex < 256)
        m_colColourTable[nIndex] = colour;
}

void CPSK31Settings::SetDefaultColourTable()
{
    // Every entry is built from three independent interpolations. Example: entry 61 gives red 6,
    // green 6 and blue 198, from blue on the {56,203} to {64,195} segment: -8*5/8 = -5.
    for (int i = 0; i < 256; ++i)
        m_colColourTable[i] = RGB(Interpolate(kRed, int(std::size(kRed)), i),
                                  Interpolate(kGreen, int(std::size(kGreen)), i),
                                  Interpolate(kBlue, int(std::size(kBlue)), i));
}

QString CPSK31Settings::FormatColourTable() const
{
    QStringList items;
    items.reserve(256);
    // The loop covers all 256 entries, so the output always has 256 items, and nothing is escaped.
    // Example: default entry 61 becomes "6 6 198".
    for (COLORREF c : m_colColourTable)
        items.append(QStringLiteral("%1 %2 %3").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c)));
    return items.join(QLatin1Char(','));
}

void CPSK31Settings::ParseColourTable(const QString& strText)
{
    // An empty text changes nothing. A non-empty text that splits into fewer items changes only
    // the leading entries.
    if (strText.isEmpty())
        return;
    const QStringList items = strText.split(QLatin1Char(','));
    // The i <= 255 bound caps the writes at the table size. Items past 256 are ignored, and an
    // empty item between two commas is parsed as 0 0 0.
    for (int i = 0; i < items.size() && i <= 255; ++i) {
        // "%d %d %d": each number that cannot be read counts as 0.
        int v[3] = {0, 0, 0};
        const QByteArray item = items[i].toLatin1();
        // The return value is not checked. A missing or unreadable number keeps its 0, so "12 34"
        // yields blue 0.
        std::sscanf(item.constData(), "%d %d %d", &v[0], &v[1], &v[2]);
        // Each component is reduced to its low byte and packed with red lowest, green next and
        // blue third. Example: "300 -1 7" gives 44 + 255*256 + 7*65536.
        m_colColourTable[i] = COLORREF(v[0] & 0xFF) + COLORREF(v[1] & 0xFF) * 256 + COLORREF(v[2] & 0xFF) * 65536;
    }
}

int CPSK31Settings::RowCount()
{
    return kRowCount;
}

QString CPSK31Settings::RowValueName(int nRow)
{
    // An out-of-range row gives an empty name instead of failing.
    return nRow >= 0 && nRow < kRowCount ? kValuePrefix + QLatin1String(kRows[nRow].label) : QString();
}

QString CPSK31Settings::RowMember(int nRow)
{
    if (nRow < 0 || nRow >= kRowCount)
        return {};
    // The label is "PSK31 " + member + blank + dots + ":".
    QString label = QLatin1String(kRows[nRow].label).mid(6);
    return label.left(label.indexOf(QLatin1Char(' ')));
}

bool CPSK31Settings::RowIsString(int nRow)
{
    return nRow >= 0 && nRow < kRowCount && kRows[nRow].kind == Kind::String;
}

QString CPSK31Settings::RowText(int nRow) const
{
    if (nRow < 0 || nRow >= kRowCount)
        return {};
    const Row& row = kRows[nRow];
    // Integers are written in decimal, so the default of m_nInactiveInterval reads "5000".
    return row.kind == Kind::String ? this->*row.pString : QString::number(this->*row.pInt);
}

void CPSK31Settings::SetRowText(int nRow, const QString& strValue)
{
    if (nRow < 0 || nRow >= kRowCount)
        return;
    const Row& row = kRows[nRow];
    if (row.kind == Kind::String)
        this->*row.pString = strValue;
    else
        this->*row.pInt = strValue.toInt();
}

CPSK31Settings& CurrentSettings()
{
    // Built with defaults on first call. It holds stored values only after Load has been called on
    // it.
    static CPSK31Settings settings;
    return settings;
}

CPSK31Settings& PreviousSettings()
{
    // A separate instance, also built with defaults, so it matches the current settings until
    // either one changes.
    static CPSK31Settings settings;
    return settings;
}

void SetSettingsBroadcastTarget(QWidget* pMainWindow)
{
    // Replaces any earlier target. A null pointer makes SaveAndAnnounceSettings skip both
    // messages.
    BroadcastTarget() = pMainWindow;
}

void SetOptionsPagesRefresher(void (*pfnRefresh)())
{
    // Replaces any earlier callback. Passing null turns the refresh off.
    g_pfnRefreshPages = pfnRefresh;
}

void SaveAndAnnounceSettings()
{
    // Saving also rewrites CurrentSettings().m_strColourTable from its colour table, so the copy
    // at the end carries matching text.
    CurrentSettings().Save();
    CSettingsFileCheck::CheckAfterChange();
    QWidget* target = BroadcastTarget();
    // With no live main window, only the save, the file check and the copy below take place.
    if (target) {
        // The copy to PreviousSettings comes after these calls. Any handler that runs inside them
        // still sees the old values there and can compare them against the current ones.
        SendMessageToDescendants(target, RegisteredMessage::nMsgOptions, 0, 0, true);
        PostRegisteredMessage(target, RegisteredMessage::nMsgLocator, 0, 0);
    }
    // The previous values become an in-memory copy of what was just applied.
    // Re-reading them from the store would clear the wave-file input flag
    // there, so every later, unrelated change would look like a sound-card
    // change and restart the card (rewinding the input file).
    PreviousSettings() = CurrentSettings();
}

// The page refresh runs last, after PreviousSettings already equals CurrentSettings.
void SaveAndBroadcastSettings()
{
    SaveAndAnnounceSettings();
    if (g_pfnRefreshPages)
        g_pfnRefreshPages();
}
