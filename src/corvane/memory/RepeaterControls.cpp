/*
 * Sets up and fills the repeater sheet's controls: the standard-offset combo box, the masked
 * offset field, and the wrapping tone and code lists. An offset moves between them in 10 Hz units:
 * a chosen standard offset's Hz item data is divided by ten and shown as seven zero-padded digits,
 * which the field's mask and multiplier of 10 read back. CheckOffsetEntered guards Apply, and
 * SelectIndex sets a row without notifications.
 */
#include "corvane/memory/RepeaterControls.h"

#include "platform/Prompter.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/OwnComboBox.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>

namespace RepeaterControls {

void FillStandardOffsets(COwnComboBox* pList)
{
    const struct {
        const char* text;
        uint32_t hz;
    } offsets[] = {{"Select...", 0},         {"100 KHz", 100000},   {"500 KHz", 500000},
                   {"600 KHz", 600000},      {"1.6 MHz", 1600000},  {"5 MHz", 5000000},
                   {"7.6 MHz", 7600000},     {"9.6 MHz", 9600000}};
    // Emptied first, so filling the list again does not repeat the items.
    pList->ResetContent();
    for (const auto& o : offsets)
        pList->AddItem(QString::fromLatin1(o.text), o.hz);
    // "Select..." carries 0 as its data, which ChooseStandardOffset takes as no choice.
    pList->SetCurSel(0);
}

void SetUpOffsetEdit(CFrequencyEdit* pEdit)
{
    pEdit->SetMask(QStringLiteral("##\\.###\\.## MHz"));
    pEdit->SetPromptChar(QLatin1Char('_'));
    pEdit->SetAutoAdvance(false);
    pEdit->UseDisplayFont();
    pEdit->SetMultiplier(10);
    pEdit->SetShowsZero(true);
}

void ShowOffset(CFrequencyEdit* pEdit, uint32_t nTenHz)
{
    // Seven digits hold up to 99.999.99 MHz.
    pEdit->SetInputText(QString::asprintf("%7.7u", std::min<uint32_t>(nTenHz, 9999999)), 0, true);
    pEdit->Validate();
}

bool CheckOffsetEntered(QWidget* pOwner, CFrequencyEdit* pEdit, const QString& strCaption)
{
    const QString input = pEdit->GetInputText();
    // Any digit counts as an entry, so a partly filled field passes; only a field of nothing but
    // prompt characters is refused.
    if (std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.isDigit(); }))
        return true;
    pEdit->setFocus();
    platform::messageBox(pOwner, QStringLiteral("Please enter a shift."),
                         strCaption.isEmpty() ? pOwner->window()->windowTitle() : strCaption,
                         platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

bool ChooseStandardOffset(COwnComboBox* pList, CFrequencyEdit* pEdit)
{
    const uint32_t hz = pList->GetSelectedData();
    if (hz == 0)
        return false;
    // For example, "600 KHz" gives 600000 / 10 = 60000, shown as "0060000", which reads 00.600.00
    // MHz.
    ShowOffset(pEdit, hz / 10);
    pList->SetCurSel(0);
    return true;
}

void FillToneList(QListWidget* pList, const QStringList& texts)
{
    pList->clear();
    pList->addItems(texts);
    // Flowing top to bottom with wrapping and no vertical scroll bar makes columns that scroll
    // sideways.
    pList->setFlow(QListView::TopToBottom);
    pList->setWrapping(true);
    pList->setResizeMode(QListView::Adjust);
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(pList->font());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // For example, a widest text of 40 px gives 60 px cells, each as high as the font plus 2.
    pList->setGridSize(QSize(widest * 3 / 2, metrics.height() + 2));
    pList->setUniformItemSizes(true);
}

void SelectIndex(QListWidget* pList, int nIndex)
{
    // Without the blocker, currentRowChanged would reach the tone page's handler, which writes the
    // index to the radio.
    const QSignalBlocker blocker(pList);
    pList->setCurrentRow(nIndex);
}

} // namespace RepeaterControls
