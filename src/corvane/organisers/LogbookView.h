#pragma once
// The logbook's document type (template 318): an empty document, a child
// frame that starts minimised and only minimises when closed, and the view,
// a report list of the newest 100 contacts under the current order and
// filter. The view takes the requests of the entry, sort and filter
// dialogs and runs the logbook's commands.
#include "corvane/core/DocView.h"
#include "corvane/organisers/LogbookDatabase.h"

#include <QSize>
#include <QStringList>

class CCmdUI;
class COwnListCtrl;
class QMenu;
class QTimer;

class CLogbookDoc : public CDocument {
    Q_OBJECT
public:
    CLogbookDoc();
    ~CLogbookDoc() override;
};

class CLogbookFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    explicit CLogbookFrame(QWidget* parent = nullptr);
    ~CLogbookFrame() override;

    bool OnCreateClient(CView* pView) override;
    // The size it is restored to the first time: room for its columns.
    QSize NormalSize() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The keyboard goes on to the list: a window restored from its icon
    // and brought forward by a command keeps it on its frame otherwise,
    // where no key of the list works.
    void focusInEvent(QFocusEvent* event) override;
};

class CLogbookView : public CView {
    Q_OBJECT
public:
    enum Command : unsigned {
        ID_LOGBOOK_ADD = 33026,  // the main window's Toggle Add
        ID_LOGBOOK_RELOAD = 33028,
        ID_LOGBOOK_SORT = 33033,
        ID_LOGBOOK_FILTER = 33034,
        ID_LOGBOOK_REMOVE_FILTER = 33036,
        ID_LOGBOOK_DELETE = 33037,
    };
    static constexpr int kColumnWidth = 150;

    explicit CLogbookView(QWidget* parent = nullptr);
    ~CLogbookView() override;

    // Registers the view, opens (or creates) the logbook and fills the list.
    void OnInitialUpdate() override;

    // Reads the list again under the current order and filter.
    bool Reload(int nMaximum = CLogbookDatabase::kRowLimit);
    void OnLogbookAdd(CLogbookRequest& request);
    void OnLogbookSort(const CLogbookSortRequest& request);
    void OnLogbookFilter(const CLogbookFilterRequest& request);
    // Asks, then deletes the selected entries and reloads.
    void DeleteSelected();

    bool OnCommand(unsigned nId);
    void OnUpdateCommand(CCmdUI& cmdUI) const;

    COwnListCtrl* GetList() const { return m_pList; }
    // The list's context menu: the logbook's commands, as its toolbar
    // carries them, for the keyboard (the Menu key or Shift+F10) and the
    // right button; Insert and Delete in the list run Toggle Add and Delete.
    QMenu* GetMenu() const { return m_pMenu; }
    const CLogbookQuery& GetQuery() const { return m_query; }
    // The UniqueID of each list row.
    const QStringList& GetRowIds() const { return m_rowIds; }

protected:
    bool event(QEvent* event) override;

private:
    // A command's state (enabled, ticked; ui.m_nID names it) as its
    // toolbar button shows it.
    void CommandState(CCmdUI& ui) const;
    // The menu's items take the states the toolbar's buttons show.
    void UpdateMenu();
    void ShowRows(const QList<CLogbookDatabase::Row>& rows);
    // A list the file's state kept from being read (it could not be
    // written) is read again by itself once it can be.
    void WatchForReadAgain();
    void OnReadAgainTimer();

    COwnListCtrl* m_pList;
    QMenu* m_pMenu;
    CLogbookQuery m_query;
    QStringList m_rowIds;
    QList<qint64> m_rowPlaces;  // each list row's place in the file
    QTimer* m_pReadAgain;
};

// The logbook view and its frame while they exist.
CLogbookView* GetLogbookView();
CLogbookFrame* GetLogbookFrame();

// Template 318's classes for the application.
void InstallLogbookTemplate();
