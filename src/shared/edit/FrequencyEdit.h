#pragma once
// The frequency entry field of the dialogs: a masked edit over digit places
// and literal dots ("###\.###\.##" is MHz, kHz and tens of Hz). Typing
// overwrites; a number typed into the leading group is right-aligned, "."
// (or ",") jumps to the next group, empty places become zeros and leading
// zeros are hidden behind the prompt character.
//
// A frequency typed from the field's first place, where the program or the
// Tab key left the caret, is a new one: the digits before the first point
// are the megahertz whatever the field showed ("14.074" over 7.030.00 is
// 14.074.00, not 147.074.00). Once the operator has moved the caret himself
// (caret keys, mouse, backspace, delete), typing overwrites the place it is
// on.
#include "shared/edit/OXMaskedEdit.h"

#include <cstdint>
#include <memory>

class CFrequencyEdit : public COXMaskedEdit {
    Q_OBJECT
public:
    explicit CFrequencyEdit(QWidget* parent = nullptr);
    ~CFrequencyEdit() override;

    // Shows Hz / 10 as eight digits ("%8.8u"); the remainder below 10 Hz is
    // dropped.
    void SetFrequency(uint32_t hz);
    // The digits typed (prompt characters removed) times the multiplier; an
    // empty field reads 0.
    uint32_t GetFrequency() const;
    // The fixed-pitch display font of the main window.
    void UseDisplayFont();

    // Hz per unit of the digits (10: the field holds tens of Hz).
    void SetMultiplier(int multiplier) { m_nMultiplier = multiplier; }
    int GetMultiplier() const { return m_nMultiplier; }
    // Off for fields that hold text rather than a frequency.
    void SetReformat(bool reformat) { m_nReformat = reformat ? 1 : 0; }
    bool GetReformat() const { return m_nReformat != 0; }

    // Right-aligns the leading group, fills empty places with zeros and
    // hides leading zeros; TRUE always.
    bool Validate() override;
    // The text stays, the caret goes to the first place, and what is typed
    // next is a new frequency (a dialog that stays open after sending one).
    void BeginNewEntry();

protected:
    // RegisteredMessage::nMsgUpdate re-formats the field.
    bool event(QEvent* event) override;
    void OnChar(QChar c) override;
    void OnKeyDown(QKeyEvent* event) override;
    void OnInputSet() override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The field posts nMsgUpdate to itself once the caret has crossed a
    // dot, so that it re-formats after the key stroke has been handled.
    void PostUpdate();
    // Whether the position shows the point between two groups: a literal
    // "." or the locale's decimal separator.
    bool IsGroupPoint(int position) const;
    // The first group point at or after position; -1 when there is none.
    int NextGroupPoint(int position) const;
    // Whether c, typed at the caret, begins a new frequency.
    bool StartsNewEntry(QChar c) const;

    int m_nReformat = 1;
    // The operator put the caret where it is: typing overwrites in place.
    bool m_bEditInPlace = false;
    bool m_bValidating = false;
    int m_nMultiplier = 10;
    std::unique_ptr<QFont> m_pFont;
};
