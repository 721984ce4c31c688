/*
 * Keeps one settings object and moves every saved option between its members and one of several
 * places through a single table that Exchange builds on each call: the built-in defaults, the
 * registry, a buffer of text lines for export and import, and a colour-only import that checks
 * each value's range. Each row ties a label to one member and its default, and one pass over all
 * 91 rows does the work of the chosen mode. ExportLines, ImportLines and ImportColours fill or
 * empty m_lines around that pass. IsOptionsFile runs an import on a throwaway instance to see
 * whether any label matches.
 */
#include "corvane/core/Settings.h"

#include "platform/DataFolder.h"
#include "shared/ProgramFolders.h"
#include "shared/Registry.h"
#include "shared/SettingsFileCheck.h"
#include "shared/ui/ColourGradient.h"

#include <algorithm>

namespace {
// Each row in the table sets exactly one of pInt and pString. Exchange chooses integer or string
// handling by whether pInt is non-null, using nDefault for the first and strDefault for the
// second.
struct Row {
    const char* name;
    int* pInt;           // integer-sized member, or
    QString* pString;    // string member
    int nDefault;
    const char* strDefault;
    bool bSoundFile = false;  // default is the program's own folder + the name, when loading
};

// atol of the settings-file text, reading the full 32 bits so that values
// written as unsigned come back unchanged.
int parseNumber(const QString& text)
{
    // Leading blanks are skipped: a space, or any character from tab to carriage return.
    const QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-'))
        negative = bytes[i++] == '-';
    uint64_t value = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        value = (value * 10 + uint64_t(bytes[i] - '0')) & 0xFFFFFFFFFFull;
    if (negative)
        value = uint64_t(0) - value;
    // Only the low 32 bits are kept, so "4294967295" and "-1" both give -1. Export writes members
    // as unsigned, and this reads them back to the same bits.
    return int(int32_t(uint32_t(value)));
}
} // namespace

// Created on the first call and shared by every later caller.
CSettings& GetSettings()
{
    static CSettings settings;
    return settings;
}

// For example, "m_bArrowKeys" (12 characters) plus a blank makes 13, and 17 dots plus the colon
// bring it to 31. The import cases compare exactly 31 characters, so a name must stay within 29
// characters to be found.
QString CSettings::Label(const char* memberName)
{
    QString label = QString::fromLatin1(memberName) + QLatin1Char(' ');
    while (label.size() < 30)
        label += QLatin1Char('.');
    return label + QLatin1Char(':');
}

// The ranges are set before Exchange(kDefaults) because their rows take the current member as
// their default. kDefaults therefore writes each range back onto itself, and kLoad falls back to
// the range already held.
CSettings::CSettings()
{
    static const int ranges[12] = {100000,   33000000, 76000000, 108000000, 137000000, 420000000,
                                   33000000, 56000000, 108000000, 137000000, 154000000, 470000000};
    for (int i = 0; i < 12; ++i)
        m_nFreqRanges[i] = ranges[i];
    Exchange(kDefaults);
}

