// The channel form's commands: transmitting, tuning, AFC, centring, macros,
// tags, the beacon, text files and the logbook entry.
#include "brevio/core/Components.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogbookFile.h"
#include "brevio/core/MacroExpander.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/core/RtfWriter.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/SettingToolbars.h"
#include "brevio/core/TagStore.h"
#include "brevio/core/TxFileText.h"
#include "brevio/core/TxTextWindow.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/PendingWrites.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"
#include "shared/VersionInfo.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/OneLineField.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace {
// Command ids for the Select Macro menu. The range holds 51 ids, so at most the first 51 macros
// are offered, and OnCommand turns an id back into a macro index by subtracting kSelectMacroFirst.
constexpr int kSelectMacroFirst = 33575;
constexpr int kSelectMacroLast = 33625;

// Sets the busy cursor for the life of a scope and restores it on every way out, including early
// returns.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The plain forms of the dialogs, used until the tools supply their own.
int PlainMacroInput(QWidget* parent, const QString& strTitle, const QStringList& names, QStringList& values)
{
    // Returns 1 when the dialog is accepted, with values replaced by the edits' texts in the order
    // of names. Returns 0 on cancel and leaves values untouched. values.value(i) gives an empty
    // string past its end, so values may be shorter than names.
    QDialog dialog(parent);
    dialog.setWindowTitle(strTitle);
    auto* form = new QFormLayout;
    QList<QLineEdit*> edits;
    for (int i = 0; i < names.size(); ++i) {
        auto* edit = new QLineEdit(values.value(i), &dialog);
        // Each edit is held to a single line of file text, so a pasted line end cannot split one
        // placeholder's value.
        OneLine::Keep(edit, OneLine::FileText);
        form->addRow(names[i], edit);
        edits.append(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // Only reached on OK: the old values are dropped so the list matches the edits exactly.
    values.clear();
    for (QLineEdit* edit : edits)
        values.append(edit->text());
    return 1;
}

// The received text with a line end as '\n'.
QString PlainText(const QTextDocument* doc)
{
    QString text;
    // characterCount includes the paragraph separator that ends every document, so one less leaves
    // that final separator out.
    const int len = doc->characterCount() - 1;
    for (int i = 0; i < len; ++i) {
        const QChar c = doc->characterAt(i);
        // Paragraph (U+2029) and line (U+2028) separators both become '\n'. Every other character
        // passes through as it is.
        text.append(c == QChar(0x2029) || c == QChar(0x2028) ? QChar(QLatin1Char('\n')) : c);
    }
    return text;
}
} // namespace

// Steps down from f with wrap-around. For f=1000, min 200, max 2500, it tries peak(990, 200). If
// that answers 990 (nothing found), it searches from the top edge, peak(2500, 1000). Near the
// bottom (f-10 <= min) the search starts at the top down to f+10 instead. Returns f when neither
// search runs, and callers retune only when the answer differs from f.
int CFormRx::PrevSignal(int f, int nMin, int nMax, const std::function<int(int, int)>& peak)
{
    int p;
    if (f - 10 > nMin) {
        p = peak(f - 10, nMin);
        if (p == f - 10 && f < nMax)
            p = peak(nMax, f);
    } else {
        p = f;
        if (f + 10 < nMax)
            p = peak(nMax, f + 10);
    }
    return p;
}

// Mirror of PrevSignal. It steps up from f+10 towards max and, when nothing is found, wraps to
// search from min up to f. Near the top edge it searches from min up to f-10 instead.
int CFormRx::NextSignal(int f, int nMin, int nMax, const std::function<int(int, int)>& peak)
{
    int p;
    if (f + 10 < nMax) {
        p = peak(f + 10, nMax);
        if (p == f + 10 && f > nMin)
            p = peak(nMin, f);
    } else {
        p = f;
        if (nMin < f - 10)
            p = peak(nMin, f - 10);
    }
    return p;
}

void CFormRx::CentreFrequencies(int nDial, int nAudio, int nCentre, int& nNewDial, int& nNewAudio)
{
    // n is the dial that would put the signal exactly at the centre audio frequency. 64-bit
    // arithmetic keeps dial plus audio from overflowing int.
    const int64_t n = int64_t(nDial) - nCentre + nAudio;
    const int64_t r = n % 10;  // the sign of n, as C++ and the radio program have it
    // The remainder moves from the dial to the audio, so dial plus audio stays the same frequency.
    // For dial 14070000, audio 1234 and centre 1500: n=14069734, r=4, new dial 14069730, new audio
    // 1504, and both sums are 14071234.
    nNewDial = int(n - r);
    nNewAudio = int(nCentre + r);
}

// Returns an empty string when sending began. Otherwise it returns the reason the radio gave, and
// the transmit pane keeps its text unsent.
QString CFormRx::StartTransmitting(bool bAutostop)
{
    // The radio first: when it cannot be keyed the text stays unsent.
    if (QString why; !KeyRadio(&why))
        return why;
    BeginSending(bAutostop);
    return QString();
}

// Without a main frame nothing refuses, so this answers true. A refusal with an empty reason still
// answers false but shows nothing.
bool CFormRx::KeyRadio(QString* pWhy)
{
    CMainFrame* frame = GetMainFrame();
    if (QString why; frame && !frame->KeyRadioForTransmit(&why)) {
        if (!why.isEmpty()) {
            // Where a start would show the over, the channel says why not.
            ShowTxPane();
            SetFrameMessage(why);
        }
        if (pWhy)
            *pWhy = why;
        return false;
    }
    return true;
}

bool CFormRx::RefusedDuringCWId()
{
    // The identification ends the over by itself: there is nothing to stop
    // but it (Escape), and a start now would key the radio again for
    // nothing once it ends.
    CMainFrame* frame = GetMainFrame();
    // Returns false when no main frame exists or no CW identification is under way, so the caller
    // goes on as normal.
    if (!frame || !frame->IsSendingCWId())
        return false;
    ShowTxPane();
    SetFrameMessage(CMainFrame::CWIdUnderWayText());
    return true;
}

// Returns true when the start was deferred, which tells the caller to do nothing more now.
bool CFormRx::StartWhenOverEnds(bool bAutostop)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->IsOverEnding())
        return false;
    // The QPointer lets the deferred start find the window gone if it was destroyed while the over
    // ended.
    QPointer<CFormRx> self(this);
    frame->StartWhenOverEnds([self, bAutostop] {
        // Another start may have keyed the radio by then; skipping keeps a second over from
        // starting on top of it.
        if (self && !self->IsOverUnderWay())
            self->StartTransmitting(bAutostop);
    });
    return true;
}

