// Every definitions file of FT-817 Corvane read at start (band sets, scans,
// favourites, the memory archive) that ends inside a record or holds a
// record that lost its end line: named at start (the file, the record,
// where it stops), what could be read is there, and the ordinary save that
// used to drop the record leaves the file byte for byte as it was. A whole
// file, or one with a record twice, loads with no word and saves as before.
#include "corvane/core/MemoryChannelList.h"
#include "corvane/organisers/BandSetList.h"
#include "corvane/organisers/CustomBandsManagerDialog.h"
#include "corvane/organisers/FavouritesCollection.h"
#include "corvane/organisers/LoadFavouritesDialog.h"
#include "corvane/organisers/ScanDefinitions.h"
#include "platform/Prompter.h"
#include "shared/TextFile.h"
#include "support/DefinitionFileDamage.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using testsupport::DefinitionFileKind;
using testsupport::DefinitionStore;

// Builds a 26-byte record that is zero except bytes 10 to 13, with byte 13 set to n so each record
// differs. It then writes every byte as three decimal digits, giving 78 Latin-1 characters; for
// example, n = 4 makes byte 13 read "004".
QByteArray raw(int n)
{
    QByteArray bytes(26, '\0');
    bytes[10] = 0x00;
    bytes[11] = 0x70;
    bytes[12] = 0x40;
    bytes[13] = char(n);
    QString text;
    for (char c : bytes)
        text += QString::asprintf("%03u", unsigned(uint8_t(c)));
    return text.toLatin1();
}

// Each entry names a definitions file, the noun for its records and the line that ends each
// record, then gives a path getter, a seed and a factory. The seed writes four records titled
// REC_A to REC_D. The factory returns a DefinitionStore whose first function loads and returns the
// record count and whose second adds REC_NEW and runs the ordinary save.
std::vector<DefinitionFileKind> kinds()
{
    const QStringList four = {"REC_A", "REC_B", "REC_C", "REC_D"};
    std::vector<DefinitionFileKind> k;
    // Two bands per set make each band-set record span several lines before its "@D@" end line.
    k.push_back({"band definitions", "band set", "@D@",
                 [] { return CTextFile(CBandSetList::kDefinitionsKind).GetPath(); },
                 [four] {
                     CBandSetList list;
                     for (const QString& title : four) {
                         CBandSet set;
                         set.SetTitle(title);
                         set.SetEnabled(1);
                         set.AddBand(1, 7000000, 7100000, title + "_LOW");
                         set.AddBand(1, 14000000, 14350000, title + "_HIGH");
                         list.AddCopy(set);
                     }
                     ASSERT_TRUE(list.SaveFile(CBandSetList::kDefinitionsKind));
                 },
                 [] {
                     // Held by shared_ptr so the load and save lambdas work on the same list after
                     // the factory returns. The save is meant to follow the load.
                     auto list = std::make_shared<CBandSetList>();
                     return DefinitionStore{[list] {
                                      list->LoadDefinitions();
                                      return list->GetCount();
                                  },
                                  [list] {
                                      CBandSet set;
                                      set.SetTitle("REC_NEW");
                                      list->AddCopy(set);
                                      return list->SaveDefinitions();
                                  }};
                 }});
    k.push_back({"scan definitions", "scan", "-E-", [] { return CScanDefinitions::GetPath(); },
                 [four] {
                     CScanDefinitions store;
                     // Four band scans over the same range, differing only by title.
                     for (const QString& title : four)
                         store.AddBandScan(title, 7000000, 7040000, 2, 0);
                     ASSERT_TRUE(store.Write(CScanDefinitions::GetPath()));
                 },
                 [] {
                     auto store = std::make_shared<CScanDefinitions>();
                     return DefinitionStore{[store] {
                                      store->Load();
                                      return store->GetCount();
                                  },
                                  [store] {
                                      store->AddBandScan("REC_NEW", 3500000, 3600000, 0, 0);
                                      return store->Save();
                                  }};
                 }});
    k.push_back({"favourites", "favourite", "-@-",
                 [] { return CMemoryChannelList::KindPath(CFavouritesCollection::kFileKind); },
                 [four] {
                     CFavouritesCollection favourites;
                     for (const QString& title : four)
                         favourites.AddOrUpdate("HF", title, true, 14200000, 1, "");
                     ASSERT_TRUE(favourites.SaveKind(CFavouritesCollection::kFileKind));
                 },
                 [] {
                     auto favourites = std::make_shared<CFavouritesCollection>();
                     return DefinitionStore{[favourites] {
                                      favourites->Load();
                                      return favourites->GetCount();
                                  },
                                  [favourites] {
                                      favourites->AddOrUpdate("HF", "REC_NEW", true, 21200000, 1, "");
                                      return favourites->Save();
                                  }};
                 }});
    // The memory archive uses kind 5 for its path, its load and its save, and is the only kind
    // that passes the words saying when it was found damaged.
    k.push_back({"memory archive", "memory channel", "-@-", [] { return CMemoryChannelList::KindPath(5); },
                 [] {
                     CRadioMemoryList archive;
                     // RemoveAll leaves the archive holding only the four records seeded here.
                     archive.RemoveAll();
                     for (int i = 1; i <= 4; ++i)
                         archive.AddChannel()->SetRawFromText(QString::fromLatin1(raw(i)));
                     ASSERT_TRUE(archive.SaveRaw(5, CMemoryChannelList::KindPath(5)));
                 },
                 [] {
                     auto archive = std::make_shared<CRadioMemoryList>();
                     return DefinitionStore{[archive] {
                                      archive->LoadKind(5);
                                      return archive->GetCount();
                                  },
                                  [archive] {
                                      // raw(9) gives a record unlike any of the four seeded ones.
                                      archive->AddChannel()->SetRawFromText(QString::fromLatin1(raw(9)));
                                      return archive->SaveRawKind(5);
                                  }};
                 },
                 QStringLiteral("when the Memory Manager read it")});
    return k;
}

} // namespace

