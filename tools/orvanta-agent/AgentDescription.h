#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <array>

// A character as its maker describes it: a small text file that names the nine
// pictures and gives the header values. One "key = value" per line, whole-line
// comments start with "#". Positions and sizes are twips, or pixels with "px".
//
//   neutral = neutral.svg        picture 1
//   face2 .. face7 = ...         expressions for actions 151..210, 101..150,
//                                61..100, 31..60, 11..30, 1..10
//   skin = skin.svg              picture 8; key = its transparent colour
//   eyes = eyes.svg              picture 9
//   eyes.home = left top
//   eyes.limits = right left lower upper
//   mouth = left top width height
//   mouth.settings = eight numbers, -32768 .. 32767
//   face = left top
//   eyes.wander = 1              (anything else keeps the eyes still)
class AgentDescription
{
    Q_DECLARE_TR_FUNCTIONS(AgentDescription)

public:
    // Reads the description; picture paths become absolute, relative to its folder.
    // False with *error naming the line and what is wrong.
    static bool read(const QString &path, AgentDescription *description, QString *error);
    static bool parse(
        const QString &text, const QString &folder, AgentDescription *description, QString *error);

    std::array<QString, 10> pictures; // [1] .. [9]
    // Records 1 .. 20 and 30; 21 .. 29 come from the pictures when packing.
    std::array<qint32, 30> header {};
    QColor key = QColor(255, 0, 255);
};
