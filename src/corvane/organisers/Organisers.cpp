/*
 * Connects the favourites, the band sets and the navigator bar to the rest of the program by
 * installing callbacks into the application's services, the main frame, the display view, the
 * tuning dial and the options sheet, all from InstallOrganisers. The favourites collection and the
 * band set list live as function-local statics reached through GetFavourites and GetBandSets. The
 * navigator bar and its favourites tree are held through QPointer globals that read as null once
 * those widgets are destroyed. Each service hook first calls the one installed before it, so other
 * modules' handlers keep running. The free functions carry out the Favourites menu commands.
 */
#include "corvane/organisers/Organisers.h"

#include "corvane/core/RadioApp.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/BandPlan.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/OptionsSheet.h"
#include "corvane/frontpanel/PanelModel.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/RadioMainFrame.h"
#include "corvane/frontpanel/TuningDial.h"
#include "corvane/memory/MemoryTreeCtrl.h"
#include "corvane/organisers/AddFavouriteDialog.h"
#include "corvane/organisers/BandSetList.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/FavouritesTree.h"
#include "corvane/organisers/ManageFavouritesDialog.h"
#include "corvane/organisers/NavigatorBar.h"
#include "corvane/organisers/OrganiserCursor.h"
#include "platform/Prompter.h"
#include "shared/Registry.h"
#include "shared/ui/BaseDialog.h"
#include "shared/shortcutbar/OXShortcutBar.h"

#include <QPointer>

namespace {
// Set through SetNavigatorFavouritesTree; the QPointer turns null when the tree is deleted, so
// every reader checks it before use.
QPointer<CFavouritesTree> g_navigatorTree;
// Filled only by the selection-bar factory installed in InstallOrganisers.
QPointer<CNavigatorBar> g_navigator;
// Registry value naming the folder last used in the Add Favourite dialog, so the next add starts
// in that folder.
const QString kAddFolderValue = QStringLiteral("CMainFrame::m_strAddFaveFolder");

CCatLink* currentLink()
{
    // The display view's panel link comes first; without a view the application's link is used,
    // and with neither the result is null.
    if (CDisplayView* view = GetDisplayView())
        return &view->Panel().Link();
    return GetRadioApp() ? &GetRadioApp()->GetCatLink() : nullptr;
}

// The front panel's first initialisation: the navigator's groups, and the
// trees reporting to the view.
void attachToView(CDisplayView* pView)
{
    // The AreGroupsCreated guard keeps a repeated call from creating the navigator's groups twice.
    CNavigatorBar* bar = GetNavigatorBar();
    if (bar && !bar->AreGroupsCreated())
        bar->CreateGroups();
    if (bar && bar->GetFavouritesTree()) {
        bar->GetFavouritesTree()->SetNotifyMessage(RegisteredMessage::nMsgFavourite);
        bar->GetFavouritesTree()->SetNotifyWindow(pView);
    }
    if (bar && bar->GetMemoryTree())
        bar->GetMemoryTree()->Attach(pView, RegisteredMessage::nMsgMemory);
    // A favourite that can be seen in the navigator names the frequency
    // first; otherwise any favourite on it.
    pView->Panel().Model().SetFavouriteLookup([](uint32_t nHz, QString& strTitle) {
        if (CFavouritesTree* tree = GetNavigatorFavouritesTree())
            if (tree->LookupFrequency(nHz, strTitle))
                return true;
        // The lookup returns false when neither the tree nor the collection knows the frequency.
        return GetFavourites().LookupFrequency(nHz, strTitle);
    });
}
} // namespace

CFavouritesCollection& GetFavourites()
{
    // Built on first call and kept for the program's life; every caller shares this one instance.
    static CFavouritesCollection favourites;
    return favourites;
}

CBandSetList& GetBandSets()
{
    static CBandSetList sets;
    return sets;
}

CNavigatorBar* GetNavigatorBar()
{
    return g_navigator;
}

CFavouritesTree* GetNavigatorFavouritesTree()
{
    return g_navigatorTree;
}

void SetNavigatorFavouritesTree(CFavouritesTree* pTree)
{
    g_navigatorTree = pTree;
}

void FavouritesSaved()
{
    // The bar's state is saved before FillFavourites rebuilds the tree, and the display view then
    // redraws its markers.
    if (CNavigatorBar* bar = GetNavigatorBar()) {
        bar->SaveState();
        bar->FillFavourites();
    }
    if (CDisplayView* view = GetDisplayView())
        view->RefreshMarkers();
}

