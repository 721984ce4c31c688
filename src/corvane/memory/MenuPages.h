/*
 * Declares the sheet's menu pages, each a CMenuPage that supplies its keywords and its read and
 * write of the radio. Pages built only from bindings keep the groups and spins they bound, so that
 * the controls live as long as the page. Pages that need more keep the raw value last read beside
 * the control, so a write can send it back when the operator left the control alone.
 */
#pragma once
// The ten pages of the "FT-817 Manager" sheet, each over a group of the
// radio's own menu settings. Every value is the radio's raw encoding: a
// radio-button group, a list or a slider shows the raw field itself.
#include "corvane/memory/MenuControls.h"
#include "corvane/memory/MenuPage.h"

#include <memory>

class CCWSettingsForm;
class QSlider;

// Front or rear connector per band.
class CMenuAntenna : public CMenuPage {
    Q_OBJECT
public:
    // A null link is passed on to CMenuPage, which then takes the application's link.
    explicit CMenuAntenna(CCatLink* pLink = nullptr);
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;
};

class CMenuBattery : public CMenuPage {
    Q_OBJECT
public:
    // The charge-status label is registered under this id.
    static constexpr unsigned IDC_CHARGE_STATUS = 1105;
    explicit CMenuBattery(CCatLink* pLink = nullptr);
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;

private:
    // Bound by reference in the constructor, so the page must own these groups for as long as it
    // lives.
    std::unique_ptr<MenuControls::CRadioGroup> m_pCharge;
    std::unique_ptr<MenuControls::CRadioGroup> m_pPowerOff;
};

class CMenuCW : public CMenuPage {
    Q_OBJECT
public:
    explicit CMenuCW(CCatLink* pLink = nullptr);
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;
    CCWSettingsForm* Form() const { return m_pForm; }

private:
    // Created in the constructor with the page as its parent; read and written through Fields()
    // and Writes().
    CCWSettingsForm* m_pForm;
};

class CMenuDigPkt : public CMenuPage {
    Q_OBJECT
public:
    explicit CMenuDigPkt(CCatLink* pLink = nullptr);
    ~CMenuDigPkt() override;
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;
    // The spin of positions 0 to 600 for the signed carrier offset word; position 300 is zero.
    MenuControls::CSpinEdit& CarrierOffset() { return *m_pCarrier; }
    MenuControls::CSpinEdit& DisplayOffset() { return *m_pDisplay; }

private:
    // Binds a signed 16-bit word of 10 Hz units at nAddress, sending back the word read unless the
    // operator moved the spin.
    void BindOffset(const QString& strName, MenuControls::CSpinEdit& spin, uint16_t nAddress);
    std::unique_ptr<MenuControls::CRadioGroup> m_pRate;
    std::unique_ptr<MenuControls::CRadioGroup> m_pMode;
    std::unique_ptr<MenuControls::CSpinEdit> m_pCarrier;
    std::unique_ptr<MenuControls::CSpinEdit> m_pDisplay;
};

class CMenuDisplay : public CMenuPage {
    Q_OBJECT
public:
    static constexpr unsigned IDC_CONTRAST = 1241;
    explicit CMenuDisplay(CCatLink* pLink = nullptr);
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;
    // Range 1 to 12. Moving it marks the page changed only while it stands away from m_nContrast.
    QSlider* Contrast() const { return m_pContrast; }

private:
    std::unique_ptr<MenuControls::CRadioGroup> m_pSize;
    std::unique_ptr<MenuControls::CRadioGroup> m_pColour;
    std::unique_ptr<MenuControls::CRadioGroup> m_pBacklight;
    QSlider* m_pContrast;
    int m_nContrast = 0;  // the contrast last exchanged with the slider
};

