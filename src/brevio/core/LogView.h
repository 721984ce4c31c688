#pragma once
#include <QMdiSubWindow>
#include <QPlainTextEdit>

// The log window: an MDI child showing the program's running log, one
// time-stamped line per entry. Never saved; lost at exit.
class CPSK31BrevioDoc {
public:
    virtual ~CPSK31BrevioDoc() = default;
};

class CPSK31BrevioView : public QPlainTextEdit {
    Q_OBJECT
public:
    // The edit commands' ids.
    enum : int { kSave = 57603, kPrint = 57607, kCopy = 57634, kCut = 57635, kPaste = 57637 };
    explicit CPSK31BrevioView(QWidget* parent = nullptr);
    ~CPSK31BrevioView() override;

    // Registers the view as the application's log and writes "Logfile ready".
    void OnInitialUpdate();
    // One line: a line break before every line but the first, then
    // "%H:%M:%S " unless the text is empty, then the text.
    void AppendLine(const QString& strText);
    void Erase();
    int GetLength() const { return m_nLength; }
    // The log view when its frame is the window in front, else nullptr.
    static CPSK31BrevioView* InFront(const QMdiSubWindow* pActive);
    // The edit commands while the log is in front: Copy copies what is
    // selected; Cut, Paste, Save and Print have nothing to do. False for
    // the other commands.
    bool UpdateCommand(int nCommand, bool& bEnabled) const;
    bool OnCommand(int nCommand);

private:
    int m_nLength = 0;
};

// The log's frame: titled "Logfile"; its close button hides it.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
