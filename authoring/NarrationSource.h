#pragma once

#include <QList>
#include <QString>

// A page's recorded narration as step 3 keeps it: the sound, the timeline of
// its words once found, and why they could not be found. The files may be
// the teacher's own (a chosen file, or one beside a page) or the program's
// recordings in its cache; a build copies them into the data folder under the
// page's name, and nothing here ever writes or deletes a teacher's file.
struct NarrationSource
{
    QString sound; // "" when the page has none
    QString words; // "" while its words are being found, or when none could be
    QString notice; // why the words are not marked; "" when they are
    bool aligning = false;

    bool isEmpty() const { return sound.isEmpty(); }

    // The narration lying beside a page, with its timeline when that is there too.
    static NarrationSource besideOf(const QString &pagePath);

    // The kind a narration of that file takes in the data folder ("opus",
    // "wav", …), by its name, else by its content; "" for no kind a narration
    // can be.
    static QString kindOf(const QString &soundPath);

    // A copy a build makes: a file and the name it takes in the data folder.
    struct Copy
    {
        QString source;
        QString name;
    };
    // The narration's files as a build copies them for the page of that file name.
    QList<Copy> copies(const QString &pageFileName) const;
};
