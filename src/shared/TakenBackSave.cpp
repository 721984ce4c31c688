#include "shared/TakenBackSave.h"

#include "shared/PendingWrites.h"
#include "shared/TextFile.h"

bool CTakenBackFile::IsKept(const QString& strPath)
{
    return CPendingWrites::IsKept(strPath);
}

void CTakenBackFile::Restore(const CDefinitionFileGuard& guard, const QString& strPath, bool bKeptBefore,
                             const std::function<void()>& resave)
{
    if (guard.IsRefusing(strPath)) {
        // Nothing went over the file; only the note that closing would
        // name the cancelled work as lost.
        if (!bKeptBefore)
            CPendingWrites::Written(strPath);
        return;
    }
    if (!bKeptBefore && CPendingWrites::IsKept(strPath)) {
        CTextFile::ForgetKept(strPath);
        guard.NoteNotBehind();
        return;
    }
    if (resave)
        resave();
}