void CSettings::Exchange(int nMode)
{
    // The table is rebuilt on each call because it holds pointers into this instance. Its order is
    // the order of exported lines. The COLORREF members are reached through int pointers, so they
    // are read and written as integers.
    const Row rows[] = {
        {"m_bArrowKeys", &m_bArrowKeys, nullptr, 0, nullptr},
        {"m_bDisableScreenSaver", &m_bDisableScreenSaver, nullptr, 0, nullptr},
        {"m_bLargeFreqFont", &m_bLargeFreqFont, nullptr, 1, nullptr},
        {"m_bFadeWindows", &m_bFadeWindows, nullptr, 0, nullptr},
        {"m_bFaveMarkers", &m_bFaveMarkers, nullptr, 0, nullptr},
        {"m_bLogMemWrite", &m_bLogMemWrite, nullptr, 1, nullptr},
        {"m_bPowerDown", &m_bPowerDown, nullptr, 1, nullptr},
        {"m_bRxFavourite", &m_bRxFavourite, nullptr, 1, nullptr},
        {"m_bTxFavourite", &m_bTxFavourite, nullptr, 0, nullptr},
        {"m_bTreeSingleExpand", &m_bTreeSingleExpand, nullptr, 0, nullptr},
        {"m_bTuningDialHideScanning", &m_bTuningDialHideScanning, nullptr, 1, nullptr},
        {"m_bTuningDialSwitchVFO", &m_bTuningDialSwitchVFO, nullptr, 1, nullptr},
        {"m_bTuningDialHighlightBand", &m_bTuningDialHighlightBand, nullptr, 1, nullptr},
        {"m_bTuningDialSnapFrequency", &m_bTuningDialSnapFrequency, nullptr, 1, nullptr},
        {"m_colColButtonFace", reinterpret_cast<int*>(&m_colColButtonFace), nullptr, int(0xAFAFAF), nullptr},
        {"m_colColButtonFaceSel", reinterpret_cast<int*>(&m_colColButtonFaceSel), nullptr, int(0x808080), nullptr},
        {"m_colColButtonText", reinterpret_cast<int*>(&m_colColButtonText), nullptr, int(0x000000), nullptr},
        {"m_colColButtonTextSel", reinterpret_cast<int*>(&m_colColButtonTextSel), nullptr, int(0xFFFFFF), nullptr},
        {"m_colDspBackground", reinterpret_cast<int*>(&m_colDspBackground), nullptr, int(0x000000), nullptr},
        {"m_colDspForeground", reinterpret_cast<int*>(&m_colDspForeground), nullptr, int(0xFFFFFF), nullptr},
        {"m_colFreqBackground", reinterpret_cast<int*>(&m_colFreqBackground), nullptr, int(0xF5FFFF), nullptr},
        {"m_colFreqForeground", reinterpret_cast<int*>(&m_colFreqForeground), nullptr, int(0x000000), nullptr},
        {"m_colSMeterBar", reinterpret_cast<int*>(&m_colSMeterBar), nullptr, int(0x000040), nullptr},
        {"m_colTuningDialBackground", reinterpret_cast<int*>(&m_colTuningDialBackground), nullptr, int(0xF5FFFF), nullptr},
        {"m_colTuningDialForeground", reinterpret_cast<int*>(&m_colTuningDialForeground), nullptr, int(0x000000), nullptr},
        {"m_colTuningDialSliderColour", reinterpret_cast<int*>(&m_colTuningDialSliderColour), nullptr, int(0x000080), nullptr},
        {"m_colTxBarMeterBackground", reinterpret_cast<int*>(&m_colTxBarMeterBackground), nullptr, int(0x101010), nullptr},
        {"m_colTxBarMeterForeground", reinterpret_cast<int*>(&m_colTxBarMeterForeground), nullptr, int(0xFFFFFF), nullptr},
        {"m_eBand70CM", &m_eBand70CM, nullptr, 8, nullptr},
        {"m_eBand2M", &m_eBand2M, nullptr, 6, nullptr},
        {"m_eBand6M", &m_eBand6M, nullptr, 4, nullptr},
        {"m_eBand20M", &m_eBand20M, nullptr, 11, nullptr},
        {"m_eBand40M", &m_eBand40M, nullptr, 2, nullptr},
        {"m_eBand80M", &m_eBand80M, nullptr, 0, nullptr},
        {"m_nButtonLED", &m_nButtonLED, nullptr, 0, nullptr},
        {"m_bClarifierOff", &m_bClarifierOff, nullptr, 1, nullptr},
        {"m_bNotifyCommsLost", &m_bNotifyCommsLost, nullptr, 0, nullptr},
        {"m_nCommsUpdateInterval", &m_nCommsUpdateInterval, nullptr, 200, nullptr},
        {"m_strPort", nullptr, &m_strPort, 0, "COM1"},
        {"m_strSpeed", nullptr, &m_strSpeed, 0, "38400"},
        {"m_strRxString", nullptr, &m_strRxString, 0, "- Rx -"},
        {"m_strTxString", nullptr, &m_strTxString, 0, "- Tx -"},
        {"m_bShowClock", &m_bShowClock, nullptr, 1, nullptr},
        {"m_nClockFormat", &m_nClockFormat, nullptr, 0, nullptr},
        {"m_nClockZone", &m_nClockZone, nullptr, 0, nullptr},
        {"m_nTxMeterDecayHang", &m_nTxMeterDecayHang, nullptr, 1000, nullptr},
        {"m_nTxMeterDecayRate", &m_nTxMeterDecayRate, nullptr, 300, nullptr},
        {"m_bWhiteStickAuto", &m_bWhiteStickAuto, nullptr, 0, nullptr},
        {"m_bWhiteStickFull", &m_bWhiteStickFull, nullptr, 0, nullptr},
        {"m_bWhiteStickOOB", &m_bWhiteStickOOB, nullptr, 0, nullptr},
        {"m_strWhiteStickDot", nullptr, &m_strWhiteStickDot, 0, "point"},
        {"m_strWhiteStickInBand", nullptr, &m_strWhiteStickInBand, 0, "ding.wav", true},
        {"m_strWhiteStickOutOfBand", nullptr, &m_strWhiteStickOutOfBand, 0, "chord.wav", true},
        {"m_bSMeterMono", &m_bSMeterMono, nullptr, 0, nullptr},
        {"m_colSMeter[S1]", reinterpret_cast<int*>(&m_colSMeter[0]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S2]", reinterpret_cast<int*>(&m_colSMeter[1]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S3]", reinterpret_cast<int*>(&m_colSMeter[2]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S4]", reinterpret_cast<int*>(&m_colSMeter[3]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S5]", reinterpret_cast<int*>(&m_colSMeter[4]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S6]", reinterpret_cast<int*>(&m_colSMeter[5]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S7]", reinterpret_cast<int*>(&m_colSMeter[6]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S8]", reinterpret_cast<int*>(&m_colSMeter[7]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S9]", reinterpret_cast<int*>(&m_colSMeter[8]), nullptr, int(0x000000), nullptr},
        {"m_colSMeter[S10]", reinterpret_cast<int*>(&m_colSMeter[9]), nullptr, int(0x0000FF), nullptr},
        {"m_colSMeter[S11]", reinterpret_cast<int*>(&m_colSMeter[10]), nullptr, int(0x0000FF), nullptr},
        {"m_colSMeter[S12]", reinterpret_cast<int*>(&m_colSMeter[11]), nullptr, int(0x0000FF), nullptr},
        {"m_colSMeter[S13]", reinterpret_cast<int*>(&m_colSMeter[12]), nullptr, int(0x0000FF), nullptr},
        {"m_colSMeter[S14]", reinterpret_cast<int*>(&m_colSMeter[13]), nullptr, int(0x0000FF), nullptr},
        {"m_colSMeter[S15]", reinterpret_cast<int*>(&m_colSMeter[14]), nullptr, int(0x0000FF), nullptr},
        {"m_bTxMeterMono", &m_bTxMeterMono, nullptr, 0, nullptr},
        {"m_colTxMeter[TX1]", reinterpret_cast<int*>(&m_colTxMeter[0]), nullptr, int(0xFFFFFF), nullptr},
        {"m_colTxMeter[TX2]", reinterpret_cast<int*>(&m_colTxMeter[1]), nullptr, int(0xFFFFFF), nullptr},
        {"m_colTxMeter[TX3]", reinterpret_cast<int*>(&m_colTxMeter[2]), nullptr, int(0xFFFFFF), nullptr},
        {"m_colTxMeter[TX4]", reinterpret_cast<int*>(&m_colTxMeter[3]), nullptr, int(0xFFFFFF), nullptr},
        {"m_colTxMeter[TX5]", reinterpret_cast<int*>(&m_colTxMeter[4]), nullptr, int(0xFFFFFF), nullptr},
        {"m_colTxMeter[TX6]", reinterpret_cast<int*>(&m_colTxMeter[5]), nullptr, int(0xFFFFFF), nullptr},
        {"m_colTxMeter[TX7]", reinterpret_cast<int*>(&m_colTxMeter[6]), nullptr, int(0x0000FF), nullptr},
        {"m_colTxMeter[TX8]", reinterpret_cast<int*>(&m_colTxMeter[7]), nullptr, int(0x0000FF), nullptr},
        {"m_colTxMeter[TX9]", reinterpret_cast<int*>(&m_colTxMeter[8]), nullptr, int(0x0000FF), nullptr},
        {"m_nFreqRanges[0]", &m_nFreqRanges[0], nullptr, m_nFreqRanges[0], nullptr},
        {"m_nFreqRanges[1]", &m_nFreqRanges[1], nullptr, m_nFreqRanges[1], nullptr},
        {"m_nFreqRanges[2]", &m_nFreqRanges[2], nullptr, m_nFreqRanges[2], nullptr},
        {"m_nFreqRanges[3]", &m_nFreqRanges[3], nullptr, m_nFreqRanges[3], nullptr},
        {"m_nFreqRanges[4]", &m_nFreqRanges[4], nullptr, m_nFreqRanges[4], nullptr},
        {"m_nFreqRanges[5]", &m_nFreqRanges[5], nullptr, m_nFreqRanges[5], nullptr},
        {"m_nFreqRanges[6]", &m_nFreqRanges[6], nullptr, m_nFreqRanges[6], nullptr},
        {"m_nFreqRanges[7]", &m_nFreqRanges[7], nullptr, m_nFreqRanges[7], nullptr},
        {"m_nFreqRanges[8]", &m_nFreqRanges[8], nullptr, m_nFreqRanges[8], nullptr},
        {"m_nFreqRanges[9]", &m_nFreqRanges[9], nullptr, m_nFreqRanges[9], nullptr},
        {"m_nFreqRanges[10]", &m_nFreqRanges[10], nullptr, m_nFreqRanges[10], nullptr},
        {"m_nFreqRanges[11]", &m_nFreqRanges[11], nullptr, m_nFreqRanges[11], nullptr},
    };
    // Must match RowCount() in the header, which returns the same 91: a new row needs both
    // changed.
    static_assert(sizeof rows / sizeof rows[0] == 91);

    // Only kLoad and kSave use the registry, but one is opened for every mode.
    CRegistry registry;
    // Export starts from an empty buffer. The import modes read m_lines as the caller left it.
    if (nMode == kExport)
        m_lines.clear();
    for (const Row& row : rows) {
        const QString label = Label(row.name);
        const QString valueName = QStringLiteral("Settings ") + label;
        QString strDefault = row.strDefault ? QString::fromLatin1(row.strDefault) : QString();
        // So under kDefaults the two sound members become empty strings. Only kLoad falls back to
        // the program folder plus the file name.
        if (row.bSoundFile)
            // The sounds ship with the program, beside it (not in the user's data).
            strDefault = nMode == kLoad ? GetProgramFolders().GetProgramFolder() + strDefault : QString();
        switch (nMode) {
        case kDefaults:
            if (row.pInt)
                *row.pInt = row.nDefault;
            else
                *row.pString = strDefault;
            break;
        // The registry value is named "Settings " followed by the label. A value that is missing
        // gives the row's default.
        case kLoad:
            if (row.pInt)
                *row.pInt = registry.GetInt(valueName, row.nDefault);
            else
                *row.pString = registry.GetString(valueName, strDefault);
            break;
        case kSave:
            if (row.pInt)
                registry.WriteInt(valueName, *row.pInt);
            else
                registry.WriteString(valueName, *row.pString);
            break;
        case kImport:
            // Only the first line whose first 31 characters equal the label is used; later lines
            // for the same row are ignored. m_nImported counts rows matched, not lines.
            for (const QString& line : m_lines) {
                if (line.left(31) != label || line.size() < 31)
                    continue;
                // The value follows the label and one blank; a line that
                // ends with the label holds an empty value.
                const QString value = line.mid(32);
                if (row.pInt)
                    *row.pInt = parseNumber(value);
                else
                    *row.pString = value;
                ++m_nImported;
                break;
            }
            break;
        // Only integer rows named "m_col..." and the m_nButtonLED row are touched. Every other
        // member keeps its value.
        case kImportColours: {
            const QString name = QString::fromLatin1(row.name);
            const bool lamp = name == QLatin1String("m_nButtonLED");
            if (!row.pInt || !(lamp || name.startsWith(QLatin1String("m_col"))))
                break;
            for (const QString& line : m_lines) {
                if (line.left(31) != label || line.size() < 31)
                    continue;
                const QString text = line.mid(32).trimmed();
                // The value is trimmed, then must be digits only, so "-1", "+5" or "0x10" is
                // refused. toULongLong also clears the flag when the number is too large for it.
                bool number = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
                const qulonglong value = number ? text.toULongLong(&number) : 0;
                // A colour accepts 0 to 16777215, so "16777215" is taken and "16777216" refused.
                // The lamp accepts only 0 or 1.
                if (number && value <= (lamp ? 1u : 0xFFFFFFu))
                    *row.pInt = int(value);
                else
                    m_refused << line;
                break;
            }
            break;
        }
        case kExport:
            if (row.pInt)
                m_lines.append(QStringLiteral("%1 %2").arg(label).arg(uint32_t(*row.pInt)));
            else
                m_lines.append(QStringLiteral("%1 %2").arg(label, *row.pString));
            break;
        default:
            break;
        }
    }
    // Written at once: a change the file cannot take (a colour scheme, an
    // option) is told and kept, not lost without a word at the end.
    if (nMode == kSave)
        CSettingsFileCheck::CheckAfterChange();
    // Only a reset to defaults passes the whole S-meter array (indices 0 to 14) and the whole
    // TX-meter array (0 to 8) to CColourGradient. Meter colours that were loaded or imported are
    // left as read.
    if (nMode == kDefaults) {
        CColourGradient(0, 14, m_colSMeter, 15).Fill();
        CColourGradient(0, 8, m_colTxMeter, 9).Fill();
    }
}

