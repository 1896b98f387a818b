/*
 * Drives MediaPipeline with short GStreamer descriptions and checks its return values against the
 * text of its error. The table-driven tests cover descriptions that fail while being built and
 * ones that build but fail while running. The feeding tests share feed(), which pushes silent
 * buffers into an appsrc called "in" under a byte limit; they build, start or pause the pipeline,
 * feed it, and then either end the stream and wait or expect a refusal. No sound device or display
 * is used, because the pipelines that run end in a fakesink or a filesink.
 */
#include "MediaPipeline.h"

#include <QTemporaryDir>
#include <QtTest>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <thread>

// A pipeline that cannot be built says which element is at fault, in the
// same words whether it is a whole pipeline or a bin; one that fails while
// running tells why in words; one that stops refuses more instead of
// holding its feeder for ever.
class tst_MediaPipeline : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // 8000 samples a second of two bytes each on one channel make 16000 bytes a second, so the
    // 1600 bytes of one buffer in feed() last a tenth of a second. The text holds no spaces and
    // can go into a description without quotes.
    static constexpr const char *Sound
        = "audio/x-raw,format=S16LE,rate=8000,channels=1,layout=interleaved";

    // Pushes a tenth of a second of silence at a time into the source named
    // "in"; how many pushes were taken before one was refused.
    static int feed(MediaPipeline &pipeline, int buffers)
    {
        GstElement *source = pipeline.element("in");
        for (int i = 0; i < buffers; ++i) {
            GstBuffer *buffer = gst_buffer_new_allocate(nullptr, 1600, nullptr);
            gst_buffer_memset(buffer, 0, 0, 1600);
            // The source works in time format, so each buffer carries its own place: number 3
            // starts at 300 ms. GST_SECOND is a 64-bit value, which keeps the product from
            // overflowing an int.
            GST_BUFFER_PTS(buffer) = i * GST_SECOND / 10;
            GST_BUFFER_DURATION(buffer) = GST_SECOND / 10;
            // The limit is 6400 bytes, or 0.4 seconds of sound; with that much waiting, push()
            // holds the caller until there is room or an error. The buffer is not touched after
            // the call, whether it was taken or refused. As i counts from 0, it equals the number
            // taken before.
            if (!pipeline.push(source, buffer, 4 * 1600))
                return i;
        }
        return buffers;
    }

