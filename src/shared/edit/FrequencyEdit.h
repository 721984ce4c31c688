#pragma once
// The frequency entry field of the dialogs: a masked edit over digit places
// and literal dots ("###\.###\.##" is MHz, kHz and tens of Hz). Typing
// overwrites; a number typed into the leading group is right-aligned, "."
// (or ",") jumps to the next group, empty places become zeros and leading
// zeros are hidden behind the prompt character (a zero keeps the one before
// the first point: "__0.000.00", not a field that looks empty).
//
// A frequency typed from the field's first place, where the program, the
// Tab key, Home, a click there or a box over the window left the caret, is a
// new one: the digits before the first point are the megahertz whatever the
// field showed ("14.074" over 7.030.00 is 14.074.00, not 147.074.00).
// Wherever else the operator puts the caret (caret keys, a click on a
// digit), a digit overwrites the place it is on, until a decimal sign is
// typed: then the digits typed since the caret was put there are the
// megahertz of a new frequency ("7.1" after a click on the 4 of 14.074 is
// 7.100, Right Right 8 over 14.074 is 18.074). Put past the last place (End,
// a click on the unit), the caret begins a new frequency too.
#include "shared/edit/OXMaskedEdit.h"

#include <QPointer>
#include <cstdint>
#include <memory>

class CFrequencyEdit : public COXMaskedEdit {
    Q_OBJECT
public:
    explicit CFrequencyEdit(QWidget* parent = nullptr);
    ~CFrequencyEdit() override;

    // Shows Hz / 10 as eight digits ("%8.8u"), validated (leading zeros
    // hidden); the remainder below 10 Hz is dropped.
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
    // A zero keeps its digits instead of hiding them all: where zero is a
    // value (a repeater offset), an empty field would mean none was given.
    void SetShowsZero(bool showsZero) { m_bShowsZero = showsZero; }

    // Right-aligns the leading group, fills empty places with zeros and
    // hides leading zeros; TRUE always.
    bool Validate() override;
    // The text stays, the caret goes to the first place, and what is typed
    // next is a new frequency (a dialog that stays open after sending one,
    // a refusal).
    void BeginNewEntry();
    // Pasted text follows the typing: a whole frequency pasted over the
    // whole field, or where a new one begins, has its megahertz before the
    // decimal sign (all its digits when it has none), and "MHz" may follow.
    bool PasteText(const QString& text) override;

protected:
    // RegisteredMessage::nMsgUpdate re-formats the field.
    bool event(QEvent* event) override;
    void OnChar(QChar c) override;
    void OnKeyDown(QKeyEvent* event) override;
    void OnInputSet() override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QString PastedKeys(const QString& text) const override;
    bool PassesOverLiteral(QChar c, int position) const override;
    // The field's window, unblocked after a box (a refusal, a question).
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // The operator has just put the caret somewhere: nothing typed there yet.
    void BeginRun();
    // At a decimal sign: the digits typed since the caret was put where it
    // is become the megahertz, the rest of the field empty, and the caret
    // goes to the first place after the point. False (nothing changed) when
    // no digit was typed or they do not fit before the point.
    bool RelayRun();
    // The input as Validate leaves it: the leading group right-aligned,
    // empty places zeros, leading zeros hidden.
    QString TidiedInput(const QString& input) const;

    int m_nReformat = 1;
    // The operator put the caret where it is: typing overwrites in place.
    bool m_bEditInPlace = false;
    bool m_bValidating = false;
    // The digits typed since the caret was last put where it is, while no
    // decimal sign has been typed since (m_bRunOpen).
    QString m_strRun;
    bool m_bRunOpen = true;
    QPointer<QWidget> m_pWatchedWindow;
    int m_nMultiplier = 10;
    bool m_bShowsZero = false;
    std::unique_ptr<QFont> m_pFont;
};
