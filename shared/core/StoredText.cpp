/*
 * Checks a text against the two limits of a project record, its character set and its length, and
 * words the result for the user. problem() gathers each reason that applies and puts the name from
 * fieldName() in front, so the reasons start with a verb and join into one sentence.
 */
#include "StoredText.h"

#include "Cp1252.h"
#include "ProjectPage.h"
#include "RecordCodec.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The context of this file's messages for translators.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(StoredText)
};

// A character as the user can read it in a message: itself, or its code when
// it would not show (a byte-order mark, a control, a lone surrogate).
QString readable(char32_t c)
{
    const auto one = QChar::fromUcs4(c);
    const QChar::Category category = QChar::category(c);
    // toUcs4() turns a lone surrogate into U+FFFD, so that character is given by its code too, as
    // are spaces, which would look like nothing in a message.
    const bool shows = QChar::isPrint(c) && category != QChar::Other_Format
        && category != QChar::Separator_Space && category != QChar::Other_Surrogate && c != 0xFFFD;
    // Four is the least number of digits, not the most: 0x9 gives U+0009 and 0xE0001 gives
    // U+E0001.
    return shows ? QStringView(one).toString()
                 : QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

namespace StoredText {

QString fieldName(int record)
{
    switch (record) {
    case ProjectRecord::Title:
        return Messages::tr("The project title");
    case ProjectRecord::SecondTitle:
        return Messages::tr("The second title");
    case ProjectRecord::WelcomePage:
        return Messages::tr("The file name of the welcome page");
    case ProjectRecord::StartVideo:
        return Messages::tr("The file name of the start video");
    case ProjectRecord::Music:
        return Messages::tr("The file name of the background music");
    case ProjectRecord::BackgroundPicture:
        return Messages::tr("The file name of the background picture");
    case ProjectRecord::AgentFile:
        return Messages::tr("The name of the agent file");
    case ProjectRecord::VoiceNumber:
        return Messages::tr("The voice");
    default:
        break;
    }
    if (record <= ProjectRecord::BeforeFirstPage)
        return QString();
    // Pages take two records each, title first. Offset 1 gives (1 + 1) / 2 = 1 and is odd: the
    // title of page 1. Offset 2 gives 3 / 2 = 1, its file name; offset 3 starts page 2.
    const int page = (record - ProjectRecord::BeforeFirstPage + 1) / 2;
    return (record - ProjectRecord::BeforeFirstPage) % 2 == 1
        ? Messages::tr("The title of page %1").arg(page)
        : Messages::tr("The file name of page %1").arg(page);
}

QString problem(int record, const QString &text)
{
    QStringList why;
    const QString missing = Cp1252::unencodable(text);
    if (!missing.isEmpty()) {
        QStringList shown;
        // Taken as code points, so a surrogate pair counts as one character when the singular or
        // plural wording is chosen.
        const QList<uint> characters = missing.toUcs4();
        for (const uint c : characters)
            shown.append(readable(c));
        why.append(
            (characters.size() == 1 ? Messages::tr("holds a character that cannot be stored: %1")
                                    : Messages::tr("holds characters that cannot be stored: %1"))
                .arg(shown.join(u' ')));
    }
    const qsizetype bytes = Cp1252::fromUnicode(text).size();
    if (bytes > RecordCodec::MaxTextBytes)
        why.append(Messages::tr("is too long to be stored: it has %1 characters and at most %2 fit")
                       .arg(bytes)
                       .arg(RecordCodec::MaxTextBytes));
    if (why.isEmpty())
        return QString();
    return fieldName(record) + u' ' + why.join(Messages::tr(", and "));
}

} // namespace StoredText
