#pragma once
// Whether the clipboard (or the selection) holds text, as the Paste
// commands' states ask it four times a second. Asking the window system
// each time is a round trip to the clipboard's owner, which at rest was the
// biggest part of what the command updates cost; the answer is kept until
// the clipboard says it changed, and a second at most.
#include <QClipboard>

bool ClipboardHasText(QClipboard::Mode mode);
