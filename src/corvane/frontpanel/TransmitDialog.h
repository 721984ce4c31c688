#pragma once
// "Transmit": keys the radio in a chosen mode, continuously or for a number
// of seconds, and puts it back in receive and in the mode it had.
#include <QBasicTimer>
#include <QDialog>
#include <QString>
#include <cstdint>

class CCatLink;
class COwnComboBox;
class COwnSpinButtonCtrl;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CTransmitDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 283;
    static constexpr unsigned IDC_CONTINUOUS = 1079;
    static constexpr unsigned IDC_TIMER = 1080;
    static constexpr unsigned IDC_SECONDS = 1297;
    static constexpr unsigned IDC_SPIN = 1299;
    static constexpr unsigned IDC_MODE = 1138;
    static constexpr unsigned IDC_MODE_LABEL = 1301;
    static constexpr unsigned IDC_SECONDS_LABEL = 1302;
    static constexpr unsigned IDC_STOP = 1131;

    // No mode known: no front panel, and the radio did not tell it.
    static constexpr uint8_t kNoMode = 0xFF;
    // nSavedMode: the front panel's mode byte now (kNoMode when there is
    // none: the radio is asked at Start); it comes back after the
    // transmission, however that ends.
    CTransmitDialog(QWidget* pParent, CCatLink& link, uint8_t nSavedMode);
    ~CTransmitDialog() override;

    int DoModal();
    bool OnInitDialog();
    // The program ends with the window still up (its display gone): the
    // radio back in receive and in its mode, as closing the window leaves
    // it, the window itself left as it is.
    void EndWithoutWindow();
    // Start and Stop: one handler that toggles.
    void OnStart();
    // The radio as each poll reads it: the window shows what the radio
    // does. A transmission of the window's that something else ended
    // (another program's PTT-off, the radio itself) is over, and the mode
    // it had before comes back; a radio that something else keyed is not
    // started again, and Stop returns it to receive.
    void RadioRead(bool bTransmitting);
    // The same while no Transmit window is open: the mode a window owed
    // when it closed, the radio then keyed by something else, comes back
    // once the radio reads receive.
    static void RadioReadWithoutWindow(CCatLink& link, bool bTransmitting);
    // A transmission of the window's changed the mode, and it has not been
    // set back yet.
    bool IsModeOwed() const { return m_bModeOwed; }
    static bool IsModeOwedWithoutWindow() { return s_nOwedMode != kNoMode; }
    // What the operator is told when the mode could not be set back.
    static QString ModeNotRestoredText(uint8_t nMode);
    bool IsRadioTransmitting() const { return m_bRadioTransmitting; }
    void OnCancel();
    void OnTimer();

    bool IsTransmitting() const { return m_bTransmitting; }
    // Some Transmit window has the radio keyed.
    static bool IsAnyTransmitting() { return s_nTransmitting > 0; }
    int GetSecondsLeft() const { return m_nSecondsLeft; }
    QString GetCaption() const { return m_strCaption; }
    QRadioButton* GetTimerChoice() const { return m_pTimer; }
    // The window's tick runs (a transmission, or the last tick of one).
    bool IsTicking() const { return m_timer.isActive(); }
    QRadioButton* GetContinuousChoice() const { return m_pContinuous; }
    QLineEdit* GetSecondsEdit() const { return m_pSeconds; }
    COwnComboBox* GetModeCombo() const { return m_pMode; }
    QPushButton* GetStartButton() const { return m_pStart; }
    QPushButton* GetStopButton() const { return m_pStop; }

    struct ModeRow {
        const char* pName;
        uint8_t nCode;
    };
    static const ModeRow kModes[8];

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void accept() override { OnStart(); }
    void reject() override { OnCancel(); }

private:
    // How soon a stop queued behind an exchange is looked at again, should
    // no further exchange begin to take it along.
    static constexpr int kBusyRetryMs = 50;
    // The saved mode set and read back (after the radio's pause that
    // follows a PTT-off, when it has just been sent); FALSE when the radio
    // does not read in it, or no mode was known.
    static bool SetModeBack(CCatLink& link, uint8_t nMode, bool bAfterPttOff);
    bool RestoreMode(bool bAfterPttOff);
    // The mode owed by a transmission that something else ended, once the
    // radio reads receive and the link is free.
    void ServeOwedMode();
    void EnableControls();
    // PTT off until the radio reads receive, then the saved mode; false
    // when the radio did not confirm receive, bModeBack false when it did
    // not read in the saved mode.
    bool Stop(bool& bModeBack);
    // After a stop: the controls as the radio now reads, and a warning
    // when it did not confirm receive or the mode.
    void Stopped(bool bBack, bool bModeBack);
    // In a box while the window shows, else in the main window's status bar.
    void Tell(const QString& strText);
    static void TellWithoutWindow(const QString& strText);
    // Stop asked for while an exchange is under way (the time up, or Stop
    // pressed, while the radio is slow to answer): the PTT-off goes next
    // after that exchange, whatever it belongs to; the rest once it is over.
    void StopNext();
    void FinishStop(bool bBack);

    CCatLink& m_link;
    QRadioButton* m_pContinuous = nullptr;
    QRadioButton* m_pTimer = nullptr;
    QLineEdit* m_pSeconds = nullptr;
    COwnSpinButtonCtrl* m_pSpin = nullptr;
    COwnComboBox* m_pMode = nullptr;
    QLabel* m_pModeLabel = nullptr;
    QLabel* m_pSecondsLabel = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pStop = nullptr;
    uint8_t m_nSavedMode;
    bool m_bTransmitting = false;
    bool m_bRadioTransmitting = false;  // as last read
    static inline int s_nTransmitting = 0;
    bool m_bInitialised = false;
    bool m_bStopQueued = false;
    bool m_bModeOwed = false;
    // Owed by a window that has closed (kNoMode: none).
    static inline uint8_t s_nOwedMode = kNoMode;
    int m_nSecondsLeft = 0;
    QString m_strCaption;
    QBasicTimer m_timer;  // 100
};