void CSettings::ExportLines(QStringList& lines)
{
    // The buffer is left filled after the copy; the next export clears it first.
    Exchange(kExport);
    lines = m_lines;
}

int CSettings::ImportLines(const QStringList& lines)
{
    // The count starts again at zero on each call, so the result covers only these lines.
    m_lines = lines;
    m_nImported = 0;
    Exchange(kImport);
    return m_nImported;
}

void CSettings::ImportColours(const QStringList& lines, QStringList& refused)
{
    // Cleared first so that refused holds only this call's lines.
    m_lines = lines;
    m_refused.clear();
    Exchange(kImportColours);
    refused = m_refused;
}

bool CSettings::IsOptionsFile(const QStringList& lines)
{
    // A "#@filetype=" line whose value is a number other than kOptionsFileKind rejects the lines:
    // "#@filetype=2" passes and "#@filetype=3" fails. A value that is not a number is passed over.
    // The import then runs on a fresh instance, so the global settings are left alone, and it
    // needs at least one label to match.
    static const QString kFileType = QStringLiteral("#@filetype=");
    for (const QString& line : lines) {
        bool ok = false;
        if (line.startsWith(kFileType) && line.mid(kFileType.size()).trimmed().toInt(&ok) != kOptionsFileKind && ok)
            return false;
    }
    return CSettings().ImportLines(lines) > 0;
}