// The order matters: the transmit window starts first, then the frame learns this channel is the
// transmit channel, then the transmit frequency is set, and only then is the engine started. A
// false bAutostop leaves an earlier autostop as it was.
void CFormRx::BeginSending(bool bAutostop)
{
    CMainFrame* frame = GetMainFrame();
    if (bAutostop)
        m_bAutoStop = true;
    // Passes over a "[stop]" standing first, then hands the first steps over.
    m_pTxWindow->StartStop(1);
    if (frame)
        frame->SetTxChannel(m_nChannel);
    ShowTxPane();
    // Unless locked, the transmit frequency follows this channel's current receive frequency at
    // each start.
    if (!m_bTxLocked) {
        m_nTxFrequency = fnGetRXFrequency(m_nChannel);
        fnSetTXFrequency(m_nTxFrequency);
    }
    if (frame)
        frame->StartTransmit(true);
}

// The checks run in order: a CW identification refuses the toggle, an ending over defers it, then
// the toggle stops an over under way or starts a new one.
void CFormRx::ToggleTransmit()
{
    CMainFrame* frame = GetMainFrame();
    if (RefusedDuringCWId())
        return;
    // F1 soon after Escape finds the over still ending: it is a start.
    if (StartWhenOverEnds(false))
        return;
    const bool start = !IsOverUnderWay();
    // Stopping the over also clears autostop, so the next plain start is not an autostop one.
    if (!start) {
        m_pTxWindow->StartStop(0);
        m_bAutoStop = false;
        if (frame)
            frame->StartTransmit(false);
        return;
    }
    StartTransmitting(false);
}

void CFormRx::OnTransmitAutostop()
{
    if (RefusedDuringCWId())
        return;
    if (StartWhenOverEnds(true))
        return;
    // From rest this starts with autostop on. During an over it flips autostop. When autostop is
    // on but nothing is under way it only clears the flag.
    if (!m_bAutoStop && !IsOverUnderWay()) {
        StartTransmitting(true);
        return;
    }
    m_bAutoStop = !m_bAutoStop;
    // Only switching autostop on is reported to the main frame, with the channel and its transmit
    // window.
    if (CMainFrame* frame = GetMainFrame(); frame && m_bAutoStop)
        frame->AutostopSet(m_nChannel, m_pTxWindow);
}

void CFormRx::OnAbort()
{
    // With a main frame the abort goes through it. Without one the DSP is told directly to abort
    // and to drop what is queued.
    if (CMainFrame* frame = GetMainFrame()) {
        frame->AbortTransmit();
        return;
    }
    fnAbortTX();
    fnClearTXBuffer();
}

void CFormRx::OnLockFrequency()
{
    // Locking and unlocking both set the transmit frequency to the present receive frequency.
    // Unlocked, BeginSending sets it again at the next start.
    m_bTxLocked = !m_bTxLocked;
    m_nTxFrequency = fnGetRXFrequency(m_nChannel);
    fnSetTXFrequency(m_nTxFrequency);
}

