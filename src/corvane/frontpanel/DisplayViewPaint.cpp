// What the panel shows: button looks, the display after each poll, the
// radio's answers told to the operator, and the spoken read-out.
#include "corvane/frontpanel/DisplayView.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/Settings.h"
#include "corvane/core/SpeechText.h"
#include "corvane/frontpanel/DisplayFrame.h"
#include "corvane/frontpanel/FineTuningDialog.h"
#include "corvane/frontpanel/FrequencyDisplay.h"
#include "corvane/frontpanel/IndicatorStatic.h"
#include "corvane/frontpanel/MeterStatic.h"
#include "corvane/frontpanel/PanelForm.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/TuningDial.h"
#include "corvane/frontpanel/VfoStatic.h"
#include "corvane/memory/CommsErrorDialog.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "platform/Sound.h"
#include "shared/buttons/OXRoundedButton.h"
#include "shared/ui/OwnComboBox.h"

#include <QApplication>
#include <QFileInfo>

namespace {
// The band warning's sound, played without waiting; FALSE when there is
// nothing to play (no name, no file, no way to hear it) so that the caller
// beeps instead, as it does when the sound fails once under way.
bool PlaySoundFile(const QString& strName)
{
    // An empty name returns FALSE before any file lookup, so the caller beeps.
    if (strName.isEmpty())
        return false;
    // A relative name is looked up in the data folder. An absolute path is used as it stands.
    const QString path = QFileInfo(strName).isAbsolute() ? strName : platform::dataFilePath(strName);
    if (!QFileInfo::exists(path))
        return false;
    // Success means playWave returned an empty result.
    return platform::playWave(path, [](const QString&) { platform::beep(); }).isEmpty();
}
} // namespace

// ---------------------------------------------------------------- rendering

void CDisplayView::ApplyButtonLook(int nId, const CButtonLook& look)
{
    // Only bitmap buttons take a look. An id with no control, or with a control of another kind,
    // is skipped.
    auto* button = qobject_cast<COXBitmapButton*>(m_controls.value(nId));
    if (!button)
        return;
    // m_applied keeps the last look applied to each id. An identical look returns at once, so
    // repeated polls cause no repaint, and each part below is rewritten only when it differs or
    // the id is new.
    auto it = m_applied.find(nId);
    const bool first = it == m_applied.end();
    if (!first && *it == look)
        return;
    const CSettings& s = GetSettings();
    const CFormControl* c = CPanelForm::Find(nId);
    // A button whose form entry has a picture keeps that picture and is never given caption text.
    const bool pictureOnly = c && c->nPicture;
    if ((first || it->strCaption != look.strCaption) && !pictureOnly)
        button->SetButtonText(look.strCaption);
    // An empty tooltip leaves the previous tooltip in place rather than clearing it.
    if ((first || it->strTooltip != look.strTooltip) && !look.strTooltip.isEmpty())
        button->SetToolTipText(look.strTooltip);
    if (first || it->bEnabled != look.bEnabled)
        button->Enable(look.bEnabled);
    if (first || it->bOn != look.bOn) {
        // Only rounded buttons have a sphere to recolour. Every bitmap button gets the text colour
        // and is then repainted.
        if (auto* round = qobject_cast<COXRoundedButton*>(button))
            round->SetSphereColour(look.bOn ? s.m_colColButtonFaceSel : s.m_colColButtonFace, false);
        button->SetTextColour(look.bOn ? s.m_colColButtonTextSel : s.m_colColButtonText);
        button->update();
    }
    // The look is stored after it is applied, so the next call compares against what is actually
    // shown.
    m_applied[nId] = look;
}

void CDisplayView::ApplyLooks()
{
    const CPanelModel& m = m_panel->Model();
    for (auto it = m.Buttons().constBegin(); it != m.Buttons().constEnd(); ++it)
        ApplyButtonLook(it.key(), it.value());
    for (int i = 0; i < 4; ++i) {
        const CLampLook& look = m.Lamp(i);
        // Caption and visibility are written only when they differ. SetLit is called on every
        // pass.
        if (m_lamps[i]->text() != look.strCaption)
            m_lamps[i]->setText(look.strCaption);
        m_lamps[i]->SetLit(look.bLit);
        // Visibility is measured relative to m_form, so a hidden top-level window does not force
        // setVisible on every poll.
        if (m_lamps[i]->isVisibleTo(m_form) != look.bVisible)
            m_lamps[i]->setVisible(look.bVisible);
    }
    for (int i = 0; i < 3; ++i)
        if (m_appliedMeters[i] != m.Meter(i)) {
            m_appliedMeters[i] = m.Meter(i);
            m_meters[i]->SetValue(m.Meter(i));
        }
    ShowClarifierGroup(m.IsClarifierGroupVisible());
}

