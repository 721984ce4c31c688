/*
 * Helpers used by the options pages, none of which touches a widget. They parse integer text the
 * way C's atoi does and check unsigned fields against a range, with a ready message. They map
 * stored settings to radio-button indices and back, and format slider labels. They also read a
 * colour table from a text file, turn degrees, minutes and seconds into a six-character grid
 * locator, and build the text of a sample program for the external logbook link. ScanInt is the
 * shared number reader behind ReadLeadingInt, the colour file and the locator checks.
 */
#include "brevio/tools/options/OptionsLogic.h"

#include "brevio/core/Locator.h"

#include <QIODevice>
#include <algorithm>
#include <climits>
#include <cmath>

namespace PskOptions {

namespace {

// Matches the six characters that C's isspace treats as blank in the C locale.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// Reads an optionally signed decimal number at pos (after blanks); false
// when no digit follows. The value saturates.
bool ScanInt(const QByteArray& text, int& pos, long long& value)
{
    // pos is moved past leading blanks even when no number follows and false is returned.
    while (pos < text.size() && IsBlank(QLatin1Char(text[pos])))
        ++pos;
    int p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || text[p] < '0' || text[p] > '9')
        return false;
    long long v = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        // Once v reaches 1e11, further digits are still consumed but ignored, so v stays below
        // 1e12 and cannot overflow. For example, "12345678901234" keeps 123456789012 and skips the
        // last two digits.
        if (v < 100000000000LL)
            v = v * 10 + (text[p] - '0');
        ++p;
    }
    // pos is left just after the last digit, so a caller can scan the next number on the same
    // line.
    value = negative ? -v : v;
    pos = p;
    return true;
}

} // namespace