void CFormRx::OnPrevSignal()
{
    // The search stays within the display range from the settings; fnGetClosestPeak does the peak
    // finding.
    const CPSK31Settings& s = CurrentSettings();
    const int f = fnGetRXFrequency(m_nChannel);
    const int p = PrevSignal(f, s.m_nDisplayMin, s.m_nDisplayMax, [](int a, int b) { return fnGetClosestPeak(a, b); });
    if (p != f) {
        fnSetRXFrequency(p, 0, m_nChannel);
        // Only an actual retune resets the readings and any hand-off; when no other signal is
        // found nothing changes.
        OnRetuned();
    }
}

void CFormRx::OnNextSignal()
{
    const CPSK31Settings& s = CurrentSettings();
    const int f = fnGetRXFrequency(m_nChannel);
    const int p = NextSignal(f, s.m_nDisplayMin, s.m_nDisplayMax, [](int a, int b) { return fnGetClosestPeak(a, b); });
    if (p != f) {
        fnSetRXFrequency(p, 0, m_nChannel);
        OnRetuned();
    }
}

// The DSP gets the limit whatever the channel. It is remembered per channel only once a channel is
// assigned (m_nChannel >= 0).
void CFormRx::SetAFC(int nLimit)
{
    m_lAFC = nLimit;
    fnSetAFCLimit(nLimit, m_nChannel);
    if (m_nChannel >= 0)
        CRegistry().WriteInt(MemberValueName("CFormRx::m_lAFC", m_nChannel), nLimit);
}

namespace {
// 0 stands for "no dial frequency": no main frame, no radio bar, or a frequency that is not
// positive. The centring commands test for it.
int DialFrequency()
{
    CMainFrame* frame = GetMainFrame();
    const CRadioToolBar* radio = frame ? frame->GetRadioBar() : nullptr;
    return radio && radio->GetFrequency() > 0 ? radio->GetFrequency() : 0;
}

// dynamic_cast gives null when the toolbar is absent or of another type; callers check before use.
CCentreFrequencyBar* CentreBar()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CCentreFrequencyBar*>(frame->GetToolBar(CCentreFrequencyBar::kBarId)) : nullptr;
}

CAfcBar* AfcBar()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CAfcBar*>(frame->GetToolBar(CAfcBar::kBarId)) : nullptr;
}
} // namespace

void CFormRx::CentreOnFilter()
{
    // Centring needs both a known dial and an assigned channel; otherwise nothing changes and
    // nothing is pushed for undo.
    const int dial = DialFrequency();
    if (dial == 0 || m_nChannel < 0)
        return;
    const int audio = fnGetRXFrequency(m_nChannel);
    CCentreFrequencyBar* bar = CentreBar();
    // Without the centre-frequency bar the centre is taken as 0.
    const int centre = bar ? bar->GetValue() : 0;
    // The dial and audio lists grow and shrink together, so entry i of each describes the same
    // earlier tuning.
    m_undoDial.append(dial);
    m_undoAudio.append(audio);
    int newDial = 0, newAudio = 0;
    CentreFrequencies(dial, audio, centre, newDial, newAudio);
    // The new dial goes to the radio through the main frame; the new audio frequency goes to this
    // channel's decoder.
    if (CMainFrame* frame = GetMainFrame())
        frame->RadioCommand(10, newDial);
    fnSetRXFrequency(newAudio, 0, m_nChannel);
    RememberFrequency(newAudio);
}

// Undo is last-in-first-out: each call restores the tuning from before the latest centring still
// on the lists.
void CFormRx::UndoCentre()
{
    if (DialFrequency() == 0 || m_undoDial.isEmpty())
        return;
    const int dial = m_undoDial.takeLast();
    const int audio = m_undoAudio.takeLast();
    if (CMainFrame* frame = GetMainFrame())
        frame->RadioCommand(10, dial);
    fnSetRXFrequency(audio, 0, m_nChannel);
    RememberFrequency(audio);
}

void CFormRx::OnAutoscroll()
{
    m_bRxScroll = !m_bRxScroll;
    // Turning autoscroll on posts a request to show the last character. Posting lets it run after
    // the current command has finished.
    if (m_bRxScroll)
        PostRegisteredMessage(this, RegisteredMessage::nMsgShowLastChar, 0, 0);
    if (m_nChannel >= 0)
        CRegistry().WriteInt(MemberValueName("CFormRx::m_bRxScroll", m_nChannel), m_bRxScroll ? 1 : 0);
}

void CFormRx::OnAddCWIdent()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetSendCWId(!frame->GetSendCWId());
}

