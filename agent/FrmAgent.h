#pragma once

#include <QString>
#include <QWidget>

class SpeechControl;

// The talking agent's window. (Placeholder until agent files can be read.)
class FrmAgent : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAgent(QWidget *parent = nullptr);

    // Loads the agent file (a name relative to the application folder) and shows
    // the window. False, with *error saying which file and what is wrong, on failure.
    bool LoadAgent(const QString &agentFile, QString *error = nullptr);
    void StartNew();

    SpeechControl *Mouth;
};

// The program's one agent window, created hidden on first use.
namespace AgentWindow {
FrmAgent *get();
bool exists();
void unload();
}

// The speech control of the agent window that exists now.
SpeechControl &Voice();
