#include "ExportLine.h"

#include <QRegularExpression>

ExportLine ExportLine::parse(const QString &line)
{
    ExportLine parsed;
    const QLatin1String prefix(Prefix);
    if (line.startsWith(prefix)) {
        parsed.kind = Kind::Message;
        parsed.text = line.mid(prefix.size()).trimmed();
        return parsed;
    }
    // The last ", N %" ends the step: a step may hold commas of its own.
    static const QRegularExpression progressForm(QStringLiteral("^(.*), (\\d{1,3}) %$"));
    const QRegularExpressionMatch m = progressForm.match(line.trimmed());
    if (m.hasMatch() && m.captured(2).toInt() <= 100) {
        parsed.kind = Kind::Progress;
        parsed.text = m.captured(1).trimmed();
        parsed.percent = m.captured(2).toInt();
        return parsed;
    }
    parsed.text = line.trimmed();
    return parsed;
}

QString ExportLine::progress(const QString &step, int percent)
{
    // Not translated: the program that runs the export reads it.
    return QStringLiteral("%1, %2 %").arg(step).arg(qBound(0, percent, 100));
}

QString ExportLine::message(const QString &text)
{
    return QLatin1String(Prefix) + text;
}
