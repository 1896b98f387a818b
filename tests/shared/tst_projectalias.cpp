#include "DataFolder.h"
#include "ProjectAlias.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

namespace fs = std::filesystem;

// A project named by bytes that are no UTF-8 is opened through links with a
// name Qt can hold, and its data folder is found beside it; any other path is
// taken as it is, with no links made.
class tst_ProjectAlias : public QObject
{
    Q_OBJECT

private slots:
    void aNameThatIsNoUtf8IsReached()
    {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        const std::string project = folder + "/Caf\xe9.Ovd";
        fs::create_directory(folder + "/Caf\xe9_Data");
        for (const std::string &file : {project, folder + "/Caf\xe9_Data/page.htm"}) {
            FILE *f = fopen(file.c_str(), "w");
            QVERIFY(f);
            fputs("bytes", f);
            fclose(f);
        }
        const auto clear = qScopeGuard([&] { fs::remove_all(folder); });

        QString links;
        {
            const ProjectAlias alias {QByteArray::fromStdString(project)};
            QVERIFY(alias.path() != QFile::decodeName(QByteArray::fromStdString(project)));
            QVERIFY(QFileInfo(alias.path()).isFile());
            QFile page(DataFolder::forProject(alias.path()) + QStringLiteral("page.htm"));
            QVERIFY(page.open(QIODevice::ReadOnly));
            QCOMPARE(page.readAll(), QByteArray("bytes"));
            links = QFileInfo(alias.path()).path();
        }
        QVERIFY2(!QFileInfo::exists(links), "the links go with the alias");
        QVERIFY(fs::exists(project)); // and nothing they led to
    }

    void otherPathsAreTakenAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("ASCII") << QByteArray("/shows/Nile.Ovd");
        QTest::newRow("UTF-8") << QByteArray("/shows/Caf\xc3\xa9.Ovd");
        QTest::newRow("relative") << QByteArray("Nile.Ovd");
    }

    void otherPathsAreTakenAsTheyAre()
    {
        QFETCH(QByteArray, path);
        QCOMPARE(ProjectAlias(path).path(), QFile::decodeName(path));
    }
};

QTEST_GUILESS_MAIN(tst_ProjectAlias)
#include "tst_projectalias.moc"
