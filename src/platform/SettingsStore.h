#pragma once
#include <QStringList>
#include <QVariant>

namespace platform {

// The program's settings key (what the design keeps in the registry under the
// current user). Sections and value names are kept exactly; characters that
// QSettings would treat as structure ('/', '\\') are escaped inside names.
class SettingsStore {
public:
    static QString escapeName(const QString& name);
    static QString unescapeName(const QString& name);

    static QVariant value(const QString& section, const QString& name, const QVariant& fallback = {});
    static void setValue(const QString& section, const QString& name, const QVariant& value);
    static bool contains(const QString& section, const QString& name);
    static void remove(const QString& section, const QString& name);
    static QStringList valueNames(const QString& section);
    // The whole key of the program (reset at start-up).
    static void removeProgramKey();
    // Writes pending values to disk (also done at exit and from the event loop).
    static void sync();
    // The same, telling whether the file holds them now: FALSE when it could
    // not be written, with why ("Operation not permitted"). Values not written
    // are kept and go with the next write that works.
    static bool syncChecked(QString* pstrWhy = nullptr);
    // Writes what is pending and lets the file go, as the application
    // object's end does: the file's format lives in a registry of Qt's own
    // that static destruction may end before a settings object left over.
    // A later use opens the file again.
    static void finish();
    // The file the settings are kept in.
    static QString fileName();
    // Why the settings file found at start could not be read ("it holds
    // UTF-16 text ..."), or nothing. Such a file is left as it is: the values
    // of this run live beside it and are not written over it.
    static QString unreadableWhy();

    // Tests point the store at a private folder.
    static void setRootForTesting(const QString& folder);
};

} // namespace platform
