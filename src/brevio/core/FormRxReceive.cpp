// The receive path's window side: received and browser characters, the
// receive pane's text, caret and scrolling, its formats, and the separators
// of each over.
#include "brevio/core/FormRx.h"

#include "brevio/core/Components.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/EmoticonReplacer.h"
#include "brevio/core/FontDescription.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/ReceiveGap.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/SquelchBar.h"
#include "brevio/core/TxTextWindow.h"
#include "shared/Registry.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <cstdlib>

namespace {
QTextCharFormat BuildFormat(const QString& strFont, COLORREF colour, bool bTransmitted)
{
    const CFontDescription font(strFont);
    QTextCharFormat f;
    if (!font.GetFace().isEmpty())
        f.setFontFamilies({font.GetFace()});
    if (font.GetSize() > 0)
        f.setFontPointSize(font.GetSize());
    f.setForeground(toQColor(colour));
    f.setFontWeight(font.IsBold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.IsItalic());
    if (bTransmitted) {
        f.setFontUnderline(false);
        f.setFontStrikeOut(false);
    }
    return f;
}
} // namespace

void CFormRx::OnCharRdy(int nChar, int nKind)
{
    if (nKind != CRxTextPath::Received) {
        m_path.OnCharRdy(nChar, nKind);
        return;
    }
    m_bHeard = true;
    for (int c : m_join.OnOwnChar(nChar))
        ShowReceived(c);
}

bool CFormRx::BrowserStillReads(int nDspId) const
{
    const ISuperView* super = TheApp().GetSuperView();
    if (!super || !super->IsRunning())
        return false;
    const int guard = CHandOffJoin::kSameSignalHz * CurrentSettings().GetSpeedFactor();
    return std::abs(fnGetRXFrequency(nDspId) - fnGetRXFrequency(m_nChannel)) <= guard;
}

void CFormRx::OnBrowserChar(int nChar, int nDspId)
{
    if (!m_join.IsJoining() || nDspId != m_join.BrowserChannel() || m_nChannel < 0)
        return;
    // The browser's channel went on to another signal: from here on this
    // channel's own decoding, after a gap.
    for (int c : BrowserStillReads(nDspId) ? m_join.OnBrowserChar(nChar) : m_join.Part())
        ShowReceived(c);
}

void CFormRx::EndHandOffWhenBrowserGone()
{
    // A browser closed, restarted or moved on sends nothing more: waiting
    // for its characters would hold the channel's own text back for good.
    if (m_join.IsJoining() && m_nChannel >= 0 && !BrowserStillReads(m_join.BrowserChannel()))
        for (int c : m_join.Part())
            ShowReceived(c);
}

void CFormRx::ShowReceived(int nChar)
{
    m_path.OnCharRdy(nChar, nChar == ReceiveGap::kCode ? CRxTextPath::Separator : CRxTextPath::Received);
}

// The receive path's window side.
bool CFormRx::IsTransmittingHere() const
{
    return m_bTxState && MainTxChannel() == m_nChannel;
}

bool CFormRx::CanInsertNow() const
{
    if (m_bSettling || m_bHeldForTest)
        return false;
    // The buttons as they are now, not as this window saw them go down and
    // up: a popup menu takes the release of the button that opened it.
    if (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::MiddleButton | Qt::RightButton))
        return false;
    return !m_navigationKeys.IsHeld();
}

void CFormRx::RestartQueueTimer()
{
    StartTimer(104, 500);
}

void CFormRx::StopQueueTimer()
{
    StopTimer(104);
}

bool CFormRx::IsLastCharVisible() const
{
    if (!m_pRxWindow)
        return true;
    const int len = m_pRxWindow->document()->characterCount() - 1;
    if (len <= 0)
        return true;
    QTextCursor c(m_pRxWindow->document());
    c.setPosition(len - 1);
    return m_pRxWindow->cursorRect(c).top() < m_pRxWindow->viewport()->height();
}

void CFormRx::BeforeChange()
{
    const QTextCursor c = m_pRxWindow->textCursor();
    m_nSelStart = c.selectionStart();
    m_nSelEnd = c.selectionEnd();
    m_nOldLength = m_pRxWindow->document()->characterCount() - 1;
    m_bLastVisible = IsLastCharVisible();
}

void CFormRx::AfterAppend()
{
    QScrollBar* bar = m_pRxWindow->verticalScrollBar();
    const int scroll = bar->value();
    QTextCursor c = m_pRxWindow->textCursor();
    const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
    bool toEnd = false;
    if (m_nSelStart != m_nSelEnd) {
        c.setPosition(m_nSelStart);
        c.setPosition(m_nSelEnd, QTextCursor::KeepAnchor);
    } else if ((m_nSelStart < m_nOldLength && leftDown) || m_navigationKeys.IsHeld()) {
        c.setPosition(m_nSelStart);
    } else {
        c.movePosition(QTextCursor::End);
        toEnd = true;
    }
    m_pRxWindow->setTextCursor(c);
    // Setting the caret scrolls it into view; the view stays where it was.
    bar->setValue(scroll);
    if (toEnd && (m_bRxScroll || m_bLastVisible))
        ScrollToEnd();
}

