#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Turns a PDF deck into slide pages: for each page of the deck, in order, an
// ordinary web page with a companion folder that holds the slide's picture,
// sharp at twice the page's size, and over it the slide's words in a
// transparent text layer (SlidePage). The pictures are saved on threads of
// their own; the caller's thread writes the pages and hears the progress. Runs
// without a display. Either every slide is made or nothing is left behind.
class DeckImport
{
    Q_DECLARE_TR_FUNCTIONS(DeckImport)

public:
    struct Slide
    {
        // Counted from 1, as the deck counts its pages.
        int number = 0;
        // The slide's heading, else "Slide N"; always one a project can store.
        QString title;
        QString path;
        QString fileName;
        // False for a slide that is only a picture: nothing on it is read.
        bool hasText = false;
    };

    enum class Status { Done, NeedsPassword, WrongPassword, Failed, Cancelled };

    // Whether the file is a deck this imports, by its name.
    static bool isDeck(const QString &path);

    // The password of an encrypted deck.
    QString password;
    // File names the slides must not take (the pages already listed).
    QStringList takenFileNames;
    // After each slide made, and now and then meanwhile; false cancels.
    std::function<bool(int done, int total)> onProgress;

    // Makes the slides in `folder`, which must not exist yet; on any end but
    // Done it is gone again.
    Status run(const QString &deckPath, const QString &folder, QString *error);

    const QList<Slide> &slides() const { return m_slides; }
    // The deck's own title, "" when it names none.
    const QString &deckTitle() const { return m_deckTitle; }
    // The numbers of the slides that have no text to read.
    QList<int> silentSlides() const;

    // "Slide 4 has no text to read", or for several "Slides 4, 7 and 9 have...".
    static QString silentNotice(const QList<int> &numbers);
    // What the slide's title becomes: its heading when a project file can keep
    // it (shortened at a word when long), else "Slide N".
    static QString titleFor(const QString &heading, int number);
    // File names of the slides: "<deck name>-07.htm", the deck's name made
    // plain and, where the list has those names already, numbered.
    static QString namePrefix(const QString &deckPath, int slides, const QStringList &taken);

private:
    QList<Slide> m_slides;
    QString m_deckTitle;
};
