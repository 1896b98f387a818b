// What an exported show is held against: the encoder alone, given the same
// number of frames of one still picture of the show's main window and its
// music, through the exporter's own format, encoder and mixer.
//   bench_bare_encoder OUT PROJECT FRAMES [WIDTHxHEIGHT]
#include "ExportSession.h"
#include "ShowScript.h"
#include "ShowSound.h"
#include "VideoEncoder.h"
#include "VideoFormat.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    ExportSession::prepare();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name is args[0], so the three required arguments make four. Wrong usage
    // exits with 2, later failures with 1.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_bare_encoder OUT PROJECT FRAMES [WIDTHxHEIGHT]\n");
        return 2;
    }
    const qint64 frames = args[3].toLongLong();
    QSize size(1280, 720);
    if (args.size() > 4) {
        // "640x360" gives 640 by 360; value() turns a missing part into an empty string, which
        // reads as 0.
        const QStringList wh = args[4].split(u'x');
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    }
    const auto failed = [](const QString &why) {
        std::fprintf(stderr, "bench_bare_encoder: %s\n", qPrintable(why));
        return 1;
    };
    ShowScript script;
    if (!script.read(args[2]))
        return failed(script.errorString());
    QString why;
    const auto format = VideoFormat::forFile(args[1], size, VideoFormat::Quality::Standard, &why);
    if (!format)
        return failed(why);
    // Drawn and scaled once, before the loop, so each frame costs only encoding and mixing.
    const WindowPicture window(script, WindowPicture::laidOutSize(size));
    const QImage still
        = window.picture(0).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ShowSound sound;
    if (!script.music().isEmpty() && !sound.setMusic(script.music(), &why))
        return failed(why);

    // The encoder writes through this file's handle, so the file must stay open until finish() is
    // done.
    QFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(out.errorString());
    const int fps = 25;
    VideoEncoder encoder;
    if (!encoder.open(*format, size, fps, out.handle()))
        return failed(encoder.errorString());
    // Each frame's sound runs between two rounded-down totals, so rounding never adds up. At 1,010
    // samples a second the totals 0, 40, 80, 121, 161, 202 give pieces of 40, 40, 41, 40 and 41.
    const auto soundUpTo = [fps](qint64 f) { return f * VideoEncoder::SampleRate / fps; };
    QByteArray mixed;
    for (qint64 f = 0; f < frames; ++f) {
        const qint64 at = soundUpTo(f);
        // The first step that fails stops the rest, and either object may hold the reason, so both
        // texts are joined.
        if (!encoder.addFrame(still) || !sound.mix(at, soundUpTo(f + 1) - at, &mixed)
            || !encoder.addSound(mixed))
            return failed(encoder.errorString() + sound.errorString());
    }
    const bool ok = encoder.finish();
    if (!format->muxerScratch.isEmpty())
        QFile::remove(format->muxerScratch);
    return ok ? 0 : failed(encoder.errorString());
}
