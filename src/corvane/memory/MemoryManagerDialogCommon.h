#pragma once
// What the Memory Manager's own files share.
#include "platform/Prompter.h"

#include <QString>

class QWidget;

namespace memorymanager {

constexpr int kArchiveKind = 5;
// After the three pictures of the bitmap strips, each twice: a record at a
// frequency the radio cannot receive.
constexpr int kUnreceivableImage = 6;

inline int box(QWidget* parent, const QString& text, const QString& caption, int style)
{
    return platform::messageBox(parent, text, caption, style);
}

} // namespace memorymanager
