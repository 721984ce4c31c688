#pragma once
// Another user's file, and a link to it planted in the shared temporary
// folder under the name a program might write there: what a program writes
// for a viewer must not follow it.
//
//   testsupport::PlantedLink link(QStringLiteral("FT-817 Calibration.txt"));
//   ASSERT_TRUE(link.Planted());
//   ... the program writes its file ...
//   EXPECT_TRUE(link.Untouched());
//   EXPECT_TRUE(testsupport::PlantedLink::OwnersOnly(folderWritten));
#include <QString>

namespace testsupport {

class PlantedLink {
public:
    explicit PlantedLink(const QString& name);
    ~PlantedLink();
    PlantedLink(const PlantedLink&) = delete;
    PlantedLink& operator=(const PlantedLink&) = delete;

    bool Planted() const { return m_bPlanted; }
    QString LinkPath() const { return m_strLink; }
    // The other file holds what it held and the link is still a link.
    bool Untouched() const;
    // A folder of this user's, not the shared temporary folder, that
    // nobody else may look into.
    static bool OwnersOnly(const QString& folder);

private:
    QString m_strOthers;
    QString m_strLink;
    bool m_bPlanted = false;
};

} // namespace testsupport