void CFormRx::ScrollToEnd()
{
    QScrollBar* bar = m_pRxWindow->verticalScrollBar();
    const int line = m_pRxWindow->fontMetrics().lineSpacing();
    if (line <= 0)
        return;
    QTextCursor end(m_pRxWindow->document());
    end.movePosition(QTextCursor::End);
    for (int i = 0; i < 100; ++i) {
        if (m_pRxWindow->cursorRect(end).bottom() < m_pRxWindow->viewport()->height())
            break;
        const int before = bar->value();
        bar->setValue(before + line);
        if (bar->value() == before)
            break;
    }
}

bool CFormRx::ScheduleFill(int nMs)
{
    m_fillTimer.start(nMs);
    return true;
}

int CFormRx::ReplaceEmoticon(const QString& strRecent)
{
    return CEmoticonReplacer().Replace(strRecent, m_pRxWindow);
}

void CFormRx::SendLocatorToOrbisk(const QString& strLocator)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SendLocatorToOrbisk(strLocator);
}

void CFormRx::LogLocator(const QString& strLocator, const QString& strDistance, const QString& strHeading,
                         const QString& strFrequency)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->LogLocator(strLocator, strDistance, strHeading, strFrequency);
}

QString CFormRx::LocatorFrequencyText() const
{
    const int audio = fnGetRXFrequency(m_nChannel);
    CMainFrame* frame = GetMainFrame();
    const CRadioToolBar* radio = frame ? frame->GetRadioBar() : nullptr;
    if (radio && radio->GetFrequency() > 0)
        return QStringLiteral("%1 + %2").arg(radio->GetFrequencyText()).arg(audio);
    return QString::number(audio);
}

void CFormRx::AddChar(int nChar, int nKind)
{
    if (!m_pRxWindow)
        return;
    m_path.AddChar(nChar, nKind);
}

QString CFormRx::TimeTextNow() const
{
    const CPSK31Settings& s = CurrentSettings();
    return CRxTextPath::TimeText(QDateTime::currentDateTimeUtc(), s.m_bDate != 0, s.m_bUTC != 0);
}

void CFormRx::SetTxState(bool bTransmit, bool bForce)
{
    if (!bForce && (bTransmit == m_bTxState || MainTxChannel() != m_nChannel))
        return;
    FlushPending();
    m_bTxState = bTransmit;
    const QString time = TimeTextNow();
    CMainFrame* main = GetMainFrame();
    const bool cwId = bTransmit && main && main->GetTxMode() == 4;
    // The identification goes out alone: the text after a "[stop]" waits
    // for the operator's next start. A window told to stop before the engine
    // said it transmits (F1 again) stays stopped.
    const bool ending = bTransmit && main && main->IsOverEnding();
    if (!cwId && !ending)
        m_pTxWindow->StartStop(bTransmit ? 1 : 0);
    if (CFrameRx* frame = GetFrame()) {
        frame->SetTxState(bTransmit ? 1 : 0);
        // On the air as any over is, with Escape to stop it.
        if (cwId)
            frame->SetStatusText(CMainFrame::CWIdUnderWayText());
    }
    FlushPending();
    const CPSK31Settings& s = CurrentSettings();
    QString separator;
    if (bTransmit) {
        separator = CRxTextPath::SeparatorText(true, time, RealFrequencyText(m_nTxFrequency), cwId,
                                               s.m_strCWString, false);
    } else {
        const bool empty = m_path.Length() == 0;
        // The engine is asked only when the radio-based frequency shows.
        const QString frequency = RealFrequencyText(0).isEmpty() ? QString() : RealFrequencyText(fnGetRXFrequency(m_nChannel));
        separator = CRxTextPath::SeparatorText(false, time, frequency, false, QString(), empty && m_nChannel == 0);
        m_bAutoStop = false;
    }
    FlushPending();
    if (m_path.Length() > 0)
        AddString(separator.left(1), CRxTextPath::Separator);
    m_path.SetParagraphIndent(0);
    AddString(separator.mid(1), CRxTextPath::Separator);
    m_path.SetParagraphIndent(CRxTextPath::kIndentTwips);
}

