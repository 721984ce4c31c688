#pragma once
// The Save Changes window of FT-817 Corvane's Memory Manager, answered as by
// an operator who saves the memory: for the unit tests and for the probe in
// the running program.
#include "corvane/memory/SaveChangesDialog.h"

#include <QCheckBox>

namespace testsupport {

// The memory ticked and saved. With nothing of the memory to save the
// operator can only go back: the window is rejected, and false returned.
inline bool SaveTheMemory(CSaveChangesDialog& save)
{
    QCheckBox* memory = save.GetMemoryCheck();
    if (!memory->isEnabled()) {
        save.reject();
        return false;
    }
    if (!memory->isChecked())
        memory->click();
    save.OnSave();
    return true;
}

} // namespace testsupport
