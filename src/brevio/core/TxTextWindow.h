#pragma once
// The transmit text of a channel window (or of the Super Browser): typed
// text, macros, files and tag values waiting to go on air. The part already
// handed to the engine (the sent part) takes no edit, and shows in its own
// format once on air; the engine is fed one step per echo (SendNext) and
// after each edit (Pump).
#include "brevio/core/TxTextSender.h"

#include <QClipboard>
#include <QRect>
#include <QTextEdit>
#include <functional>

class QMenu;

class CTxTextWindow : public QTextEdit, private CTxTextSender::Host {
    Q_OBJECT
public:
    explicit CTxTextWindow(QWidget* parent = nullptr);
    ~CTxTextWindow() override;

    void StartStop(int nState);
    // 1 when a step went to the engine, else 0.
    virtual int SendNext();
    // The engine echoed a byte it was handed (nByte), as its audio left.
    void OnEcho(int nByte) { m_sender.OnEcho(nByte); }
    // The engine is back in receive: what it held is unsent again.
    void OnReceive() { m_sender.OnReceive(); }
    void Pump() { m_sender.Pump(); }
    // What cannot go on air (OneLine::SendsOnAir) is left out, and said.
    void AddText(const QString& strText, bool bLineEndAfter, bool bOnNewLine);
    // The note at the caret saying what was left out on the way in.
    void SayLeftOut(const QString& strLeftOut);
    void Clear();
    void MarkAllUnsent();
    virtual bool HasUnsent() const { return m_sender.HasUnsent(); }
    int GetUnsentCount() const { return m_sender.GetUnsentCount(); }
    // The next six unsent characters are "[stop]", in any case.
    virtual bool NextIsStop() const { return m_sender.NextIsStop(); }
    virtual void SkipStop() { m_sender.SkipStop(); }
    void ApplyColours();
    bool ReplaceTagInUnsent(const QString& strTitle, const QString& strValue);

    int GetSentCount() const { return m_sender.GetSentCount(); }
    bool IsSending() const { return m_sender.IsSending(); }
    bool IsWaiting() const { return m_sender.IsWaiting(); }
    void SetFormats(const QTextCharFormat& sent, const QTextCharFormat& unsent);
    const QTextCharFormat& GetSentFormat() const { return m_sender.GetSentFormat(); }
    const QTextCharFormat& GetUnsentFormat() const { return m_sender.GetUnsentFormat(); }
    CTxTextSender& Sender() { return m_sender; }

    // The Super Browser's window sends its status texts there.
    void SetSuperBrowser(bool bSuper) { m_bSuperBrowser = bSuper; }
    bool IsSuperBrowser() const { return m_bSuperBrowser; }
    // Where the status texts of a channel window go (its frame's message pane).
    void SetStatusSink(std::function<void(const QString&)> sink) { m_statusSink = std::move(sink); }
    const QString& GetLastStatus() const { return m_strLastStatus; }
    // Whether the owner's over ends by itself once the text is out (its autostop).
    void SetAutoStopSource(std::function<bool()> source) { m_autoStop = std::move(source); }

    // The edit commands of the channel: copy, cut (copies first), paste plain text.
    bool CanCut() const;
    bool CanPaste(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void CutSelection();
    void PasteText(QClipboard::Mode mode = QClipboard::Clipboard);
    bool IsMenuShown() const { return m_bMenuShown; }

    // Every popup menu of the text windows opens through this; tests replace
    // it to pick an entry. Answers the chosen action or none.
    using MenuRunner = std::function<QAction*(QMenu* pMenu, const QPoint& globalPos)>;
    static void SetMenuRunner(MenuRunner runner);
    static QAction* RunMenu(QMenu* pMenu, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    // CTxTextSender::Host
    void SetStatusText(const QString& strText) override;
    void SetCWIdPending(bool bPending) override;
    bool IsMainTransmitting() const override;
    bool IsRadioKeyAwaited() const override;
    bool EndsWhenAllSent() const override { return m_autoStop && m_autoStop(); }
    bool IsOverEnding() const override;

    void Refuse();
    // An edit of the sent part refused, and said at the caret (or where given).
    void RefuseInSent(const QRect& at = QRect());
    // A take-back that would not go out with its over, refused and said why.
    void RefuseTakeBack(const QString& strWhy);
    void AfterEdit();
    // Characters PSK31 cannot carry go from what came in since the last
    // edit, before the engine sees them, and the caret says which.
    void LeaveOutUnsendable();
    void ShowContextMenu(const QPoint& globalPos);

    CTxTextSender m_sender;
    bool m_bSuperBrowser = false;
    bool m_bMenuShown = false;
    QString m_strLastStatus;
    int m_nChangedFrom = -1;  // start of what came in since the last edit
    std::function<void(const QString&)> m_statusSink;
    std::function<bool()> m_autoStop;
};
