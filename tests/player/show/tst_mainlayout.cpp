/*
 * Checks the window geometry that MainLayout computes, in twips, without creating a widget. Most
 * tests size a fresh layout with resize(), and the animation tests then step it frame by frame
 * until it reports that it is done. The caller holds the phase counter and passes it to each call,
 * while the rectangles live in the layout, so the order of calls matters. Table-driven tests take
 * their rows from the function of the same name ending in _data.
 */
#include "MainLayout.h"
#include "Twips.h"

#include <QTest>

class tst_MainLayout : public QObject
{
    Q_OBJECT

private:
    // Runs the whole opening and returns the number of calls that reported more to do; the final
    // call, which returns false, is not counted. The phase must be 0 on entry, because
    // startOpening() is not given it and cannot reset it.
    static int open(MainLayout &layout, int &phase, int w, int h)
    {
        int frames = 0;
        layout.startOpening();
        while (layout.openingFrame(phase, w, h))
            ++frames;
        return frames;
    }

private slots:
    void resizeAtTheDesignedScreen_data()
    {
        // Controls travel as int and are cast back in the test, so the enum needs no metatype
        // registration. Column names and types must match the QFETCH lines exactly.
        QTest::addColumn<int>("control");
        QTest::addColumn<QRect>("rect");
        using L = MainLayout;
        // The expected values follow from the width: ComNext starts at the middle, 15360 / 2 =
        // 7680, and ComBack ends 60 twips before it, 7680 - 60 - 1605 = 6015.
        QTest::newRow("ComNext") << int(L::ComNext) << QRect(7680, 3060, 1605, 495);
        QTest::newRow("ComBack") << int(L::ComBack) << QRect(6015, 3060, 1605, 495);
        // Placed from the right edge: 15360 - 465 - 10 = 14885. ComMin and ComHelp follow to the
        // left in steps of 465 with no gap.
        QTest::newRow("ComExit") << int(L::ComExit) << QRect(14885, 3060, 465, 495);
        QTest::newRow("ComMin") << int(L::ComMin) << QRect(14420, 3060, 465, 495);
        QTest::newRow("ComHelp") << int(L::ComHelp) << QRect(13955, 3060, 465, 495);
        QTest::newRow("MP") << int(L::MP) << QRect(11675, 3060, 2160, 495);
        QTest::newRow("ComResume on ComStop") << int(L::ComResume) << QRect(1830, 3060, 1185, 495);
        QTest::newRow("LabelCaption") << int(L::LabelCaption) << QRect(3180, 120, 12180, 615);
        QTest::newRow("shadow under the title")
            << int(L::LabelCaptionShadow) << QRect(3210, 150, 12180, 615);
        QTest::newRow("LabelSupervisors")
            << int(L::LabelSupervisors) << QRect(3180, 780, 12180, 420);
        QTest::newRow("BKPicture") << int(L::BKPicture) << QRect(0, 0, 15360, 11520);
        QTest::newRow("ImageBar") << int(L::ImageBar) << QRect(0, 3060, 15360, 495);
        // Before the opening runs, WB has its full width but no height, and List1 its full height
        // but no width; the animation grows those two dimensions.
        QTest::newRow("WB still closed") << int(L::WB) << QRect(0, 3660, 15360, 0);
        QTest::newRow("List1 still closed") << int(L::List1) << QRect(3195, 1230, 0, 1755);
        QTest::newRow("ComTalke stays") << int(L::ComTalke) << QRect(300, 3060, 1200, 495);
        QTest::newRow("ComAutoRead stays") << int(L::ComAutoRead) << QRect(1560, 3180, 195, 195);
    }

    void resizeAtTheDesignedScreen()
    {
        QFETCH(int, control);
        QFETCH(QRect, rect);
        MainLayout layout;
        layout.resize(15360, 11520);
        QCOMPARE(layout[MainLayout::Control(control)], rect);
    }