void CFormRx::OnOptions(bool bForce)
{
    const CPSK31Settings& s = CurrentSettings();
    const CPSK31Settings& p = PreviousSettings();
    const bool rebuild = bForce || s.m_colRxBg != p.m_colRxBg || s.m_colRxRx != p.m_colRxRx ||
                         s.m_colRxTx != p.m_colRxTx || s.m_colRxTi != p.m_colRxTi || s.m_nSentText != p.m_nSentText ||
                         s.m_strFontRxRx != p.m_strFontRxRx || s.m_strFontRxTx != p.m_strFontRxTx ||
                         s.m_strFontRxTi != p.m_strFontRxTi;
    if (rebuild) {
        QPalette pal = m_pRxWindow->palette();
        pal.setColor(QPalette::Base, toQColor(COLORREF(s.m_colRxBg)));
        m_pRxWindow->setPalette(pal);
        const QTextCharFormat rx = BuildFormat(s.m_strFontRxRx, COLORREF(s.m_colRxRx), false);
        const QTextCharFormat tx = BuildFormat(s.m_strFontRxTx, COLORREF(s.m_colRxTx), true);
        const QTextCharFormat ti = BuildFormat(s.m_strFontRxTi, COLORREF(s.m_colRxTi), false);
        m_path.SetFormats(rx, tx, ti);
        m_path.RecolourText();
        m_pRxWindow->viewport()->update();
        QTextCharFormat sent = tx;
        if (s.m_nSentText & 1)
            sent.setFontWeight(QFont::Bold);
        if (s.m_nSentText & 2)
            sent.setFontItalic(true);
        if (s.m_nSentText & 4)
            sent.setFontStrikeOut(true);
        if (s.m_nSentText & 8)
            sent.setFontUnderline(true);
        m_pTxWindow->SetFormats(sent, tx);
        m_pTxWindow->ApplyColours();
    }
    m_pSquelch->SetBackgroundColour(COLORREF(s.m_colSigBackground));
    m_pSquelch->SetActiveColour(COLORREF(s.m_colSigActive));
    m_pSquelch->SetGripperColour(COLORREF(s.m_colSigGripper));
    m_pSquelch->SetSquelchedColour(COLORREF(s.m_colSigSquelch));
    if (s.m_nRxSquelch != p.m_nRxSquelch && m_nChannel >= 0)
        fnSetSquelchThreshold(m_pSquelch->GetSquelch(), s.m_nRxSquelch, m_nChannel);
}

void CFormRx::OnSuperChannel(int nSlot)
{
    ISuperView* super = TheApp().GetSuperView();
    if (!super || m_nChannel < 0)
        return;
    const int browser = super->GetChannelDspId(nSlot);
    const int frequency = fnGetRXFrequency(browser);
    fnSetRXFrequency(frequency, 0, m_nChannel);
    // The channel takes the browser's threshold, shown on its own bar and
    // kept, so that the bar never shows one the engine does not use.
    m_pSquelch->SetSquelch(super->GetSquelchThreshold());
    fnSetSquelchThreshold(m_pSquelch->GetSquelch(), CurrentSettings().m_nRxSquelch, m_nChannel);
    CRegistry().WriteInt(ControlValueName(IDC_SQUELCH, m_nChannel), m_pSquelch->GetSquelch());
    RememberFrequency(frequency);
    OnRetuned();
    // Tuned now: the title says so before the text goes in, not after.
    UpdateTitle();
    TakeOverText(frequency, super->GetChannelText(nSlot));
    // The browser's decoder goes on reading the signal until this
    // channel's, started afresh on it, reads the same.
    m_join.Begin(browser);
}

void CFormRx::TakeOverText(int nFrequency, const QString& strText)
{
    m_path.DiscardPending();
    m_path.Clear();
    m_bGapOwed = false;
    const QString real = RealFrequencyText(nFrequency);
    const QString header = real.isEmpty()
                               ? QStringLiteral("Super Browser> %1Hz - %2\r").arg(nFrequency).arg(TimeTextNow())
                               : QStringLiteral("\rSuper Browser> %1 - %2\r").arg(real, TimeTextNow());
    // The window starts afresh, the channel's file goes on: the header
    // starts a line of its own there too.
    const QByteArray& unsaved = m_path.UnsavedText();
    const bool atLineStart = unsaved.isEmpty() ? m_autosave.EndsAtLineStart() : unsaved.endsWith('\n');
    if (!atLineStart && !header.startsWith(QLatin1Char('\r')))
        m_path.UnsavedText().append("\r\n");
    m_path.AddChar(0, CRxTextPath::Indent);
    m_path.AddRun(header, CRxTextPath::Transmitted);
    m_path.AddChar(CRxTextPath::kIndentTwips, CRxTextPath::Indent);
    m_path.AddLongRun(strText, CRxTextPath::Received);
}

void CFormRx::OnEraseRx()
{
    if (CurrentSettings().m_bAutosaveEnable)
        AutosaveText();
    m_path.Clear();
    m_bGapOwed = false;
    SetTxState(m_bTxState, true);
}
