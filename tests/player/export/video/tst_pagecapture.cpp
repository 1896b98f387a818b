#include "ExportSession.h"
#include "FixtureFile.h"
#include "PageCapture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QSize View(480, 270);

// The word's mark: strong orange laid over the white page.
bool isWordMark(QRgb c)
{
    return qRed(c) > 230 && qGreen(c) > 150 && qGreen(c) < 210 && qBlue(c) < 110;
}

// Where the word's mark lies in a picture; null when there is none.
QRect wordMark(const QImage &picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isWordMark(picture.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

// The pictures of a page as the video shows it while it is read: each one
// shows the word asked for, where the page view has it once it has drawn it,
// the page scrolled to it as far as the player scrolls.
class tst_PageCapture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The word of the text at `start`, within its sentence.
    static HeardWord word(const QString &text, const QString &what, qsizetype from = 0)
    {
        HeardWord w;
        w.text = 0;
        w.start = text.indexOf(what, from);
        w.length = what.size();
        const qsizetype end = text.indexOf(u'.', w.start);
        w.sentenceStart = text.lastIndexOf(u'.', w.start) + 1;
        w.sentenceLength = end + 1 - w.sentenceStart;
        return w;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Word after word along a line: each picture has the word's mark, the
    // next one further right, never the one before it again.
    void marksFollowTheWords()
    {
        const QString page = m_dir.filePath(QStringLiteral("short.htm"));
        writeFixtureFile(page,
            "<body style=\"background:white; font-size:20px\">"
            "<p>Clouds drift over the quiet hills.</p></body>");
        PageCapture capture({m_dir.path()}, View);
        QString text, error;
        QVERIFY2(capture.load(page, &text, &error), qPrintable(error));
        QVERIFY(wordMark(capture.picture(HeardWord())).isNull());
        QRect before;
        for (const char *w : {"Clouds", "drift", "over", "the", "quiet", "hills"}) {
            const QRect mark = wordMark(capture.picture(word(text, QString::fromLatin1(w))));
            QVERIFY2(!mark.isNull(), w);
            QVERIFY2(mark.left() > before.right(),
                qPrintable(QStringLiteral("%1 at %2, the word before it ended at %3")
                               .arg(QLatin1String(w))
                               .arg(mark.left())
                               .arg(before.right())));
            before = mark;
        }
        // The same word again is the same picture; no word, no mark.
        const int taken = capture.taken();
        capture.picture(word(text, QStringLiteral("hills")));
        QCOMPARE(capture.taken(), taken);
        QVERIFY(wordMark(capture.picture(HeardWord())).isNull());
    }

    // A page loaded ahead, while the program waits on another view, is the
    // one pictured, drawn whole; a page other than the one loaded ahead is
    // loaded as it comes.
    void loadedAhead_data()
    {
        QTest::addColumn<bool>("sameAsAhead");
        QTest::newRow("the page loaded ahead") << true;
        QTest::newRow("another page") << false;
    }

    void loadedAhead()
    {
        QFETCH(bool, sameAsAhead);
        const auto page = [this](const char *name, const char *colour) {
            const QString path = m_dir.filePath(QString::fromLatin1(name));
            writeFixtureFile(path,
                QByteArray("<body style=\"background:") + colour + "\"><p>Rain falls.</p></body>");
            return path;
        };
        const QString red = page("red.htm", "#d02020");
        const QString green = page("green.htm", "#20b040");
        const QString blue = page("blue.htm", "#2040d0");
        PageCapture ahead({m_dir.path()}, View);
        PageCapture other({m_dir.path()}, View);
        QString text, error;
        QVERIFY2(ahead.load(red, &text, &error), qPrintable(error));
        ahead.preload(green);
        // The other view is read meanwhile.
        QVERIFY2(other.load(blue, &text, &error), qPrintable(error));
        QVERIFY(QColor(other.picture(HeardWord()).pixel(5, View.height() - 5)).blue() > 150);
        QVERIFY2(ahead.load(sameAsAhead ? green : blue, &text, &error), qPrintable(error));
        QCOMPARE(text.trimmed(), QStringLiteral("Rain falls."));
        const QColor seen(ahead.picture(HeardWord()).pixel(5, View.height() - 5));
        QCOMPARE(seen, sameAsAhead ? QColor(0x20, 0xb0, 0x40) : QColor(0x20, 0x40, 0xd0));
    }

    // A word far below the view: the page is pictured once it has scrolled
    // there, the word's mark well inside the view, not on its way.
    void scrolledToTheWord_data()
    {
        QTest::addColumn<int>("paragraph");
        QTest::newRow("just below the view") << 8;
        QTest::newRow("far below") << 40;
    }

    void scrolledToTheWord()
    {
        QFETCH(int, paragraph);
        const QString page = m_dir.filePath(QStringLiteral("long%1.htm").arg(paragraph));
        QByteArray body = "<body style=\"background:white; font-size:20px\">";
        for (int i = 0; i < 50; ++i)
            body += "<p>Paragraph " + QByteArray::number(i) + " tells of rain.</p>";
        writeFixtureFile(page, body + "</body>");
        PageCapture capture({m_dir.path()}, View);
        QString text, error;
        QVERIFY2(capture.load(page, &text, &error), qPrintable(error));
        const qsizetype at = text.indexOf(QStringLiteral("Paragraph %1 ").arg(paragraph));
        QVERIFY(at >= 0);
        const QRect mark = wordMark(capture.picture(word(text, QStringLiteral("rain"), at)));
        QVERIFY2(!mark.isNull(), "no mark in sight");
        // The player keeps the sentence a quarter down the view.
        QVERIFY2(mark.top() >= View.height() / 8 && mark.bottom() <= View.height() / 2,
            qPrintable(
                QStringLiteral("the mark from %1 to %2").arg(mark.top()).arg(mark.bottom())));
    }
};

int main(int argc, char *argv[])
{
    ExportSession::prepare();
    QApplication app(argc, argv);
    tst_PageCapture tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_pagecapture.moc"
