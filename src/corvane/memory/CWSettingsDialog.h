#pragma once
// "CW Settings": the CW page's settings in a tool window, each written to
// the radio as soon as the operator changes it.
#include "corvane/memory/EepromFields.h"
#include "shared/ui/BaseDialog.h"

#include <QBasicTimer>
#include <QList>

class CCWSettingsForm;
class COXBitmapButton;

class CCWSettingsDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 294;
    static constexpr unsigned IDC_RELOAD = 1118;

    // The link defaults to the application's.
    explicit CCWSettingsDialog(QWidget* pParent = nullptr, CCatLink* pLink = nullptr);
    ~CCWSettingsDialog() override;

    bool OnInitDialog() override;
    // Every setting from the radio.
    void OnReload();

    CCWSettingsForm* Form() const { return m_pForm; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnChanged(int nSetting);
    // The settings changed and not yet written, in order, once the link is
    // free for them.
    void WritePending();
    // One setting to the radio; TRUE when the operator gave the wait up.
    bool WriteChange(int nSetting);

    CEepromFields m_fields;
    CCWSettingsForm* m_pForm;
    COXBitmapButton* m_pReload;
    // A write waits for the radio; the settings changed meanwhile, in order.
    bool m_bWriting = false;
    QList<int> m_pending;
    // Asks again for the link another exchange held when a change came.
    QBasicTimer m_busyRetry;
};