void RunFavouritesManager(QWidget* pParent)
{
    // The dialog is declared outside the block so the OrganiserCursor ends once the dialog is
    // built, before DoModal starts the modal loop.
    std::unique_ptr<CManageFavouritesDialog> dialog;
    {
        OrganiserCursor wait;
        dialog = std::make_unique<CManageFavouritesDialog>(pParent);
    }
    dialog->DoModal();
}

void LoadDefaultFavourites(QWidget* pOwner)
{
    OrganiserCursor wait;
    // Only a Yes answer goes on; any other answer leaves the favourites untouched.
    if (platform::messageBox(pOwner,
                             QStringLiteral("This will replace the current favourites with the default list.\n \nContinue?"),
                             QStringLiteral("Load Defaults"), platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    // The navigator tree and the view's markers are then refreshed from the replaced list.
    GetFavourites().LoadDefaults();
    if (CNavigatorBar* bar = GetNavigatorBar())
        bar->FillFavourites();
    if (CDisplayView* view = GetDisplayView())
        view->RefreshMarkers();
}

void AddToFavourites(QWidget* pParent)
{
    OrganiserCursor wait;
    CDisplayView* view = GetDisplayView();
    CRadioStatus status;
    // The favourite keeps the tone, shift and offset of a poll that read the
    // radio whole (the offset only with the extra reads): the panel's record
    // of an earlier poll, kept when this one read less, lacks them. Asked
    // twice; never read, the dialog starts from nothing read.
    for (int i = 0; view && i < 2; ++i) {
        // The count of rendered polls shows whether this poll reached the panel: if it did not
        // change, or the poll failed, status keeps its earlier value (empty on the first pass) and
        // the loop tries once more.
        const int rendered = view->Panel().GetRenderedPolls();
        view->PollRadio(true);
        if (view->Panel().GetRenderedPolls() != rendered && !view->Panel().LastPollFailed()) {
            status = view->GetStatusRecord();
            break;
        }
    }
    const CRegistry& registry = GetRegistry();
    // The dialog opens on the folder stored by the previous add, with the status read above and
    // the current link, which may be null.
    CAddFavouriteDialog dialog(pParent, registry.GetString(kAddFolderValue), status, currentLink());
    if (dialog.DoModal() != platform::IDOK)
        return;
    // Only an accepted dialog updates the stored folder.
    registry.WriteString(kAddFolderValue, dialog.GetFolder());
    CFavouritesCollection& favourites = GetFavourites();
    favourites.AddOrUpdate(dialog.GetFolder(), dialog.GetTitle(), true, dialog.GetFrequency(), dialog.GetMode(),
                           dialog.GetRepeaterSettings());
    // The collection is saved before TookInOthers is read, so that test reflects this save.
    favourites.Save();
    if (favourites.TookInOthers()) {
        // Another copy's favourites came in: every tree shows the list anew.
        FavouritesSaved();
        if (view)
            view->RefreshMarkers();
        return;
    }
    // The new entry's collection index becomes the tree item's data; the item is appended under
    // its folder path and selected without refilling the whole tree.
    const int index = favourites.IndexOf(dialog.GetFolder(), dialog.GetTitle());
    if (CFavouritesTree* tree = GetNavigatorFavouritesTree()) {
        QTreeWidgetItem* item =
            tree->AddItemPath(dialog.GetFolder(), dialog.GetTitle(), index, CFavouritesTree::INSERT_LAST);
        // The tree's visible map is rebuilt after the insert and before the new item is selected.
        tree->RebuildVisibleMap();
        tree->SelectItem(item);
    }
    if (view)
        view->RefreshMarkers();
}

void InstallOrganisers()
{
    // The static flag makes a second call do nothing, so no hook is chained onto itself.
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    CRadioApp::Services& services = CRadioApp::GetServices();
    auto previousLoad = services.loadOrganisers;
    // The previously installed loader runs first, then the favourites are read from their store.
    services.loadOrganisers = [previousLoad] {
        if (previousLoad)
            previousLoad();
        CFavouritesCollection& favourites = GetFavourites();
        favourites.Load();
        // A file the program could not read keeps its place: the defaults
        // serve this session without being written over it.
        if (favourites.GetCount() == 0 && CFavouritesCollection::IsFileUnread())
            favourites.FillDefaults();
        else if (favourites.GetCount() == 0)
            favourites.LoadDefaults();
    };
    auto previousQuickSave = services.quickSaveChanged;
    services.quickSaveChanged = [previousQuickSave] {
        if (previousQuickSave)
            previousQuickSave();
        if (CNavigatorBar* bar = GetNavigatorBar())
            bar->FillQuickSave();
    };
    auto previousCommand = services.command;
    // Only the manager and load-defaults commands are handled here and report true; any other ID
    // goes to the previous handler, or gives false when there is none.
    services.command = [previousCommand](unsigned nId) {
        switch (nId) {
        case CRadioApp::ID_FAVOURITES_MANAGER:
            RunFavouritesManager(GetMainFrame());
            return true;
        case CRadioApp::ID_FAVOURITES_DEFAULTS:
            LoadDefaultFavourites(GetMainFrame());
            return true;
        default:
            return previousCommand ? previousCommand(nId) : false;
        }
    };

    // The bar the factory creates is also kept in g_navigator, which is how GetNavigatorBar finds
    // it.
    CRadioMainFrame::SetSelectionBarFactory([](CRadioMainFrame* pFrame) -> CSelectionBar* {
        CNavigatorBar* bar = CNavigatorBar::CreateForMainFrame(pFrame);
        g_navigator = bar;
        return bar;
    });
    CRadioMainFrame::RegisterModalCommand(CRadioMainFrame::ID_FAVOURITES_ADD,
                                          [](CRadioMainFrame* pFrame) { AddToFavourites(pFrame); });
    // Favourites > Manager runs the application's command; it works on the
    // navigator's tree, so it waits for that tree and its root.
    CRadioMainFrame::RegisterModalCommand(CRadioApp::ID_FAVOURITES_MANAGER, [](CRadioMainFrame* pFrame) {
        if (CFavouritesTree* tree = GetNavigatorFavouritesTree(); tree && tree->topLevelItemCount() > 0)
            RunFavouritesManager(pFrame);
    });
    auto previousUpdate = services.updateCommand;
    // The manager command is enabled only with a main frame and a navigator tree holding at least
    // one top-level item, the same test the modal command makes before running.
    services.updateCommand = [previousUpdate](CCmdUI& cmdUI) {
        if (previousUpdate)
            previousUpdate(cmdUI);
        if (cmdUI.m_nID == CRadioApp::ID_FAVOURITES_MANAGER) {
            CFavouritesTree* tree = GetNavigatorFavouritesTree();
            cmdUI.Enable(GetMainFrame() && tree && tree->topLevelItemCount() > 0);
        }
    };
    COptionsSheet::SetTreeStyleHandler([] {
        if (CNavigatorBar* bar = GetNavigatorBar())
            bar->ApplyTreeStyle();
    });

    CDisplayView::SetFirstInitialiseHook(attachToView);
    // nEntry carries a CMemoryChannel pointer as an integer; a zero value or a missing link does
    // nothing, and dual watch is passed as false when there is no view.
    CDisplayView::SetFavouriteApplier([](intptr_t nEntry) {
        const auto* entry = reinterpret_cast<const CMemoryChannel*>(nEntry);
        if (CCatLink* link = currentLink(); link && entry) {
            const CDisplayView* view = GetDisplayView();
            CFavouriteEntry::ApplyToRadio(*entry, *link, view && view->IsDualWatch(), GetMainFrame());
        }
    });
    // One marker per favourite, in collection order, each with its receive frequency, folder,
    // title and a pointer to the entry.
    CTuningDial::SetFavouritesSource([] {
        std::vector<DialFavourite> markers;
        const CFavouritesCollection& favourites = GetFavourites();
        markers.reserve(size_t(favourites.GetCount()));
        for (int i = 0; i < favourites.GetCount(); ++i) {
            const CMemoryChannel* entry = favourites.GetAt(i);
            markers.push_back({entry->GetRxFrequency(), entry->GetFolder(), entry->GetTitle(), entry});
        }
        return markers;
    });
    // An index with no band set returns false and leaves the plan untouched; otherwise the set
    // builds the plan and the result is true.
    CDisplayView::SetBandSetSource([](int nSet, CBandPlan& plan) {
        const CBandSet* set = GetBandSets().GetAt(nSet);
        if (!set)
            return false;
        set->BuildPlan(plan);
        return true;
    });
}
