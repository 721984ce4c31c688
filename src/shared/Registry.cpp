/*
 * Stores the program's settings as named values in the section that Section() gives in the
 * settings store. Integers, strings and byte data go to the store directly. Bools, dialog-control
 * values, integer arrays, rectangles and floats are built on those, as text or as ints under
 * derived names. Every write then calls CSettingsFileCheck::CheckSoon, so a settings file that
 * cannot be written gets reported.
 */
#include "shared/Registry.h"

#include "platform/SettingsStore.h"
#include "shared/SettingsFileCheck.h"

#include <QVariant>
#include <charconv>
#include <limits>

using platform::SettingsStore;

CRegistry& GetRegistry()
{
    // A function-local static: it is built on the first call and shared by every caller after
    // that.
    static CRegistry registry;
    return registry;
}

// Reads like a 32-bit atol. For " -12abc" it skips the space, takes the sign, reads 12, stops at
// 'a' and returns -12.
int32_t RegistryAtol(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops adding digits once the value passes 2^31, so the int64 cannot overflow.
        // "99999999999" stops there and returns INT32_MAX; "-2147483648" reaches exactly 2^31, and
        // negated it still fits.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    // 32-bit long saturates on overflow.
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

int CRegistry::GetInt(const QString& name, int nDefault) const
{
    const QVariant v = SettingsStore::value(Section(), name);
    if (!v.isValid())
        return nDefault;
    bool ok = false;
    // A stored value that is missing or not numeric gives nDefault.
    const qlonglong n = v.toLongLong(&ok);
    if (!ok)
        return nDefault;
    // A DWORD value: the stored 32 bits.
    return int(int32_t(uint32_t(uint64_t(n))));
}

void CRegistry::WriteInt(const QString& name, int nValue) const
{
    SettingsStore::setValue(Section(), name, nValue);
    // A value the file cannot take is told, not lost without a word.
    CSettingsFileCheck::CheckSoon();
}

bool CRegistry::GetBool(const QString& name, bool bDefault) const
{
    // Only a stored 1 is true; 2 or -1 read as false.
    return GetInt(name, bDefault ? 1 : 0) == 1;
}

void CRegistry::WriteBool(const QString& name, int nValue) const
{
    WriteInt(name, nValue);
}

QString CRegistry::GetString(const QString& name, const QString& strDefault) const
{
    const QVariant v = SettingsStore::value(Section(), name);
    if (!v.isValid())
        return strDefault;
    return v.toString();
}

void CRegistry::WriteString(const QString& name, const QString& strText) const
{
    SettingsStore::setValue(Section(), name, strText);
    CSettingsFileCheck::CheckSoon();
}

QString CRegistry::DialogValueName(uint32_t nDialogId, uint32_t nControlId)
{
    // For dialog 5 and control 7 the name is "Dialog 5 Control 7".
    return QStringLiteral("Dialog %1 Control %2").arg(nDialogId).arg(nControlId);
}

int CRegistry::GetDialogInt(uint32_t nDialogId, uint32_t nControlId, int nDefault) const
{
    return GetInt(DialogValueName(nDialogId, nControlId), nDefault);
}

void CRegistry::WriteDialogInt(uint32_t nDialogId, uint32_t nControlId, int nValue) const
{
    WriteInt(DialogValueName(nDialogId, nControlId), nValue);
}

QString CRegistry::GetDialogString(uint32_t nDialogId, uint32_t nControlId, const QString& strDefault) const
{
    return GetString(DialogValueName(nDialogId, nControlId), strDefault);
}

void CRegistry::WriteDialogString(uint32_t nDialogId, uint32_t nControlId, const QString& strText) const
{
    WriteString(DialogValueName(nDialogId, nControlId), strText);
}

void CRegistry::WriteIntArray(const QString& name, const QList<uint32_t>& values) const
{
    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i)
            text += QLatin1Char(',');
        // Each value is written as signed, so {1, 4294967295} becomes "1,-1".
        text += QString::number(int32_t(values[i]));
    }
    WriteString(name, text);
}

void CRegistry::GetIntArray(const QString& name, QList<uint32_t>& values) const
{
    values.clear();
    // A missing or empty value leaves the list empty.
    const QString text = GetString(name, QString());
    if (text.isEmpty())
        return;
    // Each piece goes through RegistryAtol, so "1,,x3" reads as {1,0,0}.
    for (const QString& piece : text.split(QLatin1Char(',')))
        values.append(uint32_t(RegistryAtol(piece.toLatin1())));
}

void CRegistry::WriteRect(const QString& name, const RECT& rect) const
{
    // Stored as "<name> rect" in the order top, bottom, left, right; GetRect reads back in that
    // same order.
    WriteIntArray(name + QStringLiteral(" rect"),
                  {uint32_t(rect.top), uint32_t(rect.bottom), uint32_t(rect.left), uint32_t(rect.right)});
}

RECT CRegistry::GetRect(const QString& name, const RECT& rectDefault) const
{
    QList<uint32_t> values;
    GetIntArray(name + QStringLiteral(" rect"), values);
    // A stored list with other than 4 numbers, or no list at all, gives rectDefault.
    if (values.size() != 4)
        return rectDefault;
    RECT rect;
    rect.top = int32_t(values[0]);
    rect.bottom = int32_t(values[1]);
    rect.left = int32_t(values[2]);
    rect.right = int32_t(values[3]);
    return rect;
}

void CRegistry::WriteStringArray(const QString& name, const QStringList& strings) const
{
    QByteArray data;
    for (const QString& s : strings) {
        // Each string becomes Latin-1 followed by a zero byte: {"a","bc"} is stored as "a\0bc\0"
        // under name + "A".
        data += s.toLatin1();
        data += '\0';
    }
    SettingsStore::setValue(Section(), name + QLatin1Char('A'), data);
    CSettingsFileCheck::CheckSoon();
}

void CRegistry::GetStringArray(const QString& name, QStringList& strings) const
{
    const QByteArray data = SettingsStore::value(Section(), name + QLatin1Char('A')).toByteArray();
    strings.clear();
    // The value's length bounds every string: a last string without its zero
    // byte ends at the end of the data instead of running past it.
    qsizetype offset = 0;
    while (offset < data.size()) {
        qsizetype end = data.indexOf('\0', offset);
        if (end < 0)
            end = data.size();
        // "a\0bc\0" gives "a" (offset 0 to 1), then "bc" (offset 2 to 4), and ends when offset
        // reaches 5. A stored empty string, as in "a\0\0", comes back as "".
        strings.append(QString::fromLatin1(data.constData() + offset, end - offset));
        offset = end + 1;
    }
}

void CRegistry::WriteFloat(const QString& name, float fValue) const
{
    // The "%f" form keeps six decimals, so 1.5 is stored as "1.500000".
    WriteString(name, QString::asprintf("%f", double(fValue)));
}

float CRegistry::GetFloat(const QString& name, float fDefault) const
{
    const QString text = GetString(name, QString());
    if (text.isEmpty())
        return fDefault;
    // atof's reading, but always with a point: the stored form does not follow the locale.
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    // from_chars does not take a leading '+', so it is skipped here.
    if (p < end && *p == '+')
        ++p;
    double value = 0.0;
    // Text that does not start with a number gives 0, not fDefault, as atof would.
    if (std::from_chars(p, end, value).ec != std::errc())
        return 0.0f;
    return float(value);
}

void CRegistry::DeleteAllValues() const
{
    // Removes every value name listed in the section.
    for (const QString& name : SettingsStore::valueNames(Section()))
        SettingsStore::remove(Section(), name);
}
