// Measures the deck import against its goals:
//  import N   makes a deck of N slides with text on every one and prints the
//             median seconds of three imports;
//  marks      imports a deck of 24 slides (headings, one and two columns,
//             tables, pictures, rotated pages), reads each slide page in the
//             player's page view and marks every word as read-along does:
//             prints the share of words whose mark's centre lies within the
//             word's box on the slide, and the share of the deck's words read
//             in their reading order.
#include "DeckFixture.h"
#include "DeckImport.h"
#include "PageView.h"
#include "SlideProbe.h"
#include "WebEngineSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

int importTimes(int slides)
{
    QTemporaryDir dir;
    QList<DeckFixture::Slide> deck;
    for (int n = 1; n <= slides; ++n)
        deck.append(DeckFixture::typical(n));
    const QString path = dir.filePath(QStringLiteral("Bench.pdf"));
    if (!DeckFixture::write(path, deck)) {
        std::fprintf(stderr, "the deck could not be written\n");
        return 1;
    }
    std::vector<double> seconds;
    for (int run = 0; run < 3; ++run) {
        DeckImport importer;
        QString error;
        QElapsedTimer clock;
        clock.start();
        if (importer.run(path, dir.filePath(QStringLiteral("run%1").arg(run)), &error)
            != DeckImport::Status::Done) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        seconds.push_back(clock.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.4f\n", seconds[1]);
    return 0;
}

int marks()
{
    if (!DeckFixture::hasQpdf()) {
        std::fprintf(stderr, "qpdf is needed for the rotated slides\n");
        return 1;
    }
    QTemporaryDir dir;
    QList<DeckFixture::Slide> deck;
    for (int n = 1; n <= 24; ++n) {
        DeckFixture::Slide slide = DeckFixture::typical(n);
        slide.turned = n % 8 == 4;
        deck.append(slide);
    }
    const QString path = dir.filePath(QStringLiteral("Marks.pdf"));
    const QString folder = dir.filePath(QStringLiteral("slides"));
    DeckImport importer;
    QString error;
    if (!DeckFixture::write(path, deck)
        || importer.run(path, folder, &error) != DeckImport::Status::Done) {
        std::fprintf(stderr, "the deck could not be made: %s\n", qPrintable(error));
        return 1;
    }
    PageView view;
    view.setOffline(true);
    view.setAllowedFolders({folder});
    view.resize(1280, 720);
    view.show();
    QStringList read;
    QStringList truth;
    int words = 0;
    int onTheWord = 0;
    for (int i = 0; i < deck.size(); ++i) {
        const auto probe = SlideProbe::probe(&view, importer.slides().at(i).path, path, i);
        if (!probe) {
            std::fprintf(stderr, "slide %d could not be read\n", i + 1);
            return 1;
        }
        read += probe->read;
        truth += DeckFixture::words(deck.at(i));
        words += probe->read.size();
        onTheWord += probe->onTheWord;
    }
    std::printf("%d %d %.4f\n", words, onTheWord, SlideProbe::inOrder(read, truth));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == u"import" && argc > 2) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return importTimes(QString::fromLatin1(argv[2]).toInt());
    }
    if (mode == u"marks") {
        WebEngineSetup::prepare();
        QApplication app(argc, argv);
        return marks();
    }
    std::fprintf(stderr, "usage: pdf_bench import SLIDES | marks\n");
    return 2;
}
