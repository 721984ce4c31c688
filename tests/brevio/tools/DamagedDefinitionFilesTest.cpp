// Every definitions file of PSK31 Brevio read at start (macros, tags,
// alarms) that ends inside a record or holds a record that lost its end
// line: named at start (the file, the record, where it stops), what could
// be read is there, and the ordinary save that used to drop the record
// leaves the file byte for byte as it was. A whole file, or one with a
// record twice, loads with no word and saves as before.
#include "brevio/core/MacroStore.h"
#include "brevio/core/TagStore.h"
#include "brevio/display/AlarmList.h"
#include "support/DefinitionFileDamage.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::DefinitionFileKind;
using testsupport::DefinitionStore;

const QStringList kFour = {"REC_A", "REC_B", "REC_C", "REC_D"};

std::vector<DefinitionFileKind> kinds()
{
    std::vector<DefinitionFileKind> k;
    k.push_back({"macros", "macro", "-@-", [] { return CMacroStore::DefaultPath(); },
                 [] {
                     CMacroStore store;
                     for (const QString& title : kFour)
                         store.Add(title, {"cq cq de " + title, "pse k"}, 0);
                     ASSERT_TRUE(store.Save(CMacroStore::DefaultPath()));
                 },
                 [] {
                     auto store = std::make_shared<CMacroStore>();
                     return DefinitionStore{[store] {
                                                store->LoadDefault();
                                                return store->GetCount();
                                            },
                                            [store] {
                                                store->Add("REC_NEW", {"73"}, 0);
                                                return store->SaveDefault();
                                            }};
                 }});
    k.push_back({"tags", "tag", "-@-", [] { return CTagStore::DefaultPath(); },
                 [] {
                     CTagStore store;
                     store.Clear();
                     for (const QString& title : kFour)
                         store.AddBuiltIn(title, QString(), "value of " + title, 1, 1, 0);
                     ASSERT_TRUE(store.Save(CTagStore::DefaultPath()));
                 },
                 [] {
                     auto store = std::make_shared<CTagStore>();
                     return DefinitionStore{[store] {
                                                store->LoadDefault();
                                                return store->GetCount();
                                            },
                                            [store] {
                                                store->Add("REC_NEW", QString(), 1, 1, 0);
                                                return store->SaveDefault();
                                            }};
                 }});
    k.push_back({"alarms", "alarm", "-@-", [] { return CAlarmList::DefaultPath(); },
                 [] {
                     CAlarmList list;
                     for (const QString& title : kFour)
                         list.Add(1, title, "cq", "comment", 0, QString(), "speech");
                     list.Save(CAlarmList::DefaultPath());
                 },
                 [] {
                     auto list = std::make_shared<CAlarmList>();
                     return DefinitionStore{[list] {
                                                list->LoadDefault();
                                                return list->GetCount();
                                            },
                                            [list] {
                                                list->Add(1, "REC_NEW", "qrz", QString(), 0, QString(), QString());
                                                return list->SaveDefault();
                                            }};
                 }});
    return k;
}

} // namespace

TEST(DamagedDefinitionFiles, AreToldAtStartAndLeftByteForByteByTheOrdinarySave)
{
    testsupport::CheckDamagedDefinitionFiles(kinds());
}