class CMenuMicrophone : public CMenuPage {
    Q_OBJECT
public:
    explicit CMenuMicrophone(CCatLink* pLink = nullptr);
    ~CMenuMicrophone() override;
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;
    // Gains in the table order: SSB, AM, FM, DIG, PKT, 9600, VOX.
    MenuControls::CSpinEdit& Gain(int nIndex) { return *m_gains[size_t(nIndex)]; }
    // Positions 1 to 25; its raw five-bit field is kept in m_nVoxDelayRaw.
    MenuControls::CSpinEdit& VoxDelay() { return *m_pVoxDelay; }
    // Position 0 is Off, 1 CW keying and 2 scanning; -1 means no choice and no write.
    MenuControls::CRadioGroup& UpDownKeys() { return *m_pUpDown; }

private:
    void ReadGain(int nIndex);
    void WriteGain(int nIndex);
    // Indexed like kGains in the source file; each is created in the constructor.
    std::unique_ptr<MenuControls::CSpinEdit> m_gains[7];
    std::unique_ptr<MenuControls::CSpinEdit> m_pVoxDelay;
    std::unique_ptr<MenuControls::CRadioGroup> m_pUpDown;
    QCheckBox* m_pVox;
    // Raw five-bit delay from the last read, written back unchanged while m_bVoxDelayTouched is
    // false.
    int m_nVoxDelayRaw = 0;
    // Set by the operator's move of the delay spin, cleared on each read.
    bool m_bVoxDelayTouched = false;
};

class CMenuSSBCarrier : public CMenuPage {
    Q_OBJECT
public:
    explicit CMenuSSBCarrier(CCatLink* pLink = nullptr);
    ~CMenuSSBCarrier() override;
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;
    // Tx USB, Tx LSB, Rx USB, Rx LSB.
    MenuControls::CSpinEdit& Offset(int nIndex) { return *m_offsets[size_t(nIndex)]; }

private:
    // Each spin shows position p as (p - 30) * 10 Hz, over a signed byte biased by 30.
    std::unique_ptr<MenuControls::CSpinEdit> m_offsets[4];
};

class CMenuTx : public CMenuPage {
    Q_OBJECT
public:
    static constexpr unsigned IDC_TIMEOUT = 1268;
    explicit CMenuTx(CCatLink* pLink = nullptr);
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;

private:
    std::unique_ptr<MenuControls::CRadioGroup> m_pMeter;
    std::unique_ptr<MenuControls::CRadioGroup> m_pPower;
};

class CMenuTuning : public CMenuPage {
    Q_OBJECT
public:
    // Control ids for the three tuning-step lists, each bound to a field of the active VFO's band
    // record.
    static constexpr unsigned IDC_FM_STEP = 1237;
    static constexpr unsigned IDC_AM_STEP = 1236;
    static constexpr unsigned IDC_SSB_STEP = 1238;
    explicit CMenuTuning(CCatLink* pLink = nullptr);
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;

private:
    // Untitled in the layout, so its binding carries the name "Main step".
    std::unique_ptr<MenuControls::CRadioGroup> m_pMainStep;
};

class CMenuVarious : public CMenuPage {
    Q_OBJECT
public:
    explicit CMenuVarious(CCatLink* pLink = nullptr);
    ~CMenuVarious() override;
    void GetKeywords(QStringList& keywords) override;
    void ReadFromRadio() override;
    void WriteToRadio() override;
    MenuControls::CSpinEdit& BeepVolume() { return *m_pBeepVolume; }

private:
    std::unique_ptr<MenuControls::CRadioGroup> m_pArtsBeep;
    std::unique_ptr<MenuControls::CRadioGroup> m_pLockMode;
    std::unique_ptr<MenuControls::CRadioGroup> m_pBeepFrequency;
    std::unique_ptr<MenuControls::CRadioGroup> m_pScope;
    std::unique_ptr<MenuControls::CRadioGroup> m_pKnob;
    // Positions 0 to 100, the raw seven-bit field with no bias.
    std::unique_ptr<MenuControls::CSpinEdit> m_pBeepVolume;
};
