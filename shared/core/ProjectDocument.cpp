/*
 * Moves a project between its named fields and the numbered records of a project file. Reading
 * opens a ProjectReader on a path or a device, and both ways meet in one private read() that
 * fetches and checks the records before it sets a field. Saving and encoding both go through
 * fill(), which puts the fields into a ProjectWriter in memory. Failures of reading and writing
 * end up in m_error, while the text checks return their messages and leave it alone.
 */
#include "ProjectDocument.h"

#include "ProjectReader.h"
#include "ProjectWriter.h"
#include "RecordValue.h"
#include "StoredText.h"

#include <QCoreApplication>
#include <QDir>

std::optional<qint32> ProjectDocument::toInteger(const RecordValue &value)
{
    // RecordValue::toInt() turns a text that is no number into 0, so such a text has to be caught
    // here first. " 12 " gives 12, "" gives 0, and "red" or a lone space gives nothing.
    if (value.kind() == RecordValue::Kind::Text && !value.isEmpty()) {
        bool ok = false;
        value.toText().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return value.toInt();
}

bool ProjectDocument::read(const QString &path)
{
    ProjectReader reader;
    if (!reader.open(path)) {
        m_error = reader.errorString();
        return false;
    }
    return read(reader);
}

bool ProjectDocument::read(QIODevice *device, const QString &name)
{
    ProjectReader reader;
    if (!reader.open(device, name)) {
        m_error = reader.errorString();
        return false;
    }
    return read(reader);
}

// Works on locals until nothing can fail any more, so a failed read leaves the fields as they were
// and changes only m_error. Records past the end of the file come back empty, so a short file
// still reads, with "" and 0 for what it lacks.
bool ProjectDocument::read(ProjectReader &reader)
{
    // Indexed by record number, which starts at 1, so slot 0 stays unused.
    RecordValue values[ProjectRecord::SpeechSpeed + 1];
    for (int r = ProjectRecord::Title; r <= ProjectRecord::SpeechSpeed; ++r) {
        const auto value = reader.get(r);
        if (!value) {
            m_error = reader.errorString();
            return false;
        }
        values[r] = *value;
    }
    const auto list = reader.pages();
    if (!list) {
        m_error = reader.errorString();
        return false;
    }

    // Relies on the four colour records having consecutive numbers, 7 to 10: i = 2 reads record 9,
    // the second title's colour. The assignments below use the same order.
    qint32 colours[4] {};
    for (int i = 0; i < 4; ++i) {
        const auto number = toInteger(values[ProjectRecord::TitleColour + i]);
        if (!number) {
            m_error = QCoreApplication::translate(
                "ProjectDocument", "The project file \"%1\" is damaged: record %2 holds no colour.")
                          .arg(QDir::toNativeSeparators(reader.fileName()))
                          .arg(ProjectRecord::TitleColour + i);
            return false;
        }
        colours[i] = *number;
    }
    title = values[ProjectRecord::Title].toText();
    secondTitle = values[ProjectRecord::SecondTitle].toText();
    welcomePage = values[ProjectRecord::WelcomePage].toText();
    startVideo = values[ProjectRecord::StartVideo].toText();
    music = values[ProjectRecord::Music].toText();
    backgroundPicture = values[ProjectRecord::BackgroundPicture].toText();
    titleColour = colours[0];
    shadowColour = colours[1];
    secondTitleColour = colours[2];
    backgroundColour = colours[3];
    agentFile = values[ProjectRecord::AgentFile].toText();
    voice = values[ProjectRecord::VoiceNumber].toText();
    // Unlike a colour, a speed stored as a text that is no number is accepted and becomes 0.
    speed = values[ProjectRecord::SpeechSpeed].toDouble();
    pages = *list;
    m_error.clear();
    return true;
}

QList<ProjectDocument::TextProblem> ProjectDocument::textProblems() const
{
    using namespace ProjectRecord;
    // Listed by rising record number (1 to 6, 11, 12, then 21, 22 and so on for the pages), which
    // gives the result its order.
    QList<std::pair<int, QString>> texts {{Title, title}, {SecondTitle, secondTitle},
        {WelcomePage, welcomePage}, {StartVideo, startVideo}, {Music, music},
        {BackgroundPicture, backgroundPicture}, {AgentFile, agentFile}, {VoiceNumber, voice}};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        texts.append({pageTitle(int(i)), pages.at(i).title});
        texts.append({pageFile(int(i)), pages.at(i).fileName});
    }
    QList<TextProblem> problems;
    for (const auto &[record, text] : std::as_const(texts)) {
        const QString message = StoredText::problem(record, text);
        if (!message.isEmpty())
            problems.append({record, message});
    }
    return problems;
}

QString ProjectDocument::checkTexts() const
{
    const QList<TextProblem> problems = textProblems();
    if (problems.isEmpty())
        return QString();
    QStringList lines {QCoreApplication::translate("ProjectDocument",
        "The project cannot be saved, as a project file cannot store these texts:")};
    for (const TextProblem &problem : problems)
        lines.append(problem.message);
    return lines.join(QStringLiteral("\r\n"));
}

bool ProjectDocument::fill(ProjectWriter &w)
{
    using R = RecordValue;
    // The chain stops at the first put that fails, so the message is about that record. The writer
    // then holds only part of the project, and both callers drop it.
    const bool ok = w.put(ProjectRecord::Title, R::fromText(title))
        && w.put(ProjectRecord::SecondTitle, R::fromText(secondTitle))
        && w.put(ProjectRecord::WelcomePage, R::fromText(welcomePage))
        && w.put(ProjectRecord::StartVideo, R::fromText(startVideo))
        && w.put(ProjectRecord::Music, R::fromText(music))
        && w.put(ProjectRecord::BackgroundPicture, R::fromText(backgroundPicture))
        && w.put(ProjectRecord::TitleColour, R::fromInt(titleColour))
        && w.put(ProjectRecord::ShadowColour, R::fromInt(shadowColour))
        && w.put(ProjectRecord::SecondTitleColour, R::fromInt(secondTitleColour))
        && w.put(ProjectRecord::BackgroundColour, R::fromInt(backgroundColour))
        && w.put(ProjectRecord::AgentFile, R::fromText(agentFile))
        && w.put(ProjectRecord::VoiceNumber, R::fromText(voice))
        && w.put(ProjectRecord::SpeechSpeed, R::fromDouble(speed)) && w.putPages(pages);
    if (!ok)
        m_error = w.errorString();
    return ok;
}

std::optional<QByteArray> ProjectDocument::encode()
{
    ProjectWriter w;
    if (!fill(w))
        return std::nullopt;
    return w.bytes();
}

bool ProjectDocument::write(const QString &path)
{
    ProjectWriter w;
    // A text that does not fit ends the save here, before the file at path is touched.
    if (!fill(w))
        return false;
    if (!w.save(path)) {
        m_error = w.errorString();
        return false;
    }
    m_error.clear();
    return true;
}