    void openingAnimation()
    {
        MainLayout layout;
        layout.resize(15360, 11520);
        int phase = 0;
        const int frames = open(layout, phase, 15360, 11520);
        QCOMPARE(phase, 2);
        // The list grows to the window width less its left edge: 15360 - 3195 = 12165.
        QCOMPARE(layout[MainLayout::List1].width(), 12165);
        // The page stops 100 twips short of the bottom: 11520 - 3660 - 100 = 7760.
        QCOMPARE(layout[MainLayout::WB].height(), 7760);
        // Steps 10, 20, 30...: 49 frames pass 12165 twips, 39 pass 7760.
        QCOMPARE(frames, 49 + 39);
        // A finished opening must keep returning false, or a caller looping on the result would
        // never stop.
        QVERIFY(!layout.openingFrame(phase, 15360, 11520));
    }

    void laterResizesKeepListWidthAndPageHeight()
    {
        MainLayout layout;
        layout.resize(15360, 11520);
        int phase = 0;
        open(layout, phase, 15360, 11520);
        // After the opening, a resize moves the bar and stretches the page's width, but the two
        // animated dimensions stay as they were, even though 7760 is now more than the window's
        // height.
        layout.resize(9000, 6000);
        QCOMPARE(layout[MainLayout::List1].width(), 12165);
        QCOMPARE(layout[MainLayout::WB].height(), 7760);
        QCOMPARE(layout[MainLayout::WB].width(), 9000);
        QCOMPARE(layout[MainLayout::ComNext].left(), 4500);
        QCOMPARE(layout[MainLayout::ComExit].left(), 9000 - 465 - 10);
        QCOMPARE(layout[MainLayout::BKPicture], QRect(0, 0, 9000, 6000));
    }

    void closingAnimation()
    {
        MainLayout layout;
        layout.resize(15360, 11520);
        int phase = 0;
        open(layout, phase, 15360, 11520);

        // Unlike startOpening(), this takes the phase and sets it back from 2 to 0, so the same
        // variable can drive the closing.
        layout.startClosing(phase);
        QCOMPARE(phase, 0);
        bool hidden = false;
        int framesBeforeHidden = 0;
        int frames = 0;
        while (layout.closingFrame(phase, hidden)) {
            ++frames;
            // The flag is read after the call, so the frame that sets it is not counted. Steps 10
            // to 370 sum to 7030, short of the 7360 needed; the 38th brings 7410 and hides the
            // view, leaving 37.
            if (!hidden)
                ++framesBeforeHidden;
        }
        QVERIFY(hidden);
        QCOMPARE(phase, 1);
        QCOMPARE(layout[MainLayout::WB].height(), 400);
        QCOMPARE(layout[MainLayout::List1].width(), 500);
        // 7760 down to 400 takes steps 10..380 (38 frames, the last one hides the view).
        QCOMPARE(framesBeforeHidden, 37);
        // The list is still narrowing after the view is hidden, so frames must go on past that
        // point.
        QVERIFY(frames > framesBeforeHidden);
    }