// Reads leading blanks, a sign and digits, and ignores any trailing text. The result is 0 when no
// digit is found, and it is clamped to the int range: "  -42abc" gives -42, "x5" gives 0, and
// "9999999999" gives INT_MAX.
int ReadLeadingInt(const QString& strText)
{
    const QByteArray text = strText.toLatin1();
    int pos = 0;
    long long value = 0;
    if (!ScanInt(text, pos, value))
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

QString NotUnsignedMessage()
{
    return QStringLiteral("Please enter a positive integer.");
}

QString RangeMessage(long long nMin, long long nMax)
{
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(nMin).arg(nMax);
}

UnsignedField ReadUnsignedField(const QString& strText, unsigned nMin, unsigned nMax)
{
    UnsignedField field;
    const QString text = strText.trimmed();
    bool digitsOnly = !text.isEmpty();
    for (QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool ok = false;
    const unsigned long long value = digitsOnly ? text.toULongLong(&ok) : 0;
    // A value over 32 bits, such as "4294967296", counts as not unsigned rather than out of range.
    if (!digitsOnly || !ok || value > 0xFFFFFFFFULL) {
        field.result = UnsignedField::kNotUnsigned;
        field.message = NotUnsignedMessage();
        return field;
    }
    field.value = unsigned(value);
    if (field.value < nMin || field.value > nMax) {
        field.result = UnsignedField::kOutOfRange;
        field.message = RangeMessage(nMin, nMax);
    }
    return field;
}

// Each '@' becomes four spaces, and the whole line is indented by four more, so topic lines sit
// under their page caption in the sheet's list.
QString TopicLineText(const QString& strLine)
{
    QString line = strLine;
    line.replace(QLatin1Char('@'), QStringLiteral("    "));
    return QStringLiteral("    ") + line;
}

// The list's width is the widest text plus a fixed margin of 25.
int ListWidthExtra(int nWidestText)
{
    return nWidestText + 25;
}

// Speeds 1 to 4 map to buttons 0 to 3, and any other speed selects button 0. CwSpeedValue is the
// inverse, and it gives 1 for a button outside 0 to 3, so speed 7 comes back as 1.
int CwSpeedButton(int nSpeed)
{
    return nSpeed >= 1 && nSpeed <= 4 ? nSpeed - 1 : 0;
}

int CwSpeedValue(int nButton)
{
    return nButton >= 0 && nButton <= 3 ? nButton + 1 : 1;
}

// Cards 0 to 3 have their own buttons, and every other value (for example -1) maps to button 4.
// SoundcardValue turns button 4, or any other index, back into -1.
int SoundcardButton(int nCard)
{
    return nCard >= 0 && nCard <= 3 ? nCard : 4;
}

int SoundcardValue(int nButton)
{
    return nButton >= 0 && nButton <= 3 ? nButton : -1;
}

// FT817 wins when both flags are set: (1, 1) gives button 1, and PttOptionValues then clears bRVL.
int PttOptionButton(int bFT817, int bRVL)
{
    if (bFT817)
        return 1;
    return bRVL ? 2 : 0;
}

void PttOptionValues(int nButton, int& bFT817, int& bRVL)
{
    bFT817 = nButton == 1 ? 1 : 0;
    bRVL = nButton == 2 ? 1 : 0;
}

// Integer division truncates toward zero: 250 gives 2, and -150 gives -1.
int HundredsPosition(int nValue)
{
    return nValue / 100;
}

// Modes 0 and 1 have their own buttons, and any other value goes to button 2. FftModeValue returns
// nClipping for button 2, so mode 5 comes back as whatever clipping value the caller passes.
int FftModeButton(int nMode)
{
    if (nMode == 0)
        return 0;
    return nMode == 1 ? 1 : 2;
}

int FftModeValue(int nButton, int nClipping)
{
    if (nButton == 0)
        return 0;
    return nButton == 1 ? 1 : nClipping;
}

// Only 1 and 10 to 200 are recognised. Any other value, such as 0, 5 or 300, selects button 0. For
// button 2, SquelchValue takes the slider's value.
int SquelchButton(int nSquelch)
{
    if (nSquelch == 1)
        return 1;
    return nSquelch >= 10 && nSquelch <= 200 ? 2 : 0;
}

int SquelchValue(int nButton, int nSlider)
{
    if (nButton == 1)
        return 1;
    return nButton == 2 ? nSlider : 0;
}

// Bit values are bold 1, italic 2, strike 4 and underline 8, so bold with strike gives 5.
int SentTextBits(bool bBold, bool bItalic, bool bStrike, bool bUnderline)
{
    return (bBold ? 1 : 0) | (bItalic ? 2 : 0) | (bStrike ? 4 : 0) | (bUnderline ? 8 : 0);
}

// Each step is 10 ms: position 3 reads "30 ms", and 0 reads "None".
QString TxDelayLabel(int nPosition)
{
    return nPosition == 0 ? QStringLiteral("None") : QStringLiteral("%1 ms").arg(nPosition * 10);
}

QString SecondsLabel(int nPosition)
{
    return QStringLiteral("%1 s").arg(nPosition);
}

QString PercentLabel(int nPosition)
{
    return QStringLiteral("%1%").arg(nPosition);
}

QString WaveInputDevicesText(int nCount)
{
    return QStringLiteral("Waveform-audio input devices present: %1").arg(nCount);
}

QString StoredBrowserNewline(const QString& strText)
{
    // An empty text is stored as a single space, so the stored value is never empty.
    return strText.isEmpty() ? QStringLiteral(" ") : strText;
}

// Reads at most 256 lines of "r g b" integers. The first line fills table[255], the next
// table[254], and so on. Returns the number of lines read, and entries past the end of the file
// are left untouched.
int ReadColourFile(QIODevice& file, COLORREF table[256])
{
    int entries = 0;
    for (int i = 0; i < 256; ++i) {
        // One line of at most 255 characters; a longer one goes on as the next.
        QByteArray line;
        bool any = false;
        char c = 0;
        // A '\r' is dropped, so CRLF files read the same as LF files.
        while (line.size() < 255 && file.getChar(&c)) {
            any = true;
            if (c == '\n')
                break;
            if (c != '\r')
                line.append(c);
        }
        // any is false only at end of file, so a blank line still counts as an entry, as black.
        if (!any)
            break;
        int values[3] = {0, 0, 0};
        int pos = 0;
        for (int& v : values) {
            long long read = 0;
            // A component missing from the line stays 0.
            if (!ScanInt(line, pos, read))
                break;
            v = int(read);
        }
        // Only the low eight bits are kept: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
        table[255 - i] = RGB(values[0] & 0xFF, values[1] & 0xFF, values[2] & 0xFF);
        ++entries;
    }
    return entries;
}

namespace {

// "5" becomes "05", "" becomes "00", and longer texts are unchanged.
QString PadTwo(const QString& strText)
{
    return strText.size() >= 2 ? strText : QString(2 - strText.size(), QLatin1Char('0')) + strText;
}

double ReadDecimal(const QString& strText)
{
    bool ok = false;
    const double value = strText.trimmed().toDouble(&ok);
    // When the whole text isn't a number, its leading integer is used instead: "12abc" gives 12.
    return ok ? value : double(ReadLeadingInt(strText));
}

// Held far off the globe but within range, so a text such as "1e300" still
// gives a position, and the outcome "Error".
long long WholeSeconds(double dSeconds)
{
    constexpr double kFarOff = 1e12;
    // NaN fails this test too and is treated as far off to the south or west.
    if (!(dSeconds > -kFarOff))
        return (long long)-kFarOff;
    return (long long)std::min(dSeconds, kFarOff);
}

// Seconds of arc, so the usual whole-second position is counted exactly.
double Seconds(const QString& deg, const QString& min, const QString& sec)
{
    // For example, 51, 30 and 15 give 183600 + 1800 + 15 = 185415 seconds.
    return ReadDecimal(deg) * 3600 + ReadDecimal(min) * 60 + ReadDecimal(sec);
}

} // namespace

LocatorOutcome ComputeLocator(const LocatorInput& input)
{
    // Minute and second texts are padded into the outcome whether or not the computation succeeds,
    // so the fields can show "07" for "7".
    LocatorOutcome out;
    out.latMin = PadTwo(input.latMin);
    out.latSec = PadTwo(input.latSec);
    out.lonMin = PadTwo(input.lonMin);
    out.lonSec = PadTwo(input.lonSec);
    // Only upper limits are checked here, on the whole-number part of each text, before any
    // arithmetic is done.
    if (ReadLeadingInt(input.latDeg) > 90 || ReadLeadingInt(out.latMin) > 60 || ReadLeadingInt(out.latSec) > 60) {
        out.status = QStringLiteral("Latitude: invalid");
        return out;
    }
    if (ReadLeadingInt(input.lonDeg) > 180 || ReadLeadingInt(out.lonMin) > 60 || ReadLeadingInt(out.lonSec) > 60) {
        out.status = QStringLiteral("Longitude: invalid");
        return out;
    }
    double latitude = Seconds(input.latDeg, out.latMin, out.latSec);
    double longitude = Seconds(input.lonDeg, out.lonMin, out.lonSec);
    // Southern latitudes are negated, and so are eastern longitudes, so a western longitude stays
    // positive.
    if (input.bSouth)
        latitude = -latitude;
    if (input.bEast)
        longitude = -longitude;
    // Squares begin on whole seconds (east and north of them), so a part of a
    // second never carries a position across one.
    const QString locator = LatLongSecondsToLocator(WholeSeconds(std::ceil(longitude)),
                                                    WholeSeconds(std::floor(latitude)))
                                .toUpper();
    // The pole and the far edge of the grid (90 degrees, 180 degrees with
    // minutes) fall outside the locator alphabet.
    if (locator.size() != 6 || !IsValidLocator(locator)) {
        // No locator is set in the outcome, and bComputed stays false.
        out.status = QStringLiteral("Error");
        return out;
    }
    out.bComputed = true;
    out.locator = locator;
    return out;
}

QString ExternalLogbookSampleName()
{
    return QStringLiteral("External Logbook Code Sample.txt");
}

QStringList ExternalLogbookSample(bool bEnable, const QString& strClass, unsigned nMsgId, unsigned nLParam,
                                  unsigned nWParam)
{
    // WM_USER is 1024 in the Windows API. nMsgId 5 therefore prints "UINT nMsgId = 1029;   //
    // WM_USER + 5".
    constexpr unsigned kWmUser = 1024;
    QStringList lines;
    lines << QStringLiteral("//")
          << QStringLiteral("// PSK31 Brevio - external logbook notification")
          << QStringLiteral("//")
          << QStringLiteral("// After every entry written to its logbook files PSK31 Brevio finds the")
          << QStringLiteral("// top-level window of the class below and posts it the message below.")
          << QStringLiteral("// The receiving program answers nothing; nothing is retried.")
          << QStringLiteral("//")
          << QString()
          << QStringLiteral("// The link is switched on and off on the \"Logbook 2\" options page.")
          << QStringLiteral("BOOL bEnable = %1;").arg(bEnable ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
          << QStringLiteral("if (!bEnable)")
          << QStringLiteral("    return;")
          << QString()
          << QStringLiteral("// Any window title; no parent and no child to start after.")
          << QStringLiteral("HWND hWnd = ::FindWindowEx(NULL, NULL, \"%1\", NULL);").arg(strClass)
          << QStringLiteral("if (hWnd == NULL)")
          << QStringLiteral("    return;")
          << QString()
          << QStringLiteral("UINT nMsgId = %1;   // WM_USER + %2").arg(kWmUser + nMsgId).arg(nMsgId)
          << QStringLiteral("LPARAM lParam = %1;").arg(nLParam)
          << QStringLiteral("WPARAM wParam = %1;").arg(nWParam)
          << QString()
          << QStringLiteral("::PostMessage(hWnd, nMsgId, wParam, lParam);");
    // strClass is inserted into the string literal exactly as given.
    return lines;
}

} // namespace PskOptions
