#pragma once

#include <QElapsedTimer>
#include <QListWidget>

// Step 1's list of voices. Each row reads "41 — French (France)"; the voice's
// number is what a project keeps. Typing finds a voice by the first letters of
// its name (its language) or by its number.
class VoiceList : public QListWidget
{
    Q_OBJECT
public:
    explicit VoiceList(QWidget *parent = nullptr);

    // The row of a voice shows its number and name; language: its tag ("fr-fr").
    void addVoice(int number, const QString &name, const QString &language);
    // The voice number of a row; 0 for no row.
    int voiceNumber(int row) const;
    // The row of a voice number given as text ("41"); -1 when none has it.
    int rowOfNumber(const QString &number) const;

    void keyboardSearch(const QString &search) override;

private:
    bool rowMatches(int row, const QString &typed) const;

    QString m_typed;
    QElapsedTimer m_sinceTyped;
};
