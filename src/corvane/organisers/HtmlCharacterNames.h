#pragma once
// The characters HTML's named character references stand for: "eacute" is
// U+00E9, "hellip" U+2026. Every name of HTML, matched with its case.
#include <QString>
#include <QStringView>

class CHtmlCharacterNames {
public:
    // The text a name (without '&' and ';') stands for; empty for a name
    // HTML does not have.
    static QString Text(QStringView name);
    // How many names there are.
    static int Count();
    // The longest name.
    static constexpr int kLongestName = 31;
};
