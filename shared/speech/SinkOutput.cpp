#include "SinkOutput.h"

#include <QAudioFormat>
#include <QAudioSink>

SinkOutput::SinkOutput(const QAudioDevice &device, int sampleRate, QObject *parent)
    : SpeechOutput(parent)
    , m_bytesPerSecond(sampleRate * 2)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format))
        return;
    m_sink = new QAudioSink(device, format, this);
    connect(m_sink, &QAudioSink::stateChanged, this, [this] {
        const QAudio::Error e = m_sink->error();
        if (e == QAudio::FatalError || e == QAudio::OpenError || e == QAudio::IOError) {
            m_io = nullptr;
            emit failed();
        }
    });
    open();
}

SinkOutput::~SinkOutput()
{
    if (!m_sink)
        return;
    m_sink->disconnect(this);
    // Closing the sink runs queued events; do it while this object is still whole.
    m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
}

void SinkOutput::open()
{
    // Asked for on every start: QAudioSink 6.4 otherwise asks for what it was last
    // granted, which the server trims a little each time, until nothing plays.
    m_sink->setBufferSize(m_bytesPerSecond * BufferMs / 1000);
    m_io = m_sink->start();
    if (m_sink->error() != QAudio::NoError)
        m_io = nullptr;
    m_baseUs = 0;
    m_written = 0;
}

qint64 SinkOutput::bytesFree() const
{
    if (!m_io)
        return 0;
    const qint64 free = m_sink->bytesFree();
    return free - free % 2;
}

qint64 SinkOutput::write(const QByteArray &pcm)
{
    // QAudioSink 6.4 on PulseAudio keeps its server lock after a failed write and
    // hangs the next stream, so only whole samples ever go out.
    if (!m_io || pcm.size() < 2 || pcm.size() % 2)
        return 0;
    const qint64 n = m_io->write(pcm);
    if (n > 0)
        m_written += n;
    return qMax<qint64>(0, n);
}

void SinkOutput::suspend()
{
    if (m_io)
        m_sink->suspend();
}

void SinkOutput::resume()
{
    if (m_io)
        m_sink->resume();
}

void SinkOutput::discard()
{
    if (!m_sink)
        return;
    // A fresh stream is the only way QAudioSink drops what the server holds.
    m_sink->stop();
    open();
    if (!m_io)
        emit failed();
}

void SinkOutput::restartClock()
{
    m_baseUs = m_io ? m_sink->processedUSecs() : 0;
    m_written = 0;
}

qint64 SinkOutput::playedMs() const
{
    if (!m_io)
        return 0;
    const qint64 ms = (m_sink->processedUSecs() - m_baseUs) / 1000;
    return qBound<qint64>(0, ms, m_written * 1000 / m_bytesPerSecond);
}

qint64 SinkOutput::tailBytes() const
{
    // The server waits for a buffer's worth before it starts to play; silence
    // after the last words makes sure a short utterance gets that far.
    const qint64 bytes
        = m_sink ? qMax<qint64>(m_sink->bufferSize(), m_bytesPerSecond * BufferMs / 1000) : 0;
    return bytes - bytes % 2;
}