private slots:
    void faultyDescriptionNamesTheElement_data()
    {
        QTest::addColumn<QString>("description");
        // Each text the error must hold; none: the description is fine.
        QTest::addColumn<QStringList>("named");
        QTest::newRow("whole") << "fakesrc num-buffers=1 ! identity ! fakesink" << QStringList();
        QTest::newRow("missing element")
            << "fakesrc ! nosuchencoder bitrate=3 ! fakesink"
            << QStringList {QStringLiteral("\"nosuchencoder\""), QStringLiteral("not installed")};
        QTest::newRow("two missing elements")
            << "fakesrc ! nosuchconverter ! nosuchencoder ! fakesink"
            << QStringList {QStringLiteral("\"nosuchconverter\""),
                   QStringLiteral("\"nosuchencoder\""), QStringLiteral("not installed")};
        // The sink is called "out" here, yet the error must give the kind of element, "fakesink".
        // The row on linking below is the other way round and expects the elements' own names.
        QTest::newRow("unknown property")
            << "fakesrc ! fakesink name=out nosuchproperty=1"
            << QStringList {QStringLiteral("nosuchproperty"), QStringLiteral("\"fakesink\"")};
        QTest::newRow("value the property cannot take")
            << "fakesrc name=in num-buffers=lots ! fakesink"
            << QStringList {QStringLiteral("num-buffers"), QStringLiteral("\"fakesrc\""),
                   QStringLiteral("lots")};
        QTest::newRow("elements that cannot be linked")
            << "audiotestsrc name=tone ! video/x-raw ! fakesink name=out"
            << QStringList {QStringLiteral("tone"), QStringLiteral("out")};
    }
    void faultyDescriptionNamesTheElement()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, named);
        MediaPipeline pipeline;
        // An empty list marks a good description, so the same test decides whether build() must
        // succeed and whether a pipeline must exist afterwards.
        QCOMPARE(pipeline.build(description), named.isEmpty());
        QCOMPARE(pipeline.pipeline() != nullptr, named.isEmpty());
        for (const QString &name : named)
            QVERIFY2(pipeline.error().contains(name), qPrintable(pipeline.error()));

        // The same parts as a bin: the same answer.
        QString binError;
        GstElement *bin = MediaPipeline::bin(description, &binError);
        QCOMPARE(bin != nullptr, named.isEmpty());
        // The bin comes back with a floating reference. Sinking it first turns that into an
        // ordinary one, which the unref then gives up, and the bin is freed.
        if (bin)
            gst_object_unref(gst_object_ref_sink(bin));
        QCOMPARE(binError, pipeline.error());
    }

    void missingFactoryIsNamed()
    {
        MediaPipeline pipeline;
        QVERIFY(!pipeline.make("nosuchplayer"));
        QVERIFY2(pipeline.error().contains(QStringLiteral("\"nosuchplayer\"")),
            qPrintable(pipeline.error()));
        // The same object is used again on purpose: a make() that succeeds must also wipe out the
        // error left by the one before.
        QVERIFY2(pipeline.make("playbin"), qPrintable(pipeline.error()));
        QVERIFY(pipeline.error().isEmpty());
    }

    void runsToItsEnd()
    {
        MediaPipeline pipeline;
        // The source ends the stream by itself after 20 buffers; without that limit run() would
        // have no end to wait for.
        QVERIFY2(pipeline.build(QStringLiteral("fakesrc num-buffers=20 ! fakesink")),
            qPrintable(pipeline.error()));
        QVERIFY2(pipeline.run(), qPrintable(pipeline.error()));
        QVERIFY(pipeline.ended());
        QVERIFY(pipeline.error().isEmpty());
    }

    void busErrorBecomesText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("folder that does not exist")
            << "fakesrc num-buffers=1 ! filesink location=/no-such-folder/out.raw"
            << QStringList {QStringLiteral("/no-such-folder/out.raw")};
        // /dev/full can be opened like any file but answers every write with "no space left", so
        // the failure comes while data flows and not when the file is opened.
        QTest::newRow("full disk") << "audiotestsrc num-buffers=50 ! filesink location=/dev/full"
                                   << QStringList {QStringLiteral("No space left")};
        // The file must be written and closed before the row is used, since decodebin judges it by
        // its contents. Its path is quoted in the description in case it holds a space.
        QFile words(m_dir.filePath(QStringLiteral("words.txt")));
        QVERIFY(words.open(QIODevice::WriteOnly));
        for (int i = 0; i < 50; ++i)
            words.write("Just some words, not a sound.\n");
        words.close();
        QTest::newRow("text given as sound")
            << QStringLiteral("filesrc location=\"%1\" ! decodebin ! fakesink")
                   .arg(words.fileName())
            << QStringList {QStringLiteral("text file")};
    }
    void busErrorBecomesText()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, said);
        MediaPipeline pipeline;
        // These descriptions are sound as far as building goes; the fault must appear only in
        // run().
        QVERIFY2(pipeline.build(description), qPrintable(pipeline.error()));
        QVERIFY(!pipeline.run());
        QVERIFY(pipeline.failed());
        for (const QString &text : said)
            QVERIFY2(pipeline.error().contains(text), qPrintable(pipeline.error()));
        QCOMPARE(pipeline.errorOr(QStringLiteral("other words")), pipeline.error());
    }

    void feedingTakesEverythingAndEnds()
    {
        MediaPipeline pipeline;
        QVERIFY2(pipeline.build(QStringLiteral("appsrc name=in format=time caps=%1 ! "
                                               "audioconvert ! fakesink sync=false")
                                    .arg(QLatin1String(Sound))),
            qPrintable(pipeline.error()));
        QVERIFY2(pipeline.start(), qPrintable(pipeline.error()));
        // 200 buffers are 20 seconds of sound and 320000 bytes, fifty times the limit, so the
        // feeder depends on the queue being emptied as it goes. With sync=false the sink does not
        // play them in real time.
        QCOMPARE(feed(pipeline, 200), 200);
        // The source cannot know that no more will come; without this the wait below would not
        // end.
        gst_app_src_end_of_stream(GST_APP_SRC(pipeline.element("in")));
        QVERIFY2(pipeline.waitForEnd(), qPrintable(pipeline.error()));
        QVERIFY(pipeline.ended());
    }

    // The source's queue fills once nothing takes from it: the feeder is told
    // of the error instead of waiting for room that never comes.
    void feedingAStoppedPipelineIsRefused()
    {
        MediaPipeline pipeline;
        // The capsfilter is written as an element with a property, so the parts can be linked and
        // the pipeline starts. Sound meets the video-only filter when the first buffer flows, and
        // negotiation fails there.
        QVERIFY2(pipeline.build(QStringLiteral("appsrc name=in format=time caps=%1 ! "
                                               "capsfilter caps=video/x-raw ! fakesink")
                                    .arg(QLatin1String(Sound))),
            qPrintable(pipeline.error()));
        QVERIFY2(pipeline.start(), qPrintable(pipeline.error()));
        // The exact count depends on timing, so only a refusal somewhere before the last buffer is
        // asked for.
        QVERIFY(feed(pipeline, 10000) < 10000);
        QVERIFY2(pipeline.error().contains(QStringLiteral("not-negotiated")),
            qPrintable(pipeline.error()));
        QCOMPARE(pipeline.errorOr(QStringLiteral("other words")), pipeline.error());
        QVERIFY(!pipeline.waitForEnd());

        // Once released, nothing is fed and there is no error to tell.
        pipeline.close();
        GstBuffer *buffer = gst_buffer_new_allocate(nullptr, 16, nullptr);
        QVERIFY(!pipeline.push(pipeline.element("in"), buffer, 0));
        // errorOr() gave the pipeline's own error before close() and now gives the words passed
        // in, so closing has dropped the error as well.
        QCOMPARE(pipeline.errorOr(QStringLiteral("other words")), QStringLiteral("other words"));
    }

    // A sink that holds its first buffer takes no more, so the feeder waits
    // for room; an error from elsewhere in the pipeline ends the wait.
    void errorEndsTheWaitForRoom()
    {
        MediaPipeline pipeline;
        QVERIFY2(
            pipeline.build(QStringLiteral("appsrc name=in format=time caps=%1 ! fakesink name=out")
                               .arg(QLatin1String(Sound))),
            qPrintable(pipeline.error()));
        // A paused sink keeps its first buffer and lets nothing more through, so the source's
        // queue can only grow. The change of state is not waited for, because it completes only
        // once a buffer has reached the sink.
        gst_element_set_state(pipeline.pipeline(), GST_STATE_PAUSED);
        GstElement *source = pipeline.element("in");
        GstElement *sink = pipeline.element("out");
        std::thread elsewhere([source, sink] {
            // The level moves in steps of 1600, so the first value above 6400 is 8000, five
            // buffers. From then on the feeder has no room, and the error is posted while it
            // waits.
            while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) <= 4 * 1600)
                g_usleep(1000);
            GError *why = g_error_new_literal(
                GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_WRITE, "The disk is full.");
            gst_element_post_message(sink,
                gst_message_new_error(
                    GST_OBJECT(sink), why, "here.c(1): f (): /out:\nNo space left on device"));
            // The message holds its own copy of the error, so this one is freed here; the message
            // itself belongs to the bus once posted.
            g_error_free(why);
        });
        const int taken = feed(pipeline, 10000);
        // Joined before anything is checked: a failing QVERIFY returns, and destroying a thread
        // that is still joinable would end the whole program.
        elsewhere.join();
        QVERIFY(taken < 10000);
        // The message comes first, then in brackets only the last line of the debug text; the
        // source position and the element's path in front of it are left out.
        QCOMPARE(pipeline.error(), QStringLiteral("The disk is full. (No space left on device)"));
    }
};

// The guiless main makes no window system connection, so the test also runs where there is no
// display.
QTEST_GUILESS_MAIN(tst_MediaPipeline)
#include "tst_mediapipeline.moc"
