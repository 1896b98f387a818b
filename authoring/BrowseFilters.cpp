/*
 * Builds the filter strings for the wizard's Browse dialogs. Each function passes
 * FileFilter::everyFormatFirst a label for the combined entry, the classic filter and the extra
 * patterns that only the combined entry adds. Nothing is stored, so the strings are made afresh on
 * each call.
 */
#include "BrowseFilters.h"

#include "FileFilter.h"

namespace BrowseFilters {

QString video()
{
    // The classic filter is one string in two halves, the text shown and, after the bar, its
    // patterns split by semicolons. The extra patterns are separate list entries without that
    // syntax.
    return FileFilter::everyFormatFirst(QStringLiteral("All videos"),
        QStringLiteral("Videos (*.AVI;*.MPG;*.MPEG;*.WMV;*.ASF)|*.AVI;*.MPG;*.MPEG;*.WMV;*.ASF"),
        {QStringLiteral("*.OGV"), QStringLiteral("*.WEBM"), QStringLiteral("*.MP4"),
            QStringLiteral("*.MKV")});
}

QString music()
{
    return FileFilter::everyFormatFirst(QStringLiteral("All sounds"),
        QStringLiteral("Sounds (*.MP3;*.MP2;*.MID;*.WAV)|*.MP3;*.MP2;*.MID;*.WAV"),
        {QStringLiteral("*.OGG"), QStringLiteral("*.OPUS"), QStringLiteral("*.FLAC"),
            QStringLiteral("*.M4A")});
}

QString picture()
{
    return FileFilter::everyFormatFirst(QStringLiteral("All pictures"),
        QStringLiteral("Pictures (*.BMP;*.GIF;*.JPG)|*.BMP;*.GIF;*.JPG"),
        {QStringLiteral("*.PNG"), QStringLiteral("*.WEBP"), QStringLiteral("*.SVG")});
}

QString page()
{
    // A PDF deck becomes one page per slide.
    return FileFilter::everyFormatFirst(QStringLiteral("All pages and pictures"),
        QStringLiteral("(HTML HTM TXT GIF JPG PNG)|*.HTML;*.HTM;*.TXT;*.GIF;*.JPG;*.PNG"),
        {QStringLiteral("*.XHTML"), QStringLiteral("*.WEBP"), QStringLiteral("*.SVG"),
            QStringLiteral("*.PDF")});
}

} // namespace BrowseFilters