void CFormRx::OnOpenFile()
{
    // One read at a time: a second Open File while one is reading does nothing, and UpdateCommand
    // also disables the command then.
    if (m_bReadingFile)
        return;
    QString path;
    if (!ChooseTextFileToOpen(this, path, QStringLiteral("Open Text File")))
        return;
    // The text goes where the operator sees it arrive.
    ShowTxPane();
    // Read on a thread of its own: a file on a slow disk, or a long one,
    // does not hold the window.
    m_bReadingFile = true;
    SetFrameMessage(CTxFileText::ReadingMessage(path));
    // The result is shared between the reader thread and the finished handler. The thread writes
    // it and the handler reads it after finished, so it lives as long as either needs it.
    auto result = std::make_shared<CTxFileText::Result>();
    QThread* reader = QThread::create([result, path] { *result = CTxFileText::Read(path); });
    // The form is the context of this connection, so the handler runs on the form's thread, and
    // the connection is dropped if the form goes first.
    connect(reader, &QThread::finished, this, [this, result, path] {
        m_bReadingFile = false;
        TakeOpenedFile(path, *result);
    });
    // The thread object deletes itself once it has finished.
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
}

void CFormRx::TakeOpenedFile(const QString& strPath, const CTxFileText::Result& result)
{
    switch (result.outcome) {
    case CTxFileText::Outcome::Unreadable:
        // The "reading" message is cleared before a refusal is shown, so it does not stay behind
        // the box.
        SetFrameMessage(QString());
        platform::errorBox(this, QStringLiteral("Error opening %1 -").arg(QDir::toNativeSeparators(strPath)),
                           result.strError);
        return;
    case CTxFileText::Outcome::NotText:
        SetFrameMessage(QString());
        platform::messageBox(this, CTxFileText::NotTextMessage(strPath), QStringLiteral("Open Text File"),
                             platform::MB_OK | int(platform::MB_ICONWARNING));
        return;
    case CTxFileText::Outcome::Text:
        break;
    }
    ShowTxPane();
    // An empty text adds nothing, but the left-out note and the taken message still follow.
    if (!result.strText.isEmpty())
        m_pTxWindow->AddText(result.strText, false, true);
    // Left out as the file was read, so that the counts are what the pane holds.
    m_pTxWindow->SayLeftOut(result.strLeftOut);
    SetFrameMessage(CTxFileText::TakenMessage(strPath, result));
    if (result.bCut)
        platform::messageBox(this, CTxFileText::CutMessage(strPath, result), QStringLiteral("Open Text File"),
                             platform::MB_OK | int(platform::MB_ICONWARNING));
}

void CFormRx::OnTag(int nRow)
{
    // -1 means no row was chosen.
    if (nRow == -1)
        return;
    ShowTxPane();
    CMainFrame* frame = GetMainFrame();
    auto* bar = frame ? dynamic_cast<ITagsBar*>(frame->GetTagsBar()) : nullptr;
    QString value;
    // The tags bar gives the value when present. Otherwise the tag store gives it, per channel or
    // shared (-1) as the settings say.
    if (bar) {
        value = bar->GetValueAt(nRow);
    } else if (const CTag* tag = Tags().GetAt(nRow)) {
        value = tag->Value(CurrentSettings().m_bTagsPerChannel ? m_nChannel : -1);
    }
    value = value.trimmed();
    const QString text = m_pTxWindow->Sender().Text();
    // A space separates the value from earlier text. For pane text "CQ", a value "DL1ABC" goes in
    // as " DL1ABC". After "CQ " it goes in as is.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(' ')))
        value.prepend(QLatin1Char(' '));
    m_pTxWindow->AddText(value, false, false);
}

void CFormRx::OnBeacon()
{
    {
        // The busy cursor only covers the preparation. It ends before the beacon tool runs, which
        // may show windows of its own.
        WaitCursor wait;
        ShowTxPane();
        UpdateButtons();
    }
    // Without a beacon tool the command does nothing more; UpdateCommand also disables it then.
    if (!PskComponents().runBeacon)
        return;
    PskComponents().runBeacon(GetFrame() ? static_cast<QWidget*>(GetFrame()) : this, m_pTxWindow->Sender().Text(),
                              m_pTxWindow, this);
    // After the beacon tool returns, a transmission of this channel still running is aborted.
    if (IsTransmittingOnThis())
        OnAbort();
}

// Returns an empty string when the text was started or joined an over. Otherwise it returns why
// nothing started. A stop always aborts.
QString CFormRx::BeaconSend(bool bStart, const QString& strText)
{
    if (!bStart) {
        OnAbort();
        return QString();
    }
    // An over's CW identification ends it: the text would join it only to
    // be dropped unsent as it ends. The beacon rests and says so.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->IsSendingCWId())
        return CMainFrame::CWIdUnderWayText();
    // Already on the air (the operator's own transmission): the text joins
    // it. Otherwise the radio first: when it cannot be keyed the pane keeps
    // what it holds, sent or not.
    const bool joins = IsOverUnderWay();
    if (QString why; !joins && !KeyRadio(&why))
        return why;
    // The pane holds only the beacon's text, all of it marked unsent, so the whole text goes out.
    m_pTxWindow->Clear();
    m_pTxWindow->AddText(strText, false, false);
    m_pTxWindow->MarkAllUnsent();
    // Marks this over as the beacon's, so OnOverEnded drops whatever of it was not sent.
    m_bBeaconOver = true;
    if (!joins)
        BeginSending(false);
    return QString();
}

