// Our own character, as the build ships it: complete, and drawn so the parts fit.
#include "AgentTempFile.h"
#include "AgentWindow.h"
#include "AppFolder.h"
#include "FrmAgent.h"
#include "SkinOutline.h"
#include "SpeechControl.h"
#include "TestMain.h"
#include "Twips.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Loads the shipped agent once into the agent window and measures its pictures and label
// positions. initTestCase has to succeed first, since the other slots only read from the window it
// stores in m_window. They work pixel by pixel in window coordinates, shifting by the face label's
// position to get from a picture's pixel to the window and back.
class tst_AgentCharacter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isComplete();
    void facesAreDistinct();
    void eyesShowThroughAndStayCovered();
    void mouthSitsOnTheFace();

private:
    QTemporaryDir m_cache;
    FrmAgent *m_window = nullptr;
};

void tst_AgentCharacter::initTestCase()
{
    // Both folders are set before the load: the cache so that extracted pictures land in the
    // test's own directory, the program folder so that the bare file name is found.
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
    AppFolder::setPathForTesting(QStringLiteral(ORVANTA_TEST_APP_DIR));
    m_window = AgentWindow::get();
    QString error;
    QVERIFY2(m_window->LoadAgent(QStringLiteral("Orvi.Agent"), &error), qPrintable(error));
}

void tst_AgentCharacter::isComplete()
{
    for (int k = 1; k <= 9; ++k)
        QVERIFY2(!m_window->picture(k).isNull(), qPrintable(QString::number(k)));
    QVERIFY(m_window->animation().eyesWander());
    const QImage skin = m_window->picture(8);
    const QRegion outline = SkinOutline::region(skin);
    QVERIFY(!outline.isEmpty());
    // The top left corner must be background; if it belonged to the outline, the window would show
    // the picture's frame there.
    QVERIFY(!outline.contains(QPoint(0, 0)));
    // The figure has to fill the picture: a skin 300 pixels high needs an outline of more than
    // 270.
    QVERIFY(outline.boundingRect().height() > skin.height() * 9 / 10);
    // Small enough for the frame wizard step 1 shows it in (3195 x 3375 twips).
    QVERIFY(m_window->sizeTwips().width() <= 3195);
    QVERIFY(m_window->sizeTwips().height() <= 3375);
}

void tst_AgentCharacter::facesAreDistinct()
{
    for (int a = 1; a <= 7; ++a)
        for (int b = a + 1; b <= 7; ++b) {
            const QImage fa = m_window->picture(a).convertToFormat(QImage::Format_ARGB32);
            const QImage fb = m_window->picture(b).convertToFormat(QImage::Format_ARGB32);
            // Equal sizes are checked first because the loop reads both pictures at the same
            // coordinates.
            QCOMPARE(fa.size(), fb.size());
            int differing = 0;
            for (int y = 0; y < fa.height(); ++y)
                for (int x = 0; x < fa.width(); ++x)
                    differing += fa.pixel(x, y) != fb.pixel(x, y);
            QVERIFY2(differing > 300, qPrintable(QStringLiteral("faces %1 and %2").arg(a).arg(b)));
        }
}

// Wherever a face is see-through over the eyes, the eyes sheet lies behind it,
// at home and at every corner of the eyes' limits: no socket ever shows skin.
void tst_AgentCharacter::eyesShowThroughAndStayCovered()
{
    const QPoint facePos = m_window->Face->pos();
    const QSize eyes = m_window->picture(9).size();
    const QRect home(m_window->Eyes->pos(), eyes);
    // Header records 3 to 6 hold right, left, lower and upper in twips, while labels and pictures
    // are measured in pixels.
    const int right = Twips::toPixels(m_window->position(3));
    const int left = Twips::toPixels(m_window->position(4));
    const int lower = Twips::toPixels(m_window->position(5));
    const int upper = Twips::toPixels(m_window->position(6));
    QVERIFY(left <= home.x() && home.x() <= right);
    QVERIFY(upper <= home.y() && home.y() <= lower);
    QVERIFY(right > left && lower > upper);
    // Four corners are enough: a pixel covered by the sheet at both ends of its travel on each
    // axis is covered everywhere between.
    const QList<QRect> corners {QRect(QPoint(left, upper), eyes), QRect(QPoint(right, upper), eyes),
        QRect(QPoint(left, lower), eyes), QRect(QPoint(right, lower), eyes)};

    int seeThroughInNeutral = 0;
    for (int k = 1; k <= 7; ++k) {
        const QImage picture = m_window->picture(k).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint at = facePos + QPoint(x, y);
                // Partly transparent pixels count as see-through. Pixels outside the sheet's home
                // position are passed over, so the clear area around the head does not matter.
                if (qAlpha(picture.pixel(x, y)) == 255 || !home.contains(at))
                    continue;
                if (k == 1)
                    ++seeThroughInNeutral;
                for (const QRect &corner : corners)
                    QVERIFY2(corner.contains(at),
                        qPrintable(
                            QStringLiteral("face %1 at (%2, %3)").arg(k).arg(at.x()).arg(at.y())));
            }
    }
    // Without this count, faces with no eye openings at all would pass the loop above.
    QVERIFY(seeThroughInNeutral > 500);
}

void tst_AgentCharacter::mouthSitsOnTheFace()
{
    const QRect mouth = m_window->Mouth->geometry();
    QVERIFY(!mouth.isEmpty());
    QVERIFY(QRect(QPoint(0, 0), m_window->size()).contains(mouth));
    for (int k = 1; k <= 7; ++k) {
        const QImage picture = m_window->picture(k);
        // The mouth is placed in the window, so it is moved into the face picture's own
        // coordinates before its pixels are looked up.
        const QRect onFace = mouth.translated(-m_window->Face->pos());
        // Four corners and the centre stand for the whole mouth; each must be fully opaque in all
        // seven faces.
        for (const QPoint corner : {onFace.topLeft(), onFace.topRight(), onFace.bottomLeft(),
                 onFace.bottomRight(), onFace.center()})
            QCOMPARE(qAlpha(picture.pixel(corner)), 255);
    }
}

ORVANTA_TEST_MAIN(tst_AgentCharacter)
#include "tst_agentcharacter.moc"
