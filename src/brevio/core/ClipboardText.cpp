/*
 * Answers whether a clipboard mode holds text from a per-mode cache. A cached answer is reused
 * until the clipboard's changed signal marks it unknown or it is more than a second old.
 */
#include "brevio/core/ClipboardText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>

namespace {

struct Answer {
    bool known = false;
    bool text = false;
    QElapsedTimer age;
};

Answer& AnswerFor(QClipboard::Mode mode)
{
    // Three slots are indexed by the mode modulo 3, one for each of Qt's clipboard modes.
    static Answer answers[3];
    static bool watching = false;
    // The connection is made once, on the first call; with the clipboard as context, the lambda
    // lasts as long as the clipboard does.
    if (!watching) {
        watching = true;
        QObject::connect(QApplication::clipboard(), &QClipboard::changed, QApplication::clipboard(),
                         [](QClipboard::Mode changed) { answers[int(changed) % 3].known = false; });
    }
    return answers[int(mode) % 3];
}

} // namespace

bool ClipboardHasText(QClipboard::Mode mode)
{
    Answer& answer = AnswerFor(mode);
    // The answer is asked again when it is unknown or older than 1000 ms.
    if (!answer.known || answer.age.elapsed() > 1000) {
        const QMimeData* data = QApplication::clipboard()->mimeData(mode);
        // When there is no mime data, the clipboard counts as holding no text.
        answer.text = data && data->hasText();
        answer.known = true;
        answer.age.start();
    }
    return answer.text;
}