void CDisplayView::ApplyDisplay(const CPanelUpdate* pUpdate)
{
    const CPanelModel& m = m_panel->Model();
    const CDisplayInputs& d = m.Display();
    // Each listed bit of nIndicators drives the indicator with the same number. For example,
    // 0x0081 lights 7 and 0 and clears the rest of the list. Bits not listed are never passed on.
    for (int bit : {7, 0, 1, 14, 13, 2, 3, 12})
        m_pDisplay->SetIndicator(bit, (d.nIndicators >> bit) & 1);
    m_pDisplay->SetPowerLevel(d.nPowerLevel);
    m_pDisplay->SetToneMode(d.nToneMode);
    m_pDisplay->SetCtcssTone(d.nCtcss);
    m_pDisplay->SetDcsCode(d.nDcs);
    const uint32_t field = m.OtherVfoFrequencyField();
    // The field is split most significant byte first, so 0x01234567 becomes {0x01, 0x23, 0x45,
    // 0x67}.
    const uint8_t bytes[4] = {uint8_t(field >> 24), uint8_t(field >> 16), uint8_t(field >> 8), uint8_t(field)};
    m_pVfo->SetOtherVfo(m.OtherVfoIsB(), bytes, m.OtherVfoMode());
    // A null update, as from RenderState, always refreshes the frequency, meter and dial. A poll
    // update does so only when bDisplayRefresh is set.
    if (!pUpdate || pUpdate->bDisplayRefresh) {
        m_pDisplay->SetFrequency(d.nFrequency);
        // The S-meter is shown while receiving, and the power meter otherwise.
        if (d.bReceiving)
            m_pDisplay->SetSMeter(d.nSMeter);
        else
            m_pDisplay->SetPowerMeter(d.nPowerMeter);
        // A new band is highlighted before the line moves into it.
        m_pDial->CheckHighlight(m.GetFrequency());
        m_pDial->SetScanState(m.GetFrequency(), m.IsDialScanning());
        // The fine-tuning dialog follows the frequency only while it is visible.
        if (m_pFineTuning && m_pFineTuning->isVisible())
            m_pFineTuning->SetFrequency(m.GetFrequency());
    }
    m_pDisplay->SetBlink(d.bBlink);
    m_pDisplay->Update();
    m_pDisplay->SetChannelInfo(d.nVfoState, d.nMode, d.nChannel, d.strLabel);
    m_pDisplay->SetAntenna(d.bAntennaRear);
}

void CDisplayView::RenderPanel(const CPanelUpdate& update)
{
    // The display goes first, then the transverter frequency and step list, then the button looks
    // from the same model.
    ApplyDisplay(&update);
    {
        CPanelFrameServices& frame = CPanelFrameServices::Get();
        frame.transverterFrequency(update.nTransverterHz);
        if (update.bRefillSteps) {
            COwnComboBox* combo = frame.stepCombo();
            // The step list is rebuilt from update.steps. It first selects the first entry (or
            // nothing when the list is empty), and then SelectByData is asked for nSelectStep.
            combo->ResetContent();
            for (const auto& step : update.steps)
                combo->AddItem(step.first, step.second);
            combo->SetCurSel(combo->count() > 0 ? 0 : -1);
            combo->SelectByData(update.nSelectStep);
        }
    }
    ApplyLooks();
}

void CDisplayView::RenderState()
{
    // Passing null makes ApplyDisplay refresh the frequency, meter and dial without conditions.
    ApplyDisplay(nullptr);
    ApplyLooks();
}

void CDisplayView::ShowRadioState()
{
    // Whatever the controls were made to show (the stress test draws random
    // values into them), each takes the radio's state of the last poll again.
    for (uint8_t& applied : m_appliedMeters)
        applied = 0xFF;
    // With the cache emptied, ApplyButtonLook treats every button as new and rewrites each part.
    m_applied.clear();
    // A poll that read the frequency alone left the last reading showing.
    if (m_panel->GetStatusRecord().m_bFailed) {
        BlankPanel();
        return;
    }
    RenderState();
}