void CFormRx::OnOverEnded()
{
    // What the beacon did not get on air goes with its next start, never
    // with the operator's next over.
    if (!m_bBeaconOver)
        return;
    m_bBeaconOver = false;
    // Clearing the flag first makes a second end-of-over call do nothing.
    m_pTxWindow->Sender().DropUnsent();
}

void CFormRx::AutosaveText()
{
    // The channel is captured by value, so a late report names the channel the save was made for.
    const int channel = m_nChannel;
    m_autosave.Save(m_path.UnsavedText(), m_nChannel, this,
                    [this, channel](CRxAutosave::Result eResult, const QString& strPath, const QString& strError,
                                    bool bReport) {
                        // Saving again: the error no longer stands.
                        if (eResult == CRxAutosave::Saved) {
                            ClearAutosaveNote();
                            return;
                        }
                        // Other outcomes, and failures not marked for reporting, say nothing.
                        if (eResult != CRxAutosave::Failed || !bReport)
                            return;
                        // Told once; the text stays for the next save.
                        CPSK31App::LogPrintf("Autosave of channel %d to %s failed: %s", channel + 1,
                                             qPrintable(strPath), qPrintable(strError));
                        SetFrameMessage(QStringLiteral("Autosave error: ") + strPath);
                        platform::errorBox(this, QStringLiteral("Autosave to %1 failed").arg(strPath),
                                           strError + QLatin1Char('\n') + CPendingWrites::KeptText());
                    });
}

void CFormRx::ClearAutosaveNote()
{
    // Notes are recognised by their prefix, the same text AutosaveText puts before the path.
    static const QString note = QStringLiteral("Autosave error: ");
    // Clears the note in the channel frame's message pane and in the main window's status bar,
    // each only while it still shows it.
    if (CFrameRx* frame = GetFrame())
        frame->ClearStatusNote(note, IsTransmittingOnThis());
    if (CMainFrame* main = GetMainFrame())
        if (main->statusBar()->currentMessage().startsWith(note))
            main->statusBar()->clearMessage();
}

void CFormRx::OnSaveRtf()
{
    WaitCursor wait;
    QString path = m_strRtfFile;
    // The first save of the channel is offered where the operator last
    // saved, or among the program's data: never the folder the program was
    // started in or a folder a file was only read from, where an installed
    // program cannot write.
    if (path.isEmpty()) {
        // A first save of the channel gets a default name of the product name and the channel as
        // shown, 1-4.
        path = QStringLiteral("%1 channel %2.rtf").arg(CVersionInfo().GetProductName()).arg(m_nChannel + 1);
        // With a last save folder known, the bare name goes to the chooser; without one it is
        // placed in the program's data folder.
        if (COwnFileDialog::GetLastSaveFolder().isEmpty())
            path = QDir(platform::dataFolder()).filePath(path);
    }
    if (!ChooseRtfFileToSave(this, path))
        return;
    // The chosen path is remembered, and the next save of this channel starts from it.
    m_strRtfFile = path;
    CTextFile file(path, false);
    // The RTF writer's bytes are taken as Latin-1 into a QString and written as one line.
    file.WriteLines({QString::fromLatin1(CRtfWriter::Write(*m_pRxWindow->document()))}, false);
}

void CFormRx::OnOpenRtf()
{
    WaitCursor wait;
    const QString rtf = QString::fromLatin1(CRtfWriter::Write(*m_pRxWindow->document()));
    const QString name = QStringLiteral("%1 channel %2 tmp.rtf").arg(CVersionInfo().GetProductName()).arg(m_nChannel + 1);
    QString reason;
    // An empty temp folder means none could be made; the reason comes back through the pointer.
    const QString temp = platform::privateTempFolder(&reason);
    if (temp.isEmpty()) {
        platform::errorBox(this, QStringLiteral("Error creating %1").arg(name), reason);
        return;
    }
    const QString path = QDir(temp).filePath(name);
    CTextFile file(path, false);
    file.WriteLines({rtf}, false);
    // The file is handed to the shell only when it was written.
    if (file.IsOk())
        TheApp().ShellOpen(path);
}

