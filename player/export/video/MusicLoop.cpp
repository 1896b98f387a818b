/*
 * Supplies music as a stream of sound that read() cuts into blocks of the size asked for. open()
 * has to come first and decodes as far as the first sound; decodeMore() then adds one decoded
 * piece at a time to m_pending, and read() copies from there, opening the file again while plays
 * are left. A failure is kept in m_error, which is how read() and open() tell it from a play's
 * end.
 */
#include "MusicLoop.h"

#include "VideoEncoder.h"

#include <QImage>

namespace {

constexpr qint64 BytesPerFrame = 2 * VideoEncoder::Channels;

} // namespace

bool MusicLoop::open(const QString &path, int plays, QString *error)
{
    m_path = path;
    m_plays = 0;
    m_played = 0;
    m_playBytes = 0;
    m_pending.clear();
    m_pendingAt = 0;
    m_error.clear();
    if (plays <= 0)
        return true;
    if (!m_decoder.open(path)) {
        *error = m_decoder.errorString();
        return false;
    }
    m_plays = plays;
    while (m_pending.isEmpty()) {
        if (!decodeMore()) {
            if (!m_error.isEmpty()) {
                *error = m_error;
                m_plays = 0;
                return false;
            }
            // Nothing to hear: the show plays without music.
            m_plays = 0;
            return true;
        }
    }
    return true;
}

bool MusicLoop::decodeMore()
{
    QImage unused;
    QByteArray piece;
    for (;;) {
        switch (m_decoder.next(&unused, &piece)) {
        case MediaDecoder::Piece::Sound:
            if (piece.isEmpty())
                continue;
            m_playBytes += piece.size();
            // read() comes here once it has copied all of m_pending, so dropping the used bytes
            // first keeps the buffer at one piece instead of letting it grow with the file.
            if (m_pendingAt > 0) {
                m_pending.remove(0, m_pendingAt);
                m_pendingAt = 0;
            }
            m_pending += piece;
            return true;
        case MediaDecoder::Piece::Frame:
            continue;
        case MediaDecoder::Piece::End:
            return false;
        case MediaDecoder::Piece::Failed:
            m_error = m_decoder.errorString();
            return false;
        }
    }
}

bool MusicLoop::read(qint64 frames, QByteArray *samples)
{
    const qint64 wanted = frames * BytesPerFrame;
    samples->clear();
    samples->reserve(qsizetype(wanted));
    while (samples->size() < wanted && m_played < m_plays) {
        const qint64 available = m_pending.size() - m_pendingAt;
        if (available > 0) {
            const qint64 n = std::min(available, wanted - samples->size());
            samples->append(m_pending.constData() + m_pendingAt, qsizetype(n));
            m_pendingAt += qsizetype(n);
            continue;
        }
        if (decodeMore())
            continue;
        if (!m_error.isEmpty())
            return false;
        // The next play starts where this one ended, without a gap.
        const bool sounded = m_playBytes > 0;
        m_playBytes = 0;
        // A play that gave no bytes also ends the loop, or a file without sound would be opened
        // again for each play left.
        if (++m_played >= m_plays || !sounded)
            break;
        if (!m_decoder.open(m_path)) {
            m_error = m_decoder.errorString();
            return false;
        }
    }
    // Callers index the whole block, so it is filled up to the length asked for.
    samples->append(QByteArray(qsizetype(wanted - samples->size()), '\0'));
    return true;
}