void CDisplayView::BlankPanel()
{
    m_pDisplay->Clear();
    ApplyLooks();
}

void CDisplayView::RadioSilent()
{
    // RadioAnswers withdraws this same text, so the notice shown here is the one removed.
    CMainFrame::ShowNotice(CRadioPanel::NoAnswerText());
}

void CDisplayView::ReadingUnsure(bool bUnsure)
{
    m_pDisplay->SetUnsure(bUnsure);
}

void CDisplayView::RadioAnswers()
{
    CMainFrame::WithdrawNotice(CRadioPanel::NoAnswerText());
}

void CDisplayView::FrequencyShown()
{
    const CPanelModel& m = m_panel->Model();
    // This path for frequency alone moves the display and dial, but leaves the meters and button
    // looks as they were.
    m_pDisplay->SetFrequency(m.Display().nFrequency);
    m_pDisplay->Update();
    m_pDial->CheckHighlight(m.GetFrequency());
    m_pDial->SetFrequency(m.GetFrequency());
}

bool CDisplayView::RunCommsErrorDialog()
{
    CCommsErrorDialog dialog(this, m_pLink);
    // Returns TRUE only when the dialog closes with OK.
    return dialog.DoModal() == platform::IDOK;
}

void CDisplayView::AddChartSample(uint8_t nValue)
{
    // The nearest CDisplayFrame among the ancestors receives the sample. With none found, the
    // sample is dropped.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CDisplayFrame*>(w)) {
            frame->AddChartSample(nValue);
            return;
        }
}

void CDisplayView::AddChartGap()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CDisplayFrame*>(w)) {
            frame->AddChartGap();
            return;
        }
}

uint32_t CDisplayView::GetStepListValue()
{
    return CPanelFrameServices::Get().stepCombo()->GetSelectedData();
}

void CDisplayView::TuningDialKey(int nVirtualKey)
{
    m_pDial->HandleKey(nVirtualKey);
}

void CDisplayView::BeginWaitCursor()
{
    // m_nWaitDepth nests calls. Only the outermost Begin sets the cursor and only the matching End
    // restores it, and an unmatched End is ignored.
    if (m_nWaitDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CDisplayView::EndWaitCursor()
{
    if (m_nWaitDepth > 0 && --m_nWaitDepth == 0)
        QApplication::restoreOverrideCursor();
}

void CDisplayView::FrequencyNotTaken(uint32_t nSentHz, uint32_t nReadHz)
{
    // The display stays on the old frequency; without a word the operator
    // would take the radio as tuned.
    CMainFrame::ShowNotice(CRadioPanel::NotTakenText(nSentHz, nReadHz));
}

void CDisplayView::ScanRefused()
{
    CMainFrame::ShowNotice(CCatLink::ScanRefusedText());
}

void CDisplayView::FrequencyTaken()
{
    CMainFrame::SentFrequencyTaken();
}

void CDisplayView::TuningSizeChanged(int)
{
    ApplyLooks();
}

// ---------------------------------------------------------------- history and read-out

void CDisplayView::PushUndo(uint32_t nHz, uint8_t nMode)
{
    // A new undo entry discards the redo history. The frequency is stored as int.
    m_history.PushUndo(int(nHz), nMode);
    m_history.ClearRedo();
}

bool CDisplayView::IsShowingTxMeter() const
{
    return m_pDisplay->IsShowingTxMeter();
}

int CDisplayView::GetTxMeter() const
{
    return m_pDisplay->GetTxMeter();
}

void CDisplayView::SpeakFrequency(bool bWithMode)
{
    CSpeechText text;
    // The frequency, and on request a pause and the mode, are queued before one Speak(true).
    text.AddFrequency(GetFrequency());
    if (bWithMode) {
        text.AddPause();
        text.AddMode(GetMode());
    }
    text.Speak(true);
}

void CDisplayView::SpeakMode()
{
    CSpeechText text;
    text.AddMode(GetMode());
    text.Speak(true);
}

void CDisplayView::SpeakText(const QString& strText)
{
    CSpeechText text;
    text.Add(strText);
    text.Speak(true);
}

void CDisplayView::OutOfBandWarning(bool bInBand)
{
    const CSettings& s = GetSettings();
    // Settings hold separate sounds for in band and out of band. Any failure to play falls back to
    // a beep.
    const QString name = bInBand ? s.m_strWhiteStickInBand : s.m_strWhiteStickOutOfBand;
    if (!PlaySoundFile(name))
        platform::beep();
}