void CFormRx::OnLogbookEntry()
{
    const QList<CLogbookFile> files = CLogbookFile::ConfiguredFiles();
    CMainFrame* frame = GetMainFrame();
    // With no logbook configured the operator may open the options to configure one; nothing is
    // logged either way.
    if (files.isEmpty()) {
        if (platform::messageBox(this, QStringLiteral("Logbook not configured - Configure now?"),
                                 QStringLiteral("Logbook"), platform::MB_YESNO | int(platform::MB_ICONQUESTION)) ==
                platform::IDYES &&
            frame)
            frame->ShowOptionsPage(5);
        return;
    }
    // The contact comes from this channel's tags as ADIF. The received text goes along as plain
    // text with '\n' line ends.
    const QString record = Tags().WriteAdif(m_nChannel);
    const QString received = PlainText(m_pRxWindow->document());
    const bool written = CLogbookFile::AddContact(this, files, record, received,
                                                  [this](const QString& text) { SetFrameMessage(text); });
    // Other logbook programs are told only when the contact was written.
    if (written && frame)
        frame->NotifyExternalLogbook();
}

void CFormRx::OnSelectMacro()
{
    // Capped to the ids the command range can hold.
    const int count = std::min(Macros().GetCount(), kSelectMacroLast - kSelectMacroFirst + 1);
    if (count <= 0) {
        // An empty menu shows nothing and still takes every key typed.
        SetFrameMessage(QStringLiteral("No macros to choose from: Macros > Manager makes them"));
        return;
    }
    QMenu menu(this);
    for (int i = 0; i < count; ++i) {
        QAction* a = menu.addAction(Macros().GetAt(i)->GetTitle());
        a->setData(kSelectMacroFirst + i);
    }
    // The chosen entry's data is its command id. OnCommand maps it back to a macro, and OnCommand
    // also handles items with no macro at that index.
    QAction* chosen = CTxTextWindow::RunMenu(&menu, m_pRxWindow->mapToGlobal(QPoint(0, 0)));
    if (chosen)
        OnCommand(chosen->data().toInt());
}

void CFormRx::OnMacro(int nCode, const CMacro* pMacro)
{
    using namespace RegisteredMessage;
    // Shows the transmit pane for codes in this range before acting; the test relies on the order
    // of the codes in RegisteredMessage.
    if (nCode >= MacroOpenFile && nCode <= MacroMarkUnsent)
        ShowTxPane();
    switch (nCode) {
    case MacroAbort:
        OnAbort();
        break;
    case MacroEraseTx:
        m_pTxWindow->Clear();
        break;
    case MacroOpenFile:
        OnOpenFile();
        break;
    case MacroTransmit:
        ToggleTransmit();
        break;
    case MacroTransmitAutostop:
        OnTransmitAutostop();
        break;
    case MacroSend:
    // Both send codes apply the macro; a null macro is ignored.
    case MacroSendToo:
        if (pMacro)
            ApplyMacro(*pMacro);
        break;
    case MacroMarkUnsent:
        m_pTxWindow->MarkAllUnsent();
        break;
    case MacroEraseRx:
        OnEraseRx();
        break;
    default:
        break;
    }
}

void CFormRx::ApplyMacro(const CMacro& macro)
{
    const int flags = macro.GetFlags();
    const bool erase = flags & CMacro::kEraseFirst;
    const bool send = flags & CMacro::kSendNow;
    const bool ownOnly = flags & CMacro::kOwnStationOnly;
    bool prompt = flags & CMacro::kAlwaysPrompt;
    QStringList lines = macro.GetLines();
    const QStringList names = CMacroExpander::PlaceholderNames(lines);

    CMainFrame* frame = GetMainFrame();
    auto* bar = frame ? dynamic_cast<ITagsBar*>(frame->GetTagsBar()) : nullptr;
    // Values are padded with empty strings to the count of names, so index i of values always
    // matches names[i].
    auto readValues = [&]() {
        QStringList values;
        if (bar) {
            bar->GetValues(names, values);
        } else {
            const int channel = CurrentSettings().m_bTagsPerChannel ? m_nChannel : -1;
            for (const QString& name : names)
                values.append(Tags().GetValue(name, channel));
        }
        while (values.size() < names.size())
            values.append(QString());
        return values;
    };
    QStringList values = readValues();
    // A prompt not forced by the macro is still asked for when the expander finds it needed, given
    // the names, values and own-station flag.
    if (!prompt)
        prompt = CMacroExpander::NeedsPrompt(names, values, ownOnly, Tags());
    if (prompt) {
        QStringList answers = values;
        // The tool's input dialog is used when one is supplied, otherwise the plain one. Only an
        // answer of 1 goes on; any other leaves the pane as it was.
        const int ok = PskComponents().runMacroInput
                           ? PskComponents().runMacroInput(this, m_nChannel, macro.GetTitle(), names, lines, erase,
                                                           send, answers)
                           : PlainMacroInput(this, macro.GetTitle(), names, answers);
        if (ok != 1)
            return;
        values = answers;
        while (values.size() < names.size())
            values.append(QString());
    } else {
        // Read again right before expansion.
        values = readValues();
    }
    // The pane is erased only after the values are settled, so a cancelled prompt erases nothing.
    if (erase)
        m_pTxWindow->Clear();
    // Fixed tags, including the IMD reading and its flag, are expanded in the lines before the
    // placeholders are.
    Tags().ExpandFixedTags(lines, m_nImdFlag, m_nImd);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = CMacroExpander::ExpandLine(lines[i], names, values, ownOnly, prompt, Tags());
        // Every line but the last is followed by a line break.
        m_pTxWindow->AddText(line, i + 1 < lines.size(), true);
    }
    // Send Now starts an over only when none is under way. An over already on the air takes the
    // new text as it is.
    if (send && !IsOverUnderWay())
        ToggleTransmit();
}

