/*
 * Checks that the file chooser types files by their names alone: a file whose bytes begin like a
 * PDF but whose name ends in .qqq must not be called PDF. One test asks
 * platform::NameOnlyIconProvider directly, the other a non-native dialog from
 * platform::NewFileChooser, through its file-system model.
 */
#include "platform/FileChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A file whose contents say PDF under a name that says nothing: a chooser
// that reads files to type them calls it a PDF document.
QString WritePdfUnderAPlainName(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("report.qqq"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
    return path;
}

} // namespace

TEST(FileChooser, TellsAFilesTypeByItsNameAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFileInfo pdf(WritePdfUnderAPlainName(dir));
    const QFileInfo text(dir.filePath(QStringLiteral("notes.txt")));
    // The empty file need only exist; its .txt name alone must give it a type unlike the .qqq
    // file's.
    QFile(text.filePath()).open(QIODevice::WriteOnly);

    const platform::NameOnlyIconProvider provider;
    EXPECT_FALSE(provider.type(pdf).contains(QLatin1String("PDF"), Qt::CaseInsensitive)) << provider.type(pdf).toStdString();
    EXPECT_FALSE(provider.type(text).isEmpty());
    EXPECT_NE(provider.type(text), provider.type(pdf));
    // Folders keep the type the stock provider gives.
    EXPECT_EQ(provider.type(QFileInfo(dir.path())), QFileIconProvider().type(QFileInfo(dir.path())));
    EXPECT_FALSE(provider.icon(pdf).isNull());
}

TEST(FileChooser, ListsAFolderWithoutReadingItsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = WritePdfUnderAPlainName(dir);
    const std::unique_ptr<QFileDialog> chooser(platform::NewFileChooser(nullptr, QStringLiteral("Open"), dir.path(),
                                                                        QStringLiteral("All Files (*)")));
    // Qt's own dialog is needed so its QFileSystemModel can be found and asked below.
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    auto* model = chooser->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    chooser->show();
    QModelIndex index;
    // Polls up to 10 seconds, until the model lists the file and reports a type for it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        index = model->index(pdf);
        return index.isValid() && !model->type(index).isEmpty();
    }, 10000));
    EXPECT_FALSE(model->type(index).contains(QLatin1String("PDF"), Qt::CaseInsensitive))
        << model->type(index).toStdString();
}
