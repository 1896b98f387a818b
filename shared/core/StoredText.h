#pragma once

#include <QString>

// Whether a text can be kept in a record of a project file and, when it cannot,
// why, in the user's words. A record holds at most 124 bytes of Windows-1252,
// one byte per character. The wizard marks its boxes, refuses Next and Finish,
// and the project document checks every record, all by this one rule.
namespace StoredText {

// How the field a record holds is named to the user: "The project title",
// "The file name of page 2". Records that hold no text give "".
QString fieldName(int record);

// "" when the text fits its record; otherwise a sentence naming the field and
// what is wrong, such as "The project title holds a character that cannot be
// stored: Ω". Invisible characters are shown by their code (U+FEFF).
QString problem(int record, const QString &text);

} // namespace StoredText