void CFormRx::UpdateButtons()
{
    // The radio is keyed from the start of an over, before the engine tells.
    const bool transmitting = IsOverUnderWay();
    // here: the over is this channel's. otherTransmits: another channel's over is on air.
    const bool here = transmitting && MainTxChannel() == m_nChannel;
    const bool otherTransmits = transmitting && !here;
    if (COXBitmapButton* b = GetButton(IDC_START_AUTOSTOP)) {
        // Autostop stays available during this channel's own over, where it toggles; Start is off
        // during any over; Stop works only here.
        b->Enable(!otherTransmits);
        // Latched as autostop changes, not at every update: a press under
        // way (Space held, the mouse held) would lose its click.
        if (m_bAutoStop != m_bAutoStopShown) {
            b->setDown(m_bAutoStop);
            m_bAutoStopShown = m_bAutoStop;
        }
    }
    if (COXBitmapButton* b = GetButton(IDC_START))
        b->Enable(!transmitting);
    if (COXBitmapButton* b = GetButton(IDC_STOP))
        b->Enable(here);
    if (COXBitmapButton* b = GetButton(IDC_ERASE_TX))
        b->Enable(m_pTxWindow->Sender().Length() > 0);
    if (COXBitmapButton* b = GetButton(IDC_MARK_UNSENT))
        b->Enable(m_pTxWindow->GetSentCount() > 0);
}

bool CFormRx::OnCommand(int nCommand)
{
    // A Select Macro entry is posted rather than run, so the macro runs after the menu and the
    // current command are done. The macro pointer travels as lParam.
    if (nCommand >= kSelectMacroFirst && nCommand <= kSelectMacroLast) {
        if (CMacro* macro = Macros().GetAt(nCommand - kSelectMacroFirst))
            PostRegisteredMessage(this, RegisteredMessage::nMsgMacro, RegisteredMessage::MacroSend,
                                  reinterpret_cast<intptr_t>(macro));
        return true;
    }
    // Tag commands of the receive window's menu belong to the receive window.
    if (nCommand >= CRxTextWindow::kFirstTagCommand && nCommand <= CRxTextWindow::kLastTagCommand) {
        m_pRxWindow->OnTagCommand(nCommand);
        return true;
    }
    bool enabled = true, checked = false;
    // A command the form knows but has disabled is swallowed (true) without acting, whatever sent
    // it.
    if (UpdateCommand(nCommand, enabled, checked) && !enabled)
        return true;
    // Menu ids and the form's button ids share cases, so a button and its menu item act alike.
    switch (nCommand) {
    case 32801:
    case IDC_START:
        ToggleTransmit();
        break;
    case 32799:
    case IDC_START_AUTOSTOP:
        OnTransmitAutostop();
        break;
    case 32819:
    case IDC_STOP:
        OnAbort();
        break;
    case 32797:
    case IDC_ERASE_TX:
        m_pTxWindow->Clear();
        break;
    case IDC_MARK_UNSENT:
        m_pTxWindow->MarkAllUnsent();
        break;
    case IDC_TX_PANE:
        OnToggleTxPane();
        break;
    case 32803:
        OnOpenFile();
        break;
    case 33556:
        OnLockFrequency();
        break;
    case 33465:
        OnAddCWIdent();
        break;
    case 33485:
        OnBeacon();
        break;
    case 33486:
        OnAutoscroll();
        break;
    case 33478:
        OnPrevSignal();
        break;
    case 33479:
        OnNextSignal();
        break;
    case 33467:
        SetAFC(0);
        break;
    case 33468:
        SetAFC(3000);
        break;
    case 33469:
        if (CAfcBar* bar = AfcBar())
            SetAFC(bar->GetAfcLimit());
        break;
    case 33561:
        CentreOnFilter();
        break;
    case 33562:
        UndoCentre();
        break;
    case 33345:
    case 33346:
    case 33552:
    case 33349:
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowOptionsPage(nCommand == 33552 ? 11 : nCommand == 33349 ? 0 : 7);
        break;
    case 57634: {
        // Copy takes the selection of the transmit pane when it has focus, otherwise that of the
        // receive pane.
        QTextEdit* edit = m_pTxWindow->hasFocus() ? static_cast<QTextEdit*>(m_pTxWindow) : m_pRxWindow;
        edit->copy();
        break;
    }
    case 57635:
        m_pTxWindow->CutSelection();
        break;
    case 57637:
        // From the receive window as well: what is pasted goes where typing goes.
        ShowTxPane();
        if (m_pRxWindow->hasFocus())
            m_pTxWindow->setFocus();
        m_pTxWindow->PasteText();
        break;
    case 32783:
        OnEraseRx();
        break;
    case 32804:
        OnSaveRtf();
        break;
    case 32806:
        OnOpenRtf();
        break;
    case 33634:
        OnLogbookEntry();
        break;
    case 33573:
        OnSelectMacro();
        break;
    default:
        // Unknown commands return false so the caller can route them elsewhere; UpdateButtons is
        // skipped for them.
        return false;
    }
    // Every handled command refreshes the buttons, as it may have started, stopped or changed the
    // text.
    UpdateButtons();
    return true;
}

