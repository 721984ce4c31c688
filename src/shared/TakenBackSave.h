#pragma once
// The editors of macros, tags and alarms copy their work into the program's
// collection before they write its file. When that write fails or is
// refused, the program holds work the editor still shows as unsaved; a
// Cancel the operator confirms then takes it back: the collection returns
// to what it held before that copy, and nothing of the cancelled work is
// written to the file later.
#include "shared/DefinitionFileGuard.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <utility>

class CTakenBackFile {
public:
    // Before the copy: whether a write of the file was kept already.
    static bool IsKept(const QString& strPath);
    // After the collection was put back: a write kept since (bKeptBefore
    // false) that never went in is dropped, as the file holds what the
    // collection holds again; otherwise (a kept write went in meanwhile, or
    // one was kept before) the collection is written again through resave,
    // told without a second box.
    static void Restore(const CDefinitionFileGuard& guard, const QString& strPath, bool bKeptBefore,
                        const std::function<void()>& resave);
};

// Store: the program's collection (CopyFrom, Guard, DefaultPath).
template <class Store>
class CTakenBackSave {
public:
    explicit CTakenBackSave(Store& live) : m_live(live) {}

    // Just before the editor's work is copied into the collection.
    void BeforeCopy()
    {
        if (m_bAhead)
            return;
        m_before.CopyFrom(m_live);
        m_bKeptBefore = CTakenBackFile::IsKept(Store::DefaultPath());
    }
    // After the save: written or not.
    void AfterSave(bool bWritten) { m_bAhead = !bWritten; }
    // Whether the collection holds work whose save failed.
    bool IsAhead() const { return m_bAhead; }
    // The operator cancelled: the collection as before, its file as well.
    // resave writes the collection without a second box.
    void TakeBack(const std::function<void()>& resave)
    {
        if (!m_bAhead)
            return;
        m_bAhead = false;
        m_live.CopyFrom(m_before);
        CTakenBackFile::Restore(m_live.Guard(), Store::DefaultPath(), m_bKeptBefore, resave);
    }
    // The editor's OK: its work saved (save), it closes. What could not be
    // saved stays in view, to be saved again or cancelled. With nothing
    // changed (bChanged false) there is nothing to lose: it closes, the
    // collection taken back, nothing left to be written or named as lost.
    void Ok(QDialog& editor, bool bChanged, const std::function<bool()>& save, const std::function<void()>& resave)
    {
        if (save()) {
            editor.done(QDialog::Accepted);
            return;
        }
        if (bChanged)
            return;
        TakeBack(resave);
        editor.done(QDialog::Rejected);
    }

private:
    Store& m_live;
    Store m_before;
    bool m_bKeptBefore = false;
    bool m_bAhead = false;
};
