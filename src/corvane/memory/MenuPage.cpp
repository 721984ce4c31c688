/*
 * Base of the radio-menu pages, binding each control to a bit or field of the radio's settings. A
 * binding is a name with a read action, which shows the field in the control (as unknown when that
 * read was not confirmed), and a write action, which stores the control's value. ReadBindings runs
 * every read in bind order. WriteBindings passes every write with its name to m_writes, whose
 * lists the manager reports by setting name. Only operator signals call Changed.
 */
#include "corvane/memory/MenuPage.h"

#include "corvane/core/RegisteredMessages.h"
#include "corvane/memory/MenuControls.h"
#include "shared/RegisteredEvent.h"
#include "shared/ui/OwnComboBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <memory>

namespace {
// A control's text as the operator reads it: without its underline marks.
QString plainText(QString text)
{
    // "&&" is a literal ampersand, so it is parked as \x01 while single marks are removed, then
    // restored: "Tx && Rx &Power" gives "Tx & Rx Power".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}
} // namespace

// m_writes takes its link from m_fields, so m_fields must be declared before it and is built
// first.
CMenuPage::CMenuPage(unsigned nIDTemplate, CCatLink* pLink)
    : CPropertyPage(nIDTemplate), m_fields(pLink), m_writes(m_fields.Link())
{
}

CMenuPage::~CMenuPage() = default;

void CMenuPage::OnShowWindow(bool bShow)
{
    // Each time the page shows, the sheet is asked to move its selector list to it. Being posted,
    // the request runs after the show.
    if (bShow)
        PostRegisteredMessage(GetSheet(), RegisteredMessage::nMsgSelect, 0, 0);
}

void CMenuPage::Bind(const QString& strName, std::function<void()> read, std::function<void()> write)
{
    m_bindings.push_back({strName, std::move(read), std::move(write)});
}

void CMenuPage::ShowCheck(QCheckBox* pCheck, bool bOn, bool bKnown)
{
    // Unknown: neither ticked nor clear, until the operator chooses.
    pCheck->setTristate(!bKnown);
    if (bKnown)
        pCheck->setChecked(bOn);
    else
        pCheck->setCheckState(Qt::PartiallyChecked);
}

void CMenuPage::ChosenCheck(QCheckBox* pCheck)
{
    if (pCheck->isTristate()) {
        // Clicking an unknown check moves it out of the partial state. Anything but clear counts
        // as on, and tristate goes off so it cannot return to unknown.
        const bool on = pCheck->checkState() != Qt::Unchecked;
        pCheck->setTristate(false);
        pCheck->setChecked(on);
    }
}

void CMenuPage::BindCheck(QCheckBox* pCheck, uint16_t nAddress, int nBit, bool bInverted)
{
    // clicked is not emitted by setChecked in ShowCheck, so filling from the radio leaves the page
    // unchanged.
    QObject::connect(pCheck, &QCheckBox::clicked, this, [this, pCheck] {
        ChosenCheck(pCheck);
        Changed();
    });
    Bind(plainText(pCheck->text()),
         [this, pCheck, nAddress, nBit, bInverted] {
             // With bInverted a set bit shows clear, and a clear bit shows ticked.
             const bool on = GetBit(nAddress, nBit) != bInverted;
             ShowCheck(pCheck, on, Fields().LastReadConfirmed());
         },
         [this, pCheck, nAddress, nBit, bInverted] { SetBit(nAddress, nBit, pCheck->isChecked() != bInverted); });
}

void CMenuPage::BindGroup(MenuControls::CRadioGroup& group, uint16_t nAddress, int nShift, int nWidth,
                          const QString& strName)
{
    group.OnClicked([this] { Changed(); });
    MenuControls::CRadioGroup* g = &group;
    Bind(strName.isEmpty() ? plainText(group.Box()->title()) : strName,
         [this, g, nAddress, nShift, nWidth] {
             const int value = GetField(nAddress, nShift, nWidth);
             // An unconfirmed read checks no button, as does a value with no button of its own.
             g->Set(Fields().LastReadConfirmed() ? value : -1);
         },
         [this, g, nAddress, nShift, nWidth] {
             // With no button checked nothing is written, and the setting stays as the radio has
             // it.
             if (g->Get() >= 0)
                 SetField(nAddress, nShift, nWidth, uint8_t(g->Get()));
         });
}

void CMenuPage::BindList(const QString& strName, COwnComboBox* pList, uint16_t nAddress, int nShift, int nWidth,
                         bool bBand)
{
    // activated comes only from the operator's choice, not from SetCurSel during a read.
    QObject::connect(pList, &QComboBox::activated, this, [this](int) { Changed(); });
    Bind(strName,
        [this, pList, nAddress, nShift, nWidth, bBand] {
            const int value = bBand ? GetBandField(nAddress, nShift, nWidth) : GetField(nAddress, nShift, nWidth);
            // A value beyond the entries shows no selection: 5 in a four-entry list gives -1.
            pList->SetCurSel(Fields().LastReadConfirmed() && value < pList->count() ? value : -1);
        },
        [this, pList, nAddress, nShift, nWidth, bBand] {
            const int index = pList->GetCurSel();
            if (index < 0)
                return;
            if (bBand)
                SetBandField(nAddress, nShift, nWidth, uint8_t(index));
            else
                SetField(nAddress, nShift, nWidth, uint8_t(index));
        });
}

void CMenuPage::BindSpinField(const QString& strName, MenuControls::CSpinEdit& spin, uint16_t nAddress, int nShift,
                              int nWidth, int nBias, bool bSigned)
{
    // Shared by the move action and both bound actions. raw is the value last read, and touched
    // records whether the operator moved the spin since.
    struct State {
        int raw = 0;
        bool touched = false;
    };
    auto state = std::make_shared<State>();
    MenuControls::CSpinEdit* s = &spin;
    spin.OnMoved([this, state] {
        state->touched = true;
        Changed();
    });
    Bind(
        strName,
        [this, s, state, nAddress, nShift, nWidth, nBias, bSigned] {
            int value = GetField(nAddress, nShift, nWidth);
            // An 8-bit signed field is sign-extended: 0xF6 (246) becomes -10.
            if (bSigned && nWidth == 8 && value >= 0x80)
                value -= 256;
            state->raw = value;
            state->touched = false;
            // The position is the value plus nBias, so -10 with bias 10 gives 0.
            s->Show(value + nBias);
            if (!Fields().LastReadConfirmed())
                s->ShowText(QString());
        },
        [this, s, state, nAddress, nShift, nWidth, nBias] {
            // An untouched spin writes back the raw value read, not what it shows. A moved one
            // writes position minus bias, masked to a byte: position 0, bias 10 gives -10, stored
            // as 0xF6.
            const int value = state->touched ? s->Position() - nBias : state->raw;
            SetField(nAddress, nShift, nWidth, uint8_t(value & 0xFF));
        });
}

void CMenuPage::ReadBindings()
{
    for (const Binding& b : m_bindings)
        b.read();
}

void CMenuPage::WriteBindings()
{
    // Each write goes with its setting name, which the manager's reports name as "setting (page)".
    for (const Binding& b : m_bindings)
        m_writes.Write(b.name, b.write);
}