// Returns true for every command the form owns, with bEnabled and bChecked set. Both start at
// enabled and unchecked, so a case sets only what differs.
bool CFormRx::UpdateCommand(int nCommand, bool& bEnabled, bool& bChecked)
{
    const CPSK31Settings& s = CurrentSettings();
    const bool visible = isVisible();
    const bool hasRxText = m_path.Length() > 0;
    bEnabled = true;
    bChecked = false;
    switch (nCommand) {
    case 32801:
        bChecked = IsMainTransmitting();
        return true;
    case 32799:
        bChecked = m_bAutoStop;
        return true;
    case 32819:
        // Stop is enabled while any over is under way, this channel's or another's.
        bEnabled = IsOverUnderWay();
        return true;
    case 32797:
        return true;
    case 32803:
        // One file at a time: the next once the last has gone in.
        bEnabled = visible && !m_bReadingFile;
        return true;
    case 33485:
        bEnabled = visible && PskComponents().runBeacon;
        return true;
    case 33556:
        bChecked = m_bTxLocked;
        return true;
    case 33465: {
        CMainFrame* frame = GetMainFrame();
        bEnabled = !s.m_strCWString.isEmpty();
        // The CW ident check shows only when a CW string is set and the main frame sends the
        // ident.
        bChecked = bEnabled && frame && frame->GetSendCWId();
        return true;
    }
    case 33486:
        bChecked = m_bRxScroll;
        return true;
    case 33478:
    case 33479:
        bEnabled = !IsMainTransmitting();
        return true;
    case 33467:
        bEnabled = visible;
        bChecked = m_lAFC == 0;
        return true;
    case 33468:
        bEnabled = visible;
        bChecked = m_lAFC == 3000;
        return true;
    case 33469:
        bEnabled = visible;
        // Custom AFC is checked for a limit other than off (0) and full (3000). While checked, the
        // AFC bar is set to show that limit.
        bChecked = visible && m_lAFC != 0 && m_lAFC != 3000;
        if (bChecked)
            if (CAfcBar* bar = AfcBar())
                bar->SetAfcLimit(m_lAFC);
        return true;
    case 33561: {
        CMainFrame* frame = GetMainFrame();
        QToolBar* bar = frame ? frame->GetToolBar(CCentreFrequencyBar::kBarId) : nullptr;
        bEnabled = DialFrequency() != 0 && bar && bar->isVisible();
        return true;
    }
    case 33562:
        bEnabled = DialFrequency() != 0 && !m_undoDial.isEmpty();
        return true;
    case 33559:
    case 33337:
        // These commands belong to the form but are always disabled here.
        bEnabled = false;
        return true;
    case 57634: {
        const QTextEdit* edit = m_pTxWindow->hasFocus() ? static_cast<QTextEdit*>(m_pTxWindow) : m_pRxWindow;
        bEnabled = edit->textCursor().hasSelection();
        return true;
    }
    case 57635:
        bEnabled = m_pTxWindow->CanCut();
        return true;
    case 57637:
        // Paste needs focus in either text pane, since OnCommand moves it from the receive pane to
        // the transmit pane.
        bEnabled = (m_pTxWindow->hasFocus() || m_pRxWindow->hasFocus()) && m_pTxWindow->CanPaste();
        return true;
    case 32783:
    case 32804:
    case 32806:
        // Erase, save and open of the received text need text on the receive path.
        bEnabled = hasRxText;
        return true;
    case 33637:
        bEnabled = false;
        return true;
    case 33345:
    case 33346:
    case 33552:
    case 33349:
    case 33634:
    case 33573:
        return true;
    default:
        return false;
    }
}