    // The box's words take room beside it: the box keeps its designed left
    // edge, its words are level with the buttons', and Pause follows after the
    // designed gap.
    void autoReadWordsPushPauseAlong_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("autoRead");
        QTest::addColumn<int>("pauseLeft");
        QTest::newRow("the box alone") << QSize(195, 195) << QRect(1560, 3180, 195, 195) << 1830;
        // The designed 195 by 195 acts as a lower limit, so a smaller size changes nothing.
        QTest::newRow("smaller than designed")
            << QSize(120, 90) << QRect(1560, 3180, 195, 195) << 1830;
        // Centred on the bar: 3060 + (495 - 315) / 2 = 3150. Pause starts 75 twips after the
        // words: 1560 + 1200 + 75 = 2835.
        QTest::newRow("with its words") << QSize(1200, 315) << QRect(1560, 3150, 1200, 315) << 2835;
    }

    void autoReadWordsPushPauseAlong()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, autoRead);
        QFETCH(int, pauseLeft);
        MainLayout layout;
        // The size is set before resize(), which then places the controls using it.
        layout.setAutoReadSize(size);
        layout.resize(15360, 11520);
        QCOMPARE(layout[MainLayout::ComAutoRead], autoRead);
        QCOMPARE(layout[MainLayout::ComStop], QRect(pauseLeft, 3060, 1185, 495));
        QCOMPARE(layout[MainLayout::ComResume], layout[MainLayout::ComStop]);
        QCOMPARE(layout[MainLayout::ComBack].left(), 6015); // the rest as designed
    }

    void barControlsApartAtTheMinimumSize_data()
    {
        QTest::addColumn<int>("autoReadWidth");
        QTest::addColumn<int>("extraWidth");
        QTest::addColumn<bool>("apart");
        QTest::newRow("at the minimum") << 0 << 0 << true;
        QTest::newRow("a pixel wider") << 0 << Twips::PerPixel << true;
        // The extra width is a difference, so adding it to the same minimum gives exactly 11100.
        QTest::newRow("the designed window")
            << 0 << 11100 - MainLayout().minimumSize().width() << true;
        // The rows expecting an overlap prove that the check can fail and that the minimum is not
        // far too generous.
        QTest::newRow("well below it overlaps") << 0 << -2000 << false;
        QTest::newRow("with the words, at the minimum") << 1200 << 0 << true;
        QTest::newRow("with the words, well below it overlaps") << 1200 << -2000 << false;
    }

    void barControlsApartAtTheMinimumSize()
    {
        QFETCH(int, autoReadWidth);
        QFETCH(int, extraWidth);
        QFETCH(bool, apart);
        MainLayout layout;
        if (autoReadWidth)
            layout.setAutoReadSize(QSize(autoReadWidth, 315));
        // Read after setAutoReadSize(), so the rows with words are measured from the minimum for
        // that size.
        const QSize minimum = layout.minimumSize();
        layout.resize(minimum.width() + extraWidth, minimum.height());
        QStringList overlaps;
        // ComStop and ComResume have equal rectangles, so this list can hold only one of them;
        // with both, every row would report an overlap.
        const auto &bar = MainLayout::barControls();
        for (size_t i = 0; i < bar.size(); ++i) {
            for (size_t j = i + 1; j < bar.size(); ++j) {
                // Rectangles that merely touch do not intersect in QRect's terms, so buttons set
                // edge to edge count as apart.
                if (layout[bar[i]].intersects(layout[bar[j]]))
                    overlaps << QStringLiteral("%1/%2").arg(bar[i]).arg(bar[j]);
            }
        }
        QCOMPARE(overlaps.isEmpty(), apart);
        // Pause and Resume share one place: neither meets another control.
        QCOMPARE(layout[MainLayout::ComResume], layout[MainLayout::ComStop]);
    }

    void minimumSizeKeepsAPageView()
    {
        const QSize minimum = MainLayout().minimumSize();
        MainLayout layout;
        layout.resize(minimum.width(), minimum.height());
        int phase = 0;
        open(layout, phase, minimum.width(), minimum.height());
        QVERIFY(layout[MainLayout::WB].height() >= 1000);
        QVERIFY(layout[MainLayout::List1].width() > 0);
        QVERIFY(minimum.width() < 11100); // the designed window is larger still
        // The minimum must be a whole number of pixels, so converting it from twips loses nothing.
        QCOMPARE(minimum.width() % Twips::PerPixel, 0);
    }

    void narrowWindowGivesNegativeTarget()
    {
        MainLayout layout;
        int phase = 0;
        open(layout, phase, 3000, 11520);
        // The target is not clamped at zero: a window narrower than the list's left edge ends at
        // -195, and the opening still finishes. Code using this width must cope with a negative
        // value.
        QCOMPARE(layout[MainLayout::List1].width(), 3000 - 3195);
    }
};

// Only geometry is computed, so no application object is needed. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_MainLayout)
#include "tst_mainlayout.moc"