TEST(DamagedDefinitionFiles, AreToldAtStartAndLeftByteForByteByTheOrdinarySave)
{
    testsupport::CheckDamagedDefinitionFiles(kinds());
}

namespace {

// Titles in list order, so a list can be compared with an expected QStringList.
QStringList setTitles(const CBandSetList& list)
{
    QStringList titles;
    for (int i = 0; i < list.GetCount(); ++i)
        titles << list.GetAt(i)->GetTitle();
    return titles;
}

} // namespace

// A file of the same kinds chosen to load (the Custom Bands Manager's Load
// from file, Load Defaults, a favourites file loaded or merged) whose last
// record lost its end line: nothing of it is loaded, and the box names the
// file, the record and where it stops.
TEST(DamagedDefinitionFiles, ChosenToLoadTheyLoadNothingAndSaySo)
{
    using testsupport::prompter;
    // Only the band-set file is removed and re-seeded, so it holds exactly REC_A to REC_D, each
    // followed by its end line.
    for (const DefinitionFileKind& kind : kinds()) {
        if (kind.noun == QLatin1String("band set")) {
            QFile::remove(kind.path());
            kind.seed();
        }
    }
    const QString bandsPath = CTextFile(CBandSetList::kDefinitionsKind).GetPath();
    QByteArray bands = testsupport::damage::readBytes(bandsPath);
    // Removes the last "\r\n@D@", 5 bytes, so REC_D loses its end line. The same cut bytes then
    // serve as both the chosen file and the defaults file.
    bands.remove(bands.lastIndexOf("\r\n@D@"), 5);
    const QString chosenBands = testsupport::writeDataFile(QStringLiteral("chosen bands.txt"), bands);
    // Written under the defaults kind's file name so that Load Defaults reads this cut copy.
    const QString ownDefaults = testsupport::writeDataFile(CTextFile::FileName(CBandSetList::kDefaultsKind), bands);
    CFavouritesCollection seed;
    for (const char* title : {"REC_A", "REC_B", "REC_C", "REC_D"})
        seed.AddOrUpdate("HF", title, true, 14200000, 1, "");
    // The empty write yields a path, which SaveAs then fills with the four favourites before it is
    // cut the same way on "-@-".
    const QString chosenFavourites = testsupport::writeDataFile(QStringLiteral("chosen favourites.txt"), {});
    ASSERT_TRUE(seed.SaveAs(chosenFavourites));
    QByteArray favourites = testsupport::damage::readBytes(chosenFavourites);
    favourites.remove(favourites.lastIndexOf("\r\n-@-"), 5);
    ASSERT_TRUE(testsupport::damage::writeBytes(chosenFavourites, favourites));

    // The live band sets are reduced to one set, "OWN", so each case can check that a refused load
    // left them untouched.
    GetBandSets().RemoveAll();
    CBandSet own;
    own.SetTitle("OWN");
    GetBandSets().AddCopy(own);
    const struct {
        const char* name;
        QString path;
        QString words;
        std::function<void()> load;
        std::function<bool()> unchanged;
    } cases[] = {
        {"the Custom Bands Manager's Load from file", chosenBands,
         "it ends in the middle of a band set, as a file cut short does: the 4th band set, \"REC_D\", begins at line",
         [&] {
             CCustomBandsManagerDialog manager(nullptr, GetBandSets());
             manager.show();
             // The prompter's m_files is what the file chooser returns, so the dialog loads the
             // cut file.
             prompter().m_files = {chosenBands};
             manager.OnLoadFromFile();
             EXPECT_EQ(setTitles(manager.GetWorkingList()), QStringList{"OWN"});
         },
         [] { return setTitles(GetBandSets()) == QStringList{"OWN"}; }},
        {"Load Defaults", ownDefaults,
         "it ends in the middle of a band set, as a file cut short does: the 4th band set, \"REC_D\", begins at line",
         [] { EXPECT_FALSE(GetBandSets().LoadDefaults()); },
         [] { return setTitles(GetBandSets()) == QStringList{"OWN"}; }},
        {"a favourites file merged", chosenFavourites,
         "it ends in the middle of a favourite, as a file cut short does: the 4th favourite, \"REC_D\", begins at "
         "line",
         [&] {
             CFavouritesCollection target;
             CLoadFavouritesDialog merge(nullptr, &target);
             prompter().m_files = {chosenFavourites};
             // The merge is cancelled and the target collection stays empty. That case's unchanged
             // check returns true because the target is checked here.
             EXPECT_EQ(merge.DoModal(), platform::IDCANCEL);
             EXPECT_EQ(target.GetCount(), 0);
         },
         [] { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so m_boxes holds only the boxes this load raised, of which exactly one
        // is required.
        prompter().clear();
        c.load();
        ASSERT_EQ(prompter().m_boxes.size(), 1);
        const QString told = prompter().m_boxes[0].text;
        // The expected message is built from the kind's word ("favourite" for the favourites file,
        // otherwise "band"), the path with native separators, and the case's words. It must end
        // with ").\nNothing was loaded.".
        EXPECT_TRUE(told.startsWith(QStringLiteral("The %1 definitions file \"%2\" cannot be read whole (%3")
                                        .arg(c.path == chosenFavourites ? "favourite" : "band",
                                             QDir::toNativeSeparators(c.path), c.words)))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral(").\nNothing was loaded."))) << told.toStdString();
        EXPECT_TRUE(c.unchanged());
    }
    // Removes the files and band sets this test made and clears the prompter so later tests do not
    // see them.
    QFile::remove(ownDefaults);
    QFile::remove(bandsPath);
    GetBandSets().RemoveAll();
    prompter().clear();
}
