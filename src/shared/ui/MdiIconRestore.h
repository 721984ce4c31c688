#pragma once
// The child windows of an MDI area come back from their icons as they were
// before they went down: one minimised while maximised is restored
// maximised, as a desktop restores its windows. Both programs' main frames
// keep one on their areas.
#include <QObject>
#include <QPointer>

class QEvent;
class QMdiArea;

class CMdiIconRestore : public QObject {
public:
    // Watches the area's child windows, those there now and those to come;
    // it lives as long as the area.
    explicit CMdiIconRestore(QMdiArea* pArea);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QObject* pChild);

    QPointer<QMdiArea> m_pArea;
};
